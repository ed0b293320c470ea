/*
 * Builds workbooks through the converter's Workbook and Worksheet types, writes them to disk and
 * checks them with xlrd and Calc, and also walks the BIFF record stream directly. The helpers put
 * and fillQuotation fill cells as a converter would, sending each text through the number
 * recogniser first, so the readbacks also check the formats it chooses. Other tests cover a string
 * table split over records, fill colours beyond the palette, record order inside each sheet, the
 * inputs a worksheet refuses and the empty workbook.
 */
#include "TempDir.h"
#include "number_recogniser.h"
#include "workbook.h"
#include "xls_readback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Converter::Xls;
using TestSupport::TempDir;

namespace {

icu::UnicodeString u(const char* text) {
    return icu::UnicodeString::fromUTF8(text);
}

// A cell from the text as a converter finds it: a number where the text is one.
void put(Worksheet& sheet, int row, int column, const char* text, CellStyle style = {}) {
    // The recogniser's format replaces whatever format the style had, while the caller's other
    // looks stay; text that is no number, such as "007" keeping its leading zero in the readback,
    // is stored as a string.
    if (const auto number = recogniseNumber(u(text))) {
        style.numberFormat = number->numberFormat;
        sheet.setNumber(row, column, number->value, style);
    } else {
        sheet.setText(row, column, u(text), style);
    }
}

std::string save(const Workbook& book, const TempDir& dir, const std::string& name) {
    const std::string path = dir.file(name);
    TestSupport::writeFile(path, book.fileBytes());
    return path;
}

// A quotation table with a merged title, Japanese headers, the number forms and widths.
void fillQuotation(Workbook& book) {
    Worksheet& sheet = book.addSheet(u("Page 1"));
    CellStyle header;
    header.bold = true;
    header.bordered = true;
    header.fill = Rgb{230, 230, 230};
    header.fontColour = Rgb{0, 0, 128};
    header.fontSize = 14;
    header.horizontal = HorizontalAlignment::Center;
    put(sheet, 0, 0, "御見積書", header);
    sheet.mergeCells({0, 0, 0, 3});
    // Rows are written from sheet row 1, under the title. The empty quantity beside 消費税 leaves no
    // cell in either readback, and the full-width "１２０" comes back as the number 120.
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
    put(second, 0, 0, "¥1,000-");
    put(second, 3, 2, "備考：納期は２週間");
    second.mergeCells({3, 5, 2, 4});
}

TEST(XlsWorkbookTest, XlrdReadsCellsTypesFormatsMergesAndWidths) {
    TempDir dir;
    Workbook book;
    fillQuotation(book);
    // Widths read back in 256ths of a character, so 20.5 gives 5248 and 12 gives 3072; texts like
    // "120,000" come back as plain values with the format that redraws them.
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
        R"x(cell 0 0 number 1000.0 "\"¥\"#,##0\"-\"")x",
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
    CellStyle large;
    large.fontSize = 18;
    sheet.setText(1, 2, u("大"), large);
    CellStyle largeBold = large;
    largeBold.bold = true;
    sheet.setText(1, 3, u("太"), largeBold);
    CellStyle small;
    small.fontSize = 10.52; // kept to twentieths of a point
    sheet.setText(1, 4, u("小"), small);
    CellStyle red;
    red.fontColour = Rgb{255, 0, 0};
    red.fill = Rgb{255, 255, 200};
    sheet.setNumber(1, 5, -1, red);
    CellStyle turnedLeft;
    turnedLeft.rotation = 90;
    sheet.setText(2, 0, u("上向き"), turnedLeft);
    CellStyle turnedRight;
    turnedRight.rotation = -45;
    sheet.setText(2, 1, u("右下"), turnedRight);
    sheet.setRowHeight(1, 30.5);
    sheet.setRowHeight(40, 12); // a row with a height and no cells
    // Font sizes and row heights read back in twentieths of a point: 18 pt gives 360, 10.52 pt
    // gives 210.4 kept as 210, a row height of 30.5 gives 610 and 12 gives 240. A rotation of -45
    // comes back as 135, a downward angle being stored as 90 plus its size. Cells given no style,
    // such as "普通", have no style line.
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
        R"x(cell 1 2 text "大")x",
        R"x(style 1 2 bold=0 wrap=0 border=0,0,0,0 hor=0 vert=2 size=360)x",
        R"x(cell 1 3 text "太")x",
        R"x(style 1 3 bold=1 wrap=0 border=0,0,0,0 hor=0 vert=2 size=360)x",
        R"x(cell 1 4 text "小")x",
        R"x(style 1 4 bold=0 wrap=0 border=0,0,0,0 hor=0 vert=2 size=210)x",
        R"x(cell 1 5 number -1.0 "General")x",
        R"x(style 1 5 bold=0 wrap=0 border=0,0,0,0 hor=0 vert=2 colour=255,0,0 fill=255,255,200)x",
        R"x(cell 2 0 text "上向き")x",
        R"x(style 2 0 bold=0 wrap=0 border=0,0,0,0 hor=0 vert=2 rotation=90)x",
        R"x(cell 2 1 text "右下")x",
        R"x(style 2 1 bold=0 wrap=0 border=0,0,0,0 hor=0 vert=2 rotation=135)x",
        R"x(height 1 610)x",
        R"x(height 40 240)x",
    };
    EXPECT_EQ(XlsReadback::readWithXlrd(save(book, dir, "looks.xls"), dir, true), expected);
}

