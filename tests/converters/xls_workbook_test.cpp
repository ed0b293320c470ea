#include "number_recogniser.h"
#include "temp_dir.h"
#include "workbook.h"
#include "xls_readback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Converter::Xls;
using TestFixtures::TempDir;

namespace {

icu::UnicodeString u(const char* text) {
    return icu::UnicodeString::fromUTF8(text);
}

// A cell from the text as a converter finds it: a number where the text is one.
void put(Worksheet& sheet, int row, int column, const char* text, CellStyle style = {}) {
    if (const auto number = recogniseNumber(u(text))) {
        style.numberFormat = number->numberFormat;
        sheet.setNumber(row, column, number->value, style);
    } else {
        sheet.setText(row, column, u(text), style);
    }
}

std::string save(const Workbook& book, const TempDir& dir, const std::string& name) {
    const std::string path = dir.file(name);
    TestFixtures::writeFile(path, book.fileBytes());
    return path;
}

// A quotation table with a merged title, Japanese headers, the number forms and widths.
void fillQuotation(Workbook& book) {
    Worksheet& sheet = book.addSheet(u("Page 1"));
    CellStyle header;
    header.bold = true;
    header.bordered = true;
    put(sheet, 0, 0, "御見積書", header);
    sheet.mergeCells({0, 0, 0, 3});
    const char* rows[][4] = {
        {"品名", "数量", "単価", "金額"},     {"ノートPC", "10", "120,000", "¥1,200,000"},
        {"値引き", "1", "△500", "(500)"},     {"消費税", "", "12.5%", "▲1,500"},
        {"型番", "007", "1,234.5", "１２０"},
    };
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            put(sheet, r + 1, c, rows[r][c]);
        }
    }
    sheet.setColumnWidth(0, 20.5);
    sheet.setColumnWidth(3, 12);
    Worksheet& second = book.addSheet(u("Page 1")); // renamed to stay unique
    put(second, 3, 2, "備考：納期は２週間");
    second.mergeCells({3, 5, 2, 4});
}

TEST(XlsWorkbookTest, XlrdReadsCellsTypesFormatsMergesAndWidths) {
    TempDir dir;
    Workbook book;
    fillQuotation(book);
    const std::vector<std::string> expected = {
        R"x(sheet "Page 1")x",
        R"x(cell 0 0 text "御見積書")x",
        R"x(cell 1 0 text "品名")x",
        R"x(cell 1 1 text "数量")x",
        R"x(cell 1 2 text "単価")x",
        R"x(cell 1 3 text "金額")x",
        R"x(cell 2 0 text "ノートPC")x",
        R"x(cell 2 1 number 10.0 "General")x",
        R"x(cell 2 2 number 120000.0 "#,##0")x",
        R"x(cell 2 3 number 1200000.0 "\"¥\"#,##0")x",
        R"x(cell 3 0 text "値引き")x",
        R"x(cell 3 1 number 1.0 "General")x",
        R"x(cell 3 2 number -500.0 "#,##0;\"△\"#,##0")x",
        R"x(cell 3 3 number -500.0 "#,##0;(#,##0)")x",
        R"x(cell 4 0 text "消費税")x",
        R"x(cell 4 2 number 0.125 "0.0%")x",
        R"x(cell 4 3 number -1500.0 "#,##0;\"▲\"#,##0")x",
        R"x(cell 5 0 text "型番")x",
        R"x(cell 5 1 text "007")x",
        R"x(cell 5 2 number 1234.5 "#,##0.0")x",
        R"x(cell 5 3 number 120.0 "General")x",
        R"x(merge 0 0 0 3)x",
        R"x(width 0 5248)x",
        R"x(width 3 3072)x",
        R"x(sheet "Page 1 (2)")x",
        R"x(cell 3 2 text "備考：納期は２週間")x",
        R"x(merge 3 5 2 4)x",
    };
    EXPECT_EQ(XlsReadback::readWithXlrd(save(book, dir, "quotation.xls"), dir), expected);
}

TEST(XlsWorkbookTest, XlrdReadsCellLooksAndRowHeights) {
    TempDir dir;
    Workbook book;
    Worksheet& sheet = book.addSheet(u("Looks"));
    CellStyle boldCentered;
    boldCentered.bold = true;
    boldCentered.horizontal = HorizontalAlignment::Center;
    boldCentered.verticallyCentered = true;
    CellStyle ruled;
    ruled.bordered = true;
    CellStyle wrappedRight;
    wrappedRight.wrapText = true;
    wrappedRight.horizontal = HorizontalAlignment::Right;
    sheet.setText(0, 0, u("見出し"), boldCentered);
    sheet.setNumber(0, 1, 5, ruled);
    sheet.setBlank(0, 2, ruled);
    sheet.setText(1, 0, u("二行の\nセル"), wrappedRight);
    sheet.setText(1, 1, u("普通"));
    sheet.setRowHeight(1, 30.5);
    sheet.setRowHeight(40, 12); // a row with a height and no cells
    const std::vector<std::string> expected = {
        R"x(sheet "Looks")x",
        R"x(cell 0 0 text "見出し")x",
        R"x(style 0 0 bold=1 wrap=0 border=0,0,0,0 hor=2 vert=1)x",
        R"x(cell 0 1 number 5.0 "General")x",
        R"x(style 0 1 bold=0 wrap=0 border=1,1,1,1 hor=0 vert=2)x",
        R"x(style 0 2 bold=0 wrap=0 border=1,1,1,1 hor=0 vert=2)x",
        R"x(cell 1 0 text "二行の\nセル")x",
        R"x(style 1 0 bold=0 wrap=1 border=0,0,0,0 hor=3 vert=2)x",
        R"x(cell 1 1 text "普通")x",
        R"x(height 1 610)x",
        R"x(height 40 240)x",
    };
    EXPECT_EQ(XlsReadback::readWithXlrd(save(book, dir, "looks.xls"), dir, true), expected);
}

