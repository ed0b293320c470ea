/*
 * Shows the PDF reading options and converts between the dialog controls and the stored
 * ReadOptionBlock. LoadFromRecord turns record words into the four members and pushes them to the
 * controls; SaveOptions pulls the controls back and writes a fresh record. The page loads when its
 * dialog is initialised and saves on apply, and the defaults button runs LoadFromRecord on the
 * built-in record.
 */
#include "options/ReadPDFCondition.h"

#include "resources/Resources.h"

CReadPDFCondition::CReadPDFCondition(const CDropverterApp& app)
    : COptionPage(res::GetDialogTemplate(res::IDD_READ_PDF), app) {
    MapCommand(res::IDC_STANDARD_MODE, &CReadPDFCondition::OnModeChanged);
    MapCommand(res::IDC_LAYOUT_MODE, &CReadPDFCondition::OnModeChanged);
    MapCommand(res::IDC_COLUMNS, &CReadPDFCondition::OnOptionClicked);
    MapCommand(res::IDC_NO_TABLE_CELLS, &CReadPDFCondition::OnOptionClicked);
    MapCommand(res::IDC_NO_LINE_ART, &CReadPDFCondition::OnOptionClicked);
}

void CReadPDFCondition::DoDataExchange(fw::CDataExchange& dx) {
    dx.Radio(res::IDC_STANDARD_MODE, m_modeIndex);
    dx.Check(res::IDC_COLUMNS, m_columns);
    dx.Check(res::IDC_NO_TABLE_CELLS, m_noTableCells);
    dx.Check(res::IDC_NO_LINE_ART, m_noLineArt);
}

bool CReadPDFCondition::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    LoadOptions();
    return true;
}

bool CReadPDFCondition::OnApply() {
    SaveOptions();
    return CPropertyPage::OnApply();
}

void CReadPDFCondition::LoadFromRecord(const ReadOptionBlock& record) {
    const bool layout = record.Word(ReadOptionBlock::kLayoutMode) != 0;
    m_modeIndex = layout ? 1 : 0;
    // The column box is ticked when the stored word is 0; the built-in record leaves that word at
    // 0, so it is ticked by default. Only a word of exactly 1 ticks the table and line-art boxes.
    m_columns = record.Word(ReadOptionBlock::kColumns) == 0 ? 1 : 0;
    m_noTableCells = record.Word(ReadOptionBlock::kNoTableCells) == 1 ? 1 : 0;
    m_noLineArt = record.Word(ReadOptionBlock::kNoLineArt) == 1 ? 1 : 0;
    // The three refinements are usable only in standard mode.
    EnableStandardOptions(!layout);
    UpdateData(false);
}

void CReadPDFCondition::LoadOptions() {
    LoadFromRecord(LoadReadOptionBlock(m_app));
}

void CReadPDFCondition::SaveOptions() {
    UpdateData(true);
    // Built from the built-in record: carried words and the password field are reset too.
    ReadOptionBlock record = ReadOptionBlock::BuiltIn();
    // Inverted back: a ticked box (1) stores 0.
    record.SetWord(ReadOptionBlock::kColumns, m_columns != 1 ? 1 : 0);
    record.SetWord(ReadOptionBlock::kNoTableCells, m_noTableCells == 1 ? 1 : 0);
    record.SetWord(ReadOptionBlock::kNoLineArt, m_noLineArt == 1 ? 1 : 0);
    record.SetWord(ReadOptionBlock::kLayoutMode, m_modeIndex != 0 ? 1 : 0);
    StoreReadOptionBlock(m_app, record);
}

void CReadPDFCondition::ApplyDefaults() {
    LoadFromRecord(ReadOptionBlock::BuiltIn());
    SetModified();
}

void CReadPDFCondition::OnModeChanged() {
    SetModified();
    // Read from the control, since the member is updated only at the next data exchange.
    EnableStandardOptions(IsDlgButtonChecked(res::IDC_STANDARD_MODE) != 0);
}

void CReadPDFCondition::OnOptionClicked() {
    SetModified();
}

void CReadPDFCondition::EnableStandardOptions(bool enable) {
    // The boxes keep their ticks while disabled, and those ticks are saved.
    for (int id : {res::IDC_COLUMNS, res::IDC_NO_TABLE_CELLS, res::IDC_NO_LINE_ART}) {
        EnableDlgItem(id, enable);
    }
}
