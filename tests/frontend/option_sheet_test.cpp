// The option sheet and its three pages: records written byte for byte, defaults, Cancel,
// apply-only-shown-pages, help, and the defaults button's place.

#include "WindowsFixture.h"

#include "options/ConditionSheet.h"
#include "options/OptionRecords.h"
#include "options/ReadPDFCondition.h"
#include "options/WriteTEXTCondition.h"
#include "options/WriteWORDCondition.h"
#include "resources/Resources.h"

namespace windows_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Little-endian words laid into a record of size bytes; other bytes zero.
Bytes record(std::size_t size, std::initializer_list<std::pair<std::size_t, std::uint32_t>> words) {
    // The record starts all zero, so only the listed words are set. Each word is stored low byte
    // first; for example, 0xABCD at offset 100 puts 0xCD at 100 and 0xAB at 101. Each offset must
    // leave four bytes before the end of the record.
    Bytes bytes(size, 0);
    for (const auto& [offset, value] : words) {
        for (std::size_t i = 0; i < 4; ++i) {
            bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
    return bytes;
}

// In the read record, words 4 and 8 are 1. The tests below tie word 12 to Columns unticked, word
// 16 to no-table-cells, word 20 to layout mode and word 28 to no-line-art.
const Bytes kBuiltInRead = record(328, {{4, 1}, {8, 1}});
// Word 16 of the text record holds the encoding code: 1 for the SJIS radio, 5 for UTF8, 4 for
// UTF16 and 10 for UTF16LE.
const Bytes kBuiltInText = record(20, {{12, 1}, {16, 1}});
// In the word record, word 48 is set to 1 when vertical writing is ticked.
const Bytes kBuiltInWord = record(52, {{4, 100}, {12, 1}, {20, 1}, {28, 1}, {40, 1}});

class OptionSheetTest : public WindowsTest {
protected:
    void SetUp() override {
        WindowsTest::SetUp();
        // The help test builds its expected manual path from this same install folder.
        installFolder = install();
        app.SetInstallFolder(installFolder);
    }

    // Runs the sheet as the main window does; script drives it while it is open.
    int runSheet(std::function<void(fw::CPropertySheet&)> script) {
        // Pages and sheet live on this stack frame and are added in tab order: 0 read, 1 word, 2
        // text. The script is queued before DoModal so that it runs while the modal sheet is open,
        // and the button that ended the sheet is returned.
        CReadPDFCondition readPage(app);
        CWriteWORDCondition wordPage(app);
        CWriteTEXTCondition textPage(app);
        CConditionSheet sheet(app, "変換条件");
        sheet.AddPage(readPage);
        sheet.AddPage(wordPage);
        sheet.AddPage(textPage);
        backend.answerNextDialog(
            [&](fw::CDialog& d) { script(static_cast<fw::CPropertySheet&>(d)); });
        return sheet.DoModal();
    }

    // Each record lives in its own subkey under ENGOPTION; an empty optional means the record was
    // never written.
    static std::optional<Bytes> readRecord() {
        return userValue("ENGOPTION\\PD0000R", "ReadOption");
    }
    static std::optional<Bytes> textRecord() {
        return userValue("ENGOPTION\\T_0001R", "WriteOption");
    }
    static std::optional<Bytes> wordRecord() {
        return userValue("ENGOPTION\\VB0001R", "WriteOption");
    }

    std::string installFolder;
};

TEST_F(OptionSheetTest, BuiltInRecordsMatchTheirLayout) {
    const auto read = ReadOptionBlock::BuiltIn();
    const auto text = TextWriteOptionBlock::BuiltIn();
    const auto word = WordWriteOptionBlock::BuiltIn();
    EXPECT_EQ(Bytes(read.bytes.begin(), read.bytes.end()), kBuiltInRead);
    EXPECT_EQ(Bytes(text.bytes.begin(), text.bytes.end()), kBuiltInText);
    EXPECT_EQ(Bytes(word.bytes.begin(), word.bytes.end()), kBuiltInWord);
}

// With nothing stored, the read page shows the built-in options and Apply stays disabled until a
// change. Page 1 is never selected, so it is never created and its record is not written. UTF8
// stores 5 in text word 16.
TEST_F(OptionSheetTest, NothingStoredShowsTheBuiltInOptionsAndOkWritesOnlyShownPages) {
    EXPECT_EQ(runSheet([&](fw::CPropertySheet& sheet) {
                  fw::CPropertyPage* read = sheet.GetPage(0);
                  EXPECT_EQ(read->IsDlgButtonChecked(res::IDC_STANDARD_MODE), 1);
                  EXPECT_EQ(read->IsDlgButtonChecked(res::IDC_LAYOUT_MODE), 0);
                  EXPECT_EQ(read->IsDlgButtonChecked(res::IDC_COLUMNS), 1);
                  EXPECT_EQ(read->IsDlgButtonChecked(res::IDC_NO_TABLE_CELLS), 0);
                  EXPECT_EQ(read->IsDlgButtonChecked(res::IDC_NO_LINE_ART), 0);
                  for (int id : {res::IDC_COLUMNS, res::IDC_NO_TABLE_CELLS, res::IDC_NO_LINE_ART}) {
                      EXPECT_TRUE(read->IsDlgItemEnabled(id));
                  }
                  EXPECT_FALSE(sheet.IsDlgItemEnabled(fw::ID_APPLY_NOW));
                  ASSERT_TRUE(sheet.UserSelect(fw::IDC_SHEET_TAB, 2));
                  fw::CPropertyPage* text = sheet.GetPage(2);
                  EXPECT_EQ(text->IsDlgButtonChecked(res::IDC_ENCODING_SJIS), 1);
                  ASSERT_TRUE(text->UserClick(res::IDC_ENCODING_UTF8));
                  EXPECT_TRUE(sheet.IsDlgItemEnabled(fw::ID_APPLY_NOW));
                  EXPECT_FALSE(sheet.GetPage(1)->IsCreated());
                  sheet.UserClick(fw::IDOK);
              }),
              fw::IDOK);
    EXPECT_EQ(readRecord(), kBuiltInRead); // shown first, so written again from its controls
    EXPECT_EQ(textRecord(), record(20, {{12, 1}, {16, 5}}));
    EXPECT_FALSE(wordRecord().has_value()); // never shown: never written
}

// For each encoding radio the test sets every read option, ticks vertical writing and applies.
// Apply writes all three records, keeps the sheet open and greys itself again. In the read result,
// no-table-cells sets word 16, layout sets 20 and no-line-art sets 28.
TEST_F(OptionSheetTest, ApplyWritesEveryShownRecordByteForByteAndKeepsTheSheetOpen) {
    struct TextCase {
        int radio;
        std::uint32_t code;
    };
    for (const TextCase& c : std::vector<TextCase>{{res::IDC_ENCODING_SJIS, 1},
                                                   {res::IDC_ENCODING_UTF8, 5},
                                                   {res::IDC_ENCODING_UTF16, 4},
                                                   {res::IDC_ENCODING_UTF16LE, 10}}) {
        SCOPED_TRACE(c.code);
        runSheet([&](fw::CPropertySheet& sheet) {
            fw::CPropertyPage* read = sheet.GetPage(0);
            // The page shows what the previous round stored; start from the standard mode.
            ASSERT_TRUE(read->UserClick(res::IDC_STANDARD_MODE));
            ASSERT_TRUE(read->UserSetCheck(res::IDC_NO_TABLE_CELLS, true));
            ASSERT_TRUE(read->UserSetCheck(res::IDC_NO_LINE_ART, true));
            ASSERT_TRUE(read->UserSetCheck(res::IDC_COLUMNS, false)); // word 12 becomes 1
            ASSERT_TRUE(read->UserClick(res::IDC_LAYOUT_MODE));
            // Layout priority greys the boxes but keeps their ticks.
            EXPECT_FALSE(read->IsDlgItemEnabled(res::IDC_NO_LINE_ART));
            EXPECT_EQ(read->IsDlgButtonChecked(res::IDC_NO_LINE_ART), 1);
            ASSERT_TRUE(sheet.UserSelect(fw::IDC_SHEET_TAB, 1));
            ASSERT_TRUE(sheet.GetPage(1)->UserSetCheck(res::IDC_VERTICAL_WRITING, true));
            ASSERT_TRUE(sheet.UserSelect(fw::IDC_SHEET_TAB, 2));
            ASSERT_TRUE(sheet.GetPage(2)->UserClick(c.radio));
            ASSERT_TRUE(sheet.UserClick(fw::ID_APPLY_NOW));
            EXPECT_FALSE(sheet.HasEnded());
            EXPECT_FALSE(sheet.IsDlgItemEnabled(fw::ID_APPLY_NOW));
            EXPECT_EQ(readRecord(),
                      record(328, {{4, 1}, {8, 1}, {12, 1}, {16, 1}, {20, 1}, {28, 1}}));
            EXPECT_EQ(wordRecord(),
                      record(52, {{4, 100}, {12, 1}, {20, 1}, {28, 1}, {40, 1}, {48, 1}}));
            EXPECT_EQ(textRecord(), record(20, {{12, 1}, {16, c.code}}));
            // Cancel after Apply does not undo what Apply stored, as the second opening shows.
            sheet.UserClick(fw::IDCANCEL);
        });
        // The next opening shows what was stored.
        runSheet([&](fw::CPropertySheet& sheet) {
            EXPECT_EQ(sheet.GetPage(0)->IsDlgButtonChecked(res::IDC_LAYOUT_MODE), 1);
            EXPECT_EQ(sheet.GetPage(0)->IsDlgButtonChecked(res::IDC_COLUMNS), 0);
            ASSERT_TRUE(sheet.UserSelect(fw::IDC_SHEET_TAB, 2));
            EXPECT_EQ(sheet.GetPage(2)->IsDlgButtonChecked(c.radio), 1);
            sheet.UserClick(fw::IDCANCEL);
        });
    }
}

// Stored values are read loosely. Word 12 at zero means Columns is ticked, and word 16 at 2 leaves
// no-table-cells unticked. Word 28 at 5 ticks no-line-art, word 48 at 7 ticks vertical writing,
// and the unknown text code 6 shows the SJIS radio. In layout mode the three boxes are greyed.
TEST_F(OptionSheetTest, StoredRecordsAreReadAsTheConvertersWriteThemAndSavedNormalised) {
    // Unusual values, carried words and a password left by a conversion.
    Bytes read = record(328, {{0, 9}, {4, 7}, {12, 0}, {16, 2}, {20, 1}, {28, 5}, {100, 0xABCD}});
    for (std::size_t i = 32; i < 64; ++i) {
        read[i] = 'p';
    }
    storeUser("ENGOPTION\\PD0000R", "ReadOption", Platform::RegBinary, read);
    storeUser("ENGOPTION\\T_0001R", "WriteOption", Platform::RegBinary,
              record(20, {{0, 3}, {16, 6}}));
    storeUser("ENGOPTION\\VB0001R", "WriteOption", Platform::RegBinary,
              record(52, {{0, 8}, {48, 7}}));
    runSheet([&](fw::CPropertySheet& sheet) {
        fw::CPropertyPage* page = sheet.GetPage(0);
        EXPECT_EQ(page->IsDlgButtonChecked(res::IDC_LAYOUT_MODE), 1);
        EXPECT_EQ(page->IsDlgButtonChecked(res::IDC_COLUMNS), 1);
        EXPECT_EQ(page->IsDlgButtonChecked(res::IDC_NO_TABLE_CELLS), 0); // only 1 counts
        EXPECT_EQ(page->IsDlgButtonChecked(res::IDC_NO_LINE_ART), 1);
        for (int id : {res::IDC_COLUMNS, res::IDC_NO_TABLE_CELLS, res::IDC_NO_LINE_ART}) {
            EXPECT_FALSE(page->IsDlgItemEnabled(id));
        }
        ASSERT_TRUE(sheet.UserSelect(fw::IDC_SHEET_TAB, 1));
        EXPECT_EQ(sheet.GetPage(1)->IsDlgButtonChecked(res::IDC_VERTICAL_WRITING), 1);
        ASSERT_TRUE(sheet.UserSelect(fw::IDC_SHEET_TAB, 2));
        EXPECT_EQ(sheet.GetPage(2)->IsDlgButtonChecked(res::IDC_ENCODING_SJIS), 1);
        sheet.UserClick(fw::IDOK);
    });
    // Each save starts from the built-in record: carried words and the password reset.
    EXPECT_EQ(readRecord(), record(328, {{4, 1}, {8, 1}, {20, 1}, {28, 1}}));
    // With SJIS shown, the text record saves back as the built-in one, code 1.
    EXPECT_EQ(textRecord(), kBuiltInText);
    // Vertical writing is saved as 1 in word 48, whatever nonzero value was stored.
    EXPECT_EQ(wordRecord(), record(52, {{4, 100}, {12, 1}, {20, 1}, {28, 1}, {40, 1}, {48, 1}}));
}

// A shorter stored record replaces only its own length of the built-in bytes, and a longer one is
// cut to the built-in length. The 24-byte text record's word 16 of 10 selects UTF16LE and saves
// back as 20 bytes, while the read record saves as the full 328.
TEST_F(OptionSheetTest, AStoredRecordOfAnotherLengthIsLaidOverTheBuiltInOne) {
    storeUser("ENGOPTION\\PD0000R", "ReadOption", Platform::RegBinary, record(20, {{16, 1}}));
    storeUser("ENGOPTION\\T_0001R", "WriteOption", Platform::RegBinary, record(24, {{16, 10}}));
    runSheet([&](fw::CPropertySheet& sheet) {
        // Short: bytes 0 to 19 stored (word 4 and 8 now zero), the rest built in.
        EXPECT_EQ(sheet.GetPage(0)->IsDlgButtonChecked(res::IDC_NO_TABLE_CELLS), 1);
        EXPECT_EQ(sheet.GetPage(0)->IsDlgButtonChecked(res::IDC_STANDARD_MODE), 1);
        ASSERT_TRUE(sheet.UserSelect(fw::IDC_SHEET_TAB, 2));
        EXPECT_EQ(sheet.GetPage(2)->IsDlgButtonChecked(res::IDC_ENCODING_UTF16LE), 1);
        sheet.UserClick(fw::IDOK);
    });
    EXPECT_EQ(readRecord()->size(), 328u);
    EXPECT_EQ(textRecord(), record(20, {{12, 1}, {16, 10}}));
}

// Defaults enables Apply, but Cancel afterwards leaves both stored records unchanged and still
// writes no text record.
TEST_F(OptionSheetTest, DefaultsThenCancelWritesNothing) {
    const Bytes read = record(328, {{4, 1}, {8, 1}, {12, 1}, {28, 1}});
    const Bytes word = record(52, {{48, 1}});
    storeUser("ENGOPTION\\PD0000R", "ReadOption", Platform::RegBinary, read);
    storeUser("ENGOPTION\\VB0001R", "WriteOption", Platform::RegBinary, word);
    EXPECT_EQ(runSheet([&](fw::CPropertySheet& sheet) {
                  ASSERT_TRUE(sheet.UserClick(res::IDC_DEFAULTS));
                  EXPECT_EQ(sheet.GetPage(0)->IsDlgButtonChecked(res::IDC_STANDARD_MODE), 1);
                  EXPECT_TRUE(sheet.IsDlgItemEnabled(fw::ID_APPLY_NOW));
                  ASSERT_TRUE(sheet.UserSelect(fw::IDC_SHEET_TAB, 1));
                  ASSERT_TRUE(sheet.UserClick(res::IDC_DEFAULTS));
                  EXPECT_EQ(sheet.GetPage(1)->IsDlgButtonChecked(res::IDC_VERTICAL_WRITING), 0);
                  sheet.UserClick(fw::IDCANCEL);
              }),
              fw::IDCANCEL);
    EXPECT_EQ(readRecord(), read);
    EXPECT_EQ(wordRecord(), word);
    EXPECT_FALSE(textRecord().has_value());
}

// Defaults touches only the page on top. On page 1 it clears vertical writing, while page 0's
// layout mode and page 2's UTF16 survive, and nothing is written before OK. OK then stores the
// read and word records as built in and writes 4 for UTF16.
TEST_F(OptionSheetTest, DefaultsResetOnlyThePageOnTop) {
    runSheet([&](fw::CPropertySheet& sheet) {
        fw::CPropertyPage* read = sheet.GetPage(0);
        ASSERT_TRUE(read->UserClick(res::IDC_NO_LINE_ART));
        ASSERT_TRUE(read->UserClick(res::IDC_LAYOUT_MODE));
        ASSERT_TRUE(sheet.UserSelect(fw::IDC_SHEET_TAB, 1));
        ASSERT_TRUE(sheet.GetPage(1)->UserClick(res::IDC_VERTICAL_WRITING));
        ASSERT_TRUE(sheet.UserSelect(fw::IDC_SHEET_TAB, 2));
        ASSERT_TRUE(sheet.GetPage(2)->UserClick(res::IDC_ENCODING_UTF16));
        ASSERT_TRUE(sheet.UserSelect(fw::IDC_SHEET_TAB, 1));
        ASSERT_TRUE(sheet.UserClick(res::IDC_DEFAULTS));
        EXPECT_EQ(sheet.GetPage(1)->IsDlgButtonChecked(res::IDC_VERTICAL_WRITING), 0);
        EXPECT_EQ(read->IsDlgButtonChecked(res::IDC_LAYOUT_MODE), 1);
        EXPECT_EQ(sheet.GetPage(2)->IsDlgButtonChecked(res::IDC_ENCODING_UTF16), 1);
        EXPECT_FALSE(readRecord().has_value()); // nothing written yet
        ASSERT_TRUE(sheet.UserSelect(fw::IDC_SHEET_TAB, 0));
        ASSERT_TRUE(sheet.UserClick(res::IDC_DEFAULTS));
        EXPECT_EQ(read->IsDlgButtonChecked(res::IDC_STANDARD_MODE), 1);
        EXPECT_EQ(read->IsDlgButtonChecked(res::IDC_NO_LINE_ART), 0);
        EXPECT_TRUE(read->IsDlgItemEnabled(res::IDC_NO_LINE_ART));
        sheet.UserClick(fw::IDOK);
    });
    EXPECT_EQ(readRecord(), kBuiltInRead);
    EXPECT_EQ(wordRecord(), kBuiltInWord);
    EXPECT_EQ(textRecord(), record(20, {{12, 1}, {16, 4}}));
}

TEST_F(OptionSheetTest, DefaultsButtonSitsLeftOfOkAtCancelsSpacing) {
    runSheet([&](fw::CPropertySheet& sheet) {
        const fw::Rect ok = sheet.GetDlgItemScreenRect(fw::IDOK);
        const fw::Rect cancel = sheet.GetDlgItemScreenRect(fw::IDCANCEL);
        const fw::Rect defaults = sheet.GetDlgItemScreenRect(res::IDC_DEFAULTS);
        // Step is the distance between the left edges of OK and Cancel. Defaults must equal OK's
        // rectangle moved left by one step, so it has OK's size as well as this spacing.
        const int step = cancel.left - ok.left;
        ASSERT_GT(step, 0);
        EXPECT_EQ(defaults, ok.offset(-step, 0));
        EXPECT_EQ(sheet.GetDlgItemText(res::IDC_DEFAULTS), "既定値(&D)");
        const auto button = sheet.GetControlState(res::IDC_DEFAULTS);
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->visible);
        EXPECT_EQ(button->font, sheet.GetControlState(fw::IDOK)->font);
        sheet.UserClick(fw::IDCANCEL);
    });
}

// The Help button on pages 0 and 2 and F1 on page 1 each open the same setting page under the
// install folder, three openings in all, and none of them closes the sheet.
TEST_F(OptionSheetTest, HelpOfEveryPageOpensTheSettingPage) {
    const std::string page = installFolder + "manual/setting.html";
    runSheet([&](fw::CPropertySheet& sheet) {
        ASSERT_TRUE(sheet.UserClick(fw::IDHELP));
        ASSERT_TRUE(sheet.UserSelect(fw::IDC_SHEET_TAB, 1));
        ASSERT_TRUE(sheet.GetPage(1)->UserKeyDown(fw::Key::F1, res::IDC_VERTICAL_WRITING));
        ASSERT_TRUE(sheet.UserSelect(fw::IDC_SHEET_TAB, 2));
        ASSERT_TRUE(sheet.UserClick(fw::IDHELP));
        EXPECT_FALSE(sheet.HasEnded());
        sheet.UserClick(fw::IDCANCEL);
    });
    EXPECT_EQ(backend.openedDocuments(), (std::vector<std::string>{page, page, page}));
}

} // namespace
} // namespace windows_test
