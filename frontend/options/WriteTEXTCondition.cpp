/*
 * Shows the text encoding as four radio buttons and maps the checked radio to the encoding code
 * stored in the text record and back. Loading takes the record's encoding word through
 * EncodingIndex; saving starts from the built-in record and sets only the encoding word through
 * EncodingCode.
 */
#include "options/WriteTEXTCondition.h"

#include "resources/Resources.h"

#include <array>

namespace {

// Radio index to stored code; the codes are not contiguous.
constexpr std::array<std::uint32_t, 4> kEncodingCodes = {
    TextWriteOptionBlock::kShiftJis, TextWriteOptionBlock::kUtf8, TextWriteOptionBlock::kUtf16,
    TextWriteOptionBlock::kUtf16LittleEndian};

} // namespace

CWriteTEXTCondition::CWriteTEXTCondition(const CDropverterApp& app)
    : COptionPage(res::GetDialogTemplate(res::IDD_WRITE_TEXT), app) {
    for (int id : {res::IDC_ENCODING_SJIS, res::IDC_ENCODING_UTF8, res::IDC_ENCODING_UTF16,
                   res::IDC_ENCODING_UTF16LE}) {
        MapCommand(id, &CWriteTEXTCondition::OnEncodingClicked);
    }
}

// An index outside 0 to 3, such as -1 when no radio is checked, gives the Shift-JIS code 1.
std::uint32_t CWriteTEXTCondition::EncodingCode(int index) {
    return index >= 0 && index < static_cast<int>(kEncodingCodes.size())
               ? kEncodingCodes[static_cast<std::size_t>(index)]
               : TextWriteOptionBlock::kShiftJis;
}

// Code 5 gives index 1; a code not in the table, such as 7, gives 0, the Shift-JIS radio.
int CWriteTEXTCondition::EncodingIndex(std::uint32_t code) {
    for (std::size_t i = 0; i < kEncodingCodes.size(); ++i) {
        if (kEncodingCodes[i] == code) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

void CWriteTEXTCondition::DoDataExchange(fw::CDataExchange& dx) {
    // The radio group is read and written by index, counted from the Shift-JIS button.
    dx.Radio(res::IDC_ENCODING_SJIS, m_encodingIndex);
}

bool CWriteTEXTCondition::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    LoadOptions();
    return true;
}

bool CWriteTEXTCondition::OnApply() {
    SaveOptions();
    return CPropertyPage::OnApply();
}

void CWriteTEXTCondition::LoadFromRecord(const TextWriteOptionBlock& record) {
    m_encodingIndex = EncodingIndex(record.Word(TextWriteOptionBlock::kEncoding));
    UpdateData(false);
}

void CWriteTEXTCondition::LoadOptions() {
    LoadFromRecord(LoadTextWriteOptionBlock(m_app));
}

void CWriteTEXTCondition::SaveOptions() {
    UpdateData(true);
    // Words other than the encoding are reset to their built-in values.
    TextWriteOptionBlock record = TextWriteOptionBlock::BuiltIn();
    record.SetWord(TextWriteOptionBlock::kEncoding, EncodingCode(m_encodingIndex));
    StoreTextWriteOptionBlock(m_app, record);
}

void CWriteTEXTCondition::ApplyDefaults() {
    LoadFromRecord(TextWriteOptionBlock::BuiltIn());
    SetModified();
}

void CWriteTEXTCondition::OnEncodingClicked() {
    SetModified();
}
