/*
 * Shows one check box for vertical writing and keeps it in step with the vertical word of the Word
 * record; saving starts from the built-in record and sets only that word.
 */
#include "options/WriteWORDCondition.h"

#include "resources/Resources.h"

CWriteWORDCondition::CWriteWORDCondition(const CDropverterApp& app)
    : COptionPage(res::GetDialogTemplate(res::IDD_WRITE_WORD), app) {
    MapCommand(res::IDC_VERTICAL_WRITING, &CWriteWORDCondition::OnVerticalClicked);
}

void CWriteWORDCondition::DoDataExchange(fw::CDataExchange& dx) {
    dx.Check(res::IDC_VERTICAL_WRITING, m_vertical);
}

bool CWriteWORDCondition::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    LoadOptions();
    return true;
}

bool CWriteWORDCondition::OnApply() {
    SaveOptions();
    return CPropertyPage::OnApply();
}

void CWriteWORDCondition::LoadFromRecord(const WordWriteOptionBlock& record) {
    // Any non-zero stored word ticks the box.
    m_vertical = record.Word(WordWriteOptionBlock::kVertical) != 0 ? 1 : 0;
    UpdateData(false);
}

void CWriteWORDCondition::LoadOptions() {
    LoadFromRecord(LoadWordWriteOptionBlock(m_app));
}

void CWriteWORDCondition::SaveOptions() {
    UpdateData(true);
    WordWriteOptionBlock record = WordWriteOptionBlock::BuiltIn();
    // Stored as exactly 0 or 1; the other words are reset to their built-in values.
    record.SetWord(WordWriteOptionBlock::kVertical, m_vertical != 0 ? 1 : 0);
    StoreWordWriteOptionBlock(m_app, record);
}

void CWriteWORDCondition::ApplyDefaults() {
    LoadFromRecord(WordWriteOptionBlock::BuiltIn());
    SetModified();
}

void CWriteWORDCondition::OnVerticalClicked() {
    // Marks the page modified, so apply saves it.
    SetModified();
}