// Fill colours go into the palette after black; beyond its 55 free entries a colour takes the
// nearest one there.
TEST(XlsWorkbookTest, FillColoursThroughThePalette) {
    TempDir dir;
    Workbook book;
    Worksheet& sheet = book.addSheet(u("Fills"));
    std::vector<std::string> expected = {R"x(sheet "Fills")x"};
    // The 55 fills all differ, so each takes its own palette entry and reads back exactly.
    for (int i = 0; i < 55; ++i) {
        CellStyle style;
        style.fill = Rgb{static_cast<std::uint8_t>(4 * i), 200, static_cast<std::uint8_t>(250 - i)};
        sheet.setNumber(i, 0, i, style);
        expected.push_back("cell " + std::to_string(i) + " 0 number " + std::to_string(i) +
                           ".0 \"General\"");
        expected.push_back("style " + std::to_string(i) +
                           " 0 bold=0 wrap=0 border=0,0,0,0 hor=0 vert=2 fill=" +
                           std::to_string(4 * i) + ",200," + std::to_string(250 - i));
    }
    // (17, 201, 240) lies at squared distance 9 + 1 + 25 = 35 from entry i = 5, against 38 from i
    // = 4 (16, 200, 246) and 66 from i = 6 (24, 200, 244).
    CellStyle overflow; // nearest to the sixth colour (20, 200, 245)
    overflow.fill = Rgb{17, 201, 240};
    overflow.bordered = true;
    sheet.setBlank(55, 0, overflow);
    // The blank cell gives no cell line, only its style line.
    expected.push_back("style 55 0 bold=0 wrap=0 border=1,1,1,1 hor=0 vert=2 fill=20,200,245");
    EXPECT_EQ(XlsReadback::readWithXlrd(save(book, dir, "fills.xls"), dir, true), expected);
}

TEST(XlsWorkbookTest, CalcShowsEveryCellAsWritten) {
    TempDir dir;
    Workbook book;
    fillQuotation(book);
    const auto sheets = XlsReadback::convertWithCalc(save(book, dir, "quotation.xls"), dir);
    // Calc writes one CSV per sheet, so both sheets, the renamed one included, must come back.
    ASSERT_EQ(sheets.size(), 2u);
    // A comma in a shown value makes Calc quote the field, as with "120,000"; the blank quantity
    // becomes an empty field, and the full-width "１２０" shows as 120 through its General format.
    EXPECT_EQ(sheets.at("Page 1"), "御見積書,,,\n"
                                   "品名,数量,単価,金額\n"
                                   "ノートPC,10,\"120,000\",\"¥1,200,000\"\n"
                                   "値引き,1,△500,(500)\n"
                                   "消費税,,12.5%,\"▲1,500\"\n"
                                   "型番,007,\"1,234.5\",120\n");
    EXPECT_EQ(sheets.at("Page 1 (2)"), "\"¥1,000-\",,\n,,\n,,\n,,備考：納期は２週間\n");
}