TEST(XlsWorkbookTest, CalcShowsEveryCellAsWritten) {
    TempDir dir;
    Workbook book;
    fillQuotation(book);
    const auto sheets = XlsReadback::convertWithCalc(save(book, dir, "quotation.xls"), dir);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets.at("Page 1"), "御見積書,,,\n"
                                   "品名,数量,単価,金額\n"
                                   "ノートPC,10,\"120,000\",\"¥1,200,000\"\n"
                                   "値引き,1,△500,(500)\n"
                                   "消費税,,12.5%,\"▲1,500\"\n"
                                   "型番,007,\"1,234.5\",120\n");
    EXPECT_EQ(sheets.at("Page 1 (2)"), ",,\n,,\n,,\n,,備考：納期は２週間\n");
}

// Strings long and many enough to run the string table over several records, with a string
// that itself spans three, and headers landing at every position near a record's end.
TEST(XlsWorkbookTest, LongStringTableReadsBackWhole) {
    TempDir dir;
    Workbook book;
    Worksheet& sheet = book.addSheet(u("Strings"));
    std::vector<icu::UnicodeString> texts;
    icu::UnicodeString longText;
    for (int i = 0; i < 10000; ++i) {
        longText.append(static_cast<UChar>(i % 3 == 0 ? u'漢' : u'a' + i % 26));
    }
    texts.push_back(longText);
    for (int i = 0; i < 3000; ++i) {
        icu::UnicodeString text = u("行") + icu::UnicodeString::fromUTF8(std::to_string(i));
        for (int pad = 0; pad < i % 7; ++pad) {
            text.append(u'x');
        }
        texts.push_back(text);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        sheet.setText(static_cast<int>(i), 0, texts[i]);
        sheet.setText(static_cast<int>(i), 1, texts[i]); // a repeated string is stored once
    }
    const std::vector<std::string> lines =
        XlsReadback::readWithXlrd(save(book, dir, "strings.xls"), dir);
    ASSERT_EQ(lines.size(), 1 + 2 * texts.size());
    for (std::size_t i = 0; i < texts.size(); i += 1) {
        std::string text;
        texts[i].toUTF8String(text);
        for (int column = 0; column < 2; ++column) {
            const std::string expected = "cell " + std::to_string(i) + " " +
                                         std::to_string(column) + " text \"" + text + "\"";
            ASSERT_EQ(lines[1 + 2 * i + column], expected);
        }
    }
}

TEST(XlsWorkbookTest, EmptyWorkbookStillHasOneSheet) {
    TempDir dir;
    const Workbook book;
    EXPECT_GE(book.workbookStream().size(), 4096u);
    const std::vector<std::string> expected = {R"x(sheet "Sheet1")x"};
    EXPECT_EQ(XlsReadback::readWithXlrd(save(book, dir, "empty.xls"), dir), expected);
}

TEST(XlsWorkbookTest, WorksheetRefusesWhatExcelCannotHold) {
    Workbook book;
    Worksheet& sheet = book.addSheet(u("Limits"));
    EXPECT_THROW(sheet.setText(kMaxRows, 0, u("x")), std::out_of_range);
    EXPECT_THROW(sheet.setNumber(0, kMaxColumns, 1), std::out_of_range);
    EXPECT_THROW(sheet.setNumber(-1, 0, 1), std::out_of_range);
    EXPECT_THROW(sheet.setNumber(0, 0, std::numeric_limits<double>::quiet_NaN()),
                 std::invalid_argument);
    EXPECT_THROW(sheet.setNumber(0, 0, std::numeric_limits<double>::infinity()),
                 std::invalid_argument);
    EXPECT_NO_THROW(sheet.setText(kMaxRows - 1, kMaxColumns - 1, u("corner")));

    sheet.mergeCells({1, 2, 1, 2});
    EXPECT_THROW(sheet.mergeCells({2, 3, 2, 3}), std::invalid_argument);
    EXPECT_THROW(sheet.mergeCells({5, 4, 0, 0}), std::invalid_argument);
    sheet.mergeCells({7, 7, 7, 7}); // a single cell is no merge
    EXPECT_EQ(sheet.mergedRanges().size(), 1u);
}

TEST(XlsWorkbookTest, OverlongTextIsCutToWhatACellHolds) {
    Workbook book;
    Worksheet& sheet = book.addSheet(u("Long"));
    icu::UnicodeString text;
    for (int i = 0; i < kMaxCellText - 1; ++i) {
        text.append(u'a');
    }
    text.append(static_cast<UChar32>(0x20B9F)); // a pair across the limit is dropped whole
    sheet.setText(0, 0, text);
    const auto& kept = std::get<icu::UnicodeString>(sheet.cells().at({0, 0}).value);
    EXPECT_EQ(kept.length(), kMaxCellText - 1);
}

} // namespace