// Strings long and many enough to run the string table over several records, with a string
// that itself spans three, and headers landing at every position near a record's end.
TEST(XlsWorkbookTest, LongStringTableReadsBackWhole) {
    TempDir dir;
    Workbook book;
    Worksheet& sheet = book.addSheet(u("Strings"));
    std::vector<icu::UnicodeString> texts;
    icu::UnicodeString longText;
    // A kanji every third unit keeps the string from being stored as 8-bit text, so its 10000
    // units take 20000 bytes, more than two records of 8224 bytes can hold, and the string spans
    // three records.
    for (int i = 0; i < 10000; ++i) {
        longText.append(static_cast<UChar>(i % 3 == 0 ? u'漢' : u'a' + i % 26));
    }
    texts.push_back(longText);
    for (int i = 0; i < 3000; ++i) {
        icu::UnicodeString text = u("行") + icu::UnicodeString::fromUTF8(std::to_string(i));
        // From 0 to 6 padding letters make neighbouring strings differ in length, so where each
        // string's header falls shifts from one record end to the next.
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
    // One sheet line, then two cell lines for each string, since both columns of every row are
    // read back.
    ASSERT_EQ(lines.size(), 1 + 2 * texts.size());
    for (std::size_t i = 0; i < texts.size(); i += 1) {
        std::string text;
        texts[i].toUTF8String(text);
        for (int column = 0; column < 2; ++column) {
            const std::string expected = "cell " + std::to_string(i) + " " +
                                         std::to_string(column) + " text \"" + text + "\"";
            // ASSERT stops at the first wrong line instead of reporting thousands of follow-on
            // mismatches.
            ASSERT_EQ(lines[1 + 2 * i + column], expected);
        }
    }
}

// One record as parsed from the stream: its type, its byte offset in the stream and its body
// without the 4-byte header.
struct RecordInfo {
    unsigned type;
    std::size_t offset;
    std::string body;
};

// Little-endian, as BIFF stores its integers; there is no bounds check, so callers must stay
// inside the bytes.
unsigned word(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

unsigned dword(const std::string& bytes, std::size_t at) {
    return word(bytes, at) | word(bytes, at + 2) << 16;
}

// The records of a workbook stream up to the padding after the last EOF.
std::vector<RecordInfo> recordsOf(const std::string& stream) {
    std::vector<RecordInfo> records;
    // Each record is a 2-byte type and a 2-byte body length before its body; a zero type marks the
    // zero padding after the last EOF, and fewer than 4 bytes left also ends the walk.
    for (std::size_t at = 0; at + 4 <= stream.size();) {
        const unsigned type = word(stream, at);
        const unsigned length = word(stream, at + 2);
        if (type == 0) {
            break;
        }
        // substr trims a length that runs past the end, so a truncated last record yields a short
        // body rather than a throw.
        records.push_back({type, at, stream.substr(at + 4, length)});
        at += 4 + length;
    }
    return records;
}

// Each sheet's records in the order Excel expects, at the offset its BOUNDSHEET gives, and a
// used area that covers the rows given only a height.
TEST(XlsWorkbookTest, SheetRecordsInExcelsOrder) {
    Workbook book;
    Worksheet& first = book.addSheet(u("One"));
    first.setText(2, 1, u("a"));
    first.setNumber(5, 3, 1.5);
    first.setRowHeight(40, 20);
    first.setColumnWidth(1, 10);
    first.mergeCells({5, 6, 3, 4});
    book.addSheet(u("Two"));
    const std::vector<RecordInfo> records = recordsOf(book.workbookStream());

    std::vector<std::size_t> sheetOffsets;
    for (const RecordInfo& record : records) {
        // The BOUNDSHEET body begins with the sheet's offset in the stream, which must equal the
        // offset of a record exactly to open a group below.
        if (record.type == 0x0085) {
            sheetOffsets.push_back(dword(record.body, 0));
        }
    }
    ASSERT_EQ(sheetOffsets.size(), 2u);
    std::vector<std::vector<unsigned>> sheetTypes;
    RecordInfo dimensionsOfFirst{};
    // Records before the first sheet offset are the workbook globals and are skipped while
    // sheetTypes is empty; each sheet offset then opens a new group.
    for (const RecordInfo& record : records) {
        if (record.offset == sheetOffsets[0] || record.offset == sheetOffsets[1]) {
            sheetTypes.emplace_back();
        }
        if (!sheetTypes.empty()) {
            sheetTypes.back().push_back(record.type);
            // DIMENSIONS is taken only from the first group, the sheet with cells.
            if (record.type == 0x0200 && sheetTypes.size() == 1) {
                dimensionsOfFirst = record;
            }
        }
    }
    // BOF, DEFCOLWIDTH, COLINFO, DIMENSIONS, the block of rows 0-31 (two ROW records, then their
    // cells), the block of rows 32-63 (row 40), WINDOW2, MERGEDCELLS, EOF
    const std::vector<std::vector<unsigned>> expected = {
        {0x0809, 0x0055, 0x007D, 0x0200, 0x0208, 0x0208, 0x00FD, 0x0203, 0x0208, 0x023E, 0x00E5,
         0x000A},
        {0x0809, 0x0055, 0x0200, 0x023E, 0x000A},
    };
    EXPECT_EQ(sheetTypes, expected);
    // Rows 2 to 40 and columns 1 to 3 are used, row 40 counting for its height alone; the ends are
    // stored one past the last, giving 41 and 4.
    ASSERT_EQ(dimensionsOfFirst.body.size(), 14u);
    EXPECT_EQ(dword(dimensionsOfFirst.body, 0), 2u);  // first row
    EXPECT_EQ(dword(dimensionsOfFirst.body, 4), 41u); // after the last row
    EXPECT_EQ(word(dimensionsOfFirst.body, 8), 1u);   // first column
    EXPECT_EQ(word(dimensionsOfFirst.body, 10), 4u);  // after the last column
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
    // kMaxRows and kMaxColumns are counts, so they are the first indexes out of range, and the
    // last valid cell sits one below each.
    EXPECT_THROW(sheet.setText(kMaxRows, 0, u("x")), std::out_of_range);
    EXPECT_THROW(sheet.setNumber(0, kMaxColumns, 1), std::out_of_range);
    EXPECT_THROW(sheet.setNumber(-1, 0, 1), std::out_of_range);
    EXPECT_THROW(sheet.setNumber(0, 0, std::numeric_limits<double>::quiet_NaN()),
                 std::invalid_argument);
    EXPECT_THROW(sheet.setNumber(0, 0, std::numeric_limits<double>::infinity()),
                 std::invalid_argument);
    EXPECT_NO_THROW(sheet.setText(kMaxRows - 1, kMaxColumns - 1, u("corner")));

    sheet.mergeCells({1, 2, 1, 2});
    // Overlaps the first merge at cell (2, 2).
    EXPECT_THROW(sheet.mergeCells({2, 3, 2, 3}), std::invalid_argument);
    // Its first row comes after its last.
    EXPECT_THROW(sheet.mergeCells({5, 4, 0, 0}), std::invalid_argument);
    sheet.mergeCells({7, 7, 7, 7}); // a single cell is no merge
    // Only the first merge is kept; the two refused ones and the single cell add nothing.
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
    // The cell's value is a variant, here holding the cut text; at throws if no cell was stored at
    // (0, 0).
    const auto& kept = std::get<icu::UnicodeString>(sheet.cells().at({0, 0}).value);
    // kMaxCellText - 1 letters plus the two-unit pair would be one unit over the limit; cutting at
    // the limit would split the pair, so both units go.
    EXPECT_EQ(kept.length(), kMaxCellText - 1);
}

} // namespace
