// The scorer must be right: a perfect output scores 1, and each kind of fault costs exactly
// the cells or sentences it spoils.

#include <corpus.h>
#include <found_output.h>
#include <scores.h>

#include "ExpectThrowMsg.h"
#include "TempDir.h"
#include "child_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <unicode/unistr.h>

namespace {

using namespace Corpus;

// Only the position and text are set; the numeric flag, value and span keep their defaults.
TruthCell textCell(int row, int column, const char* text) {
    TruthCell cell;
    cell.row = row;
    cell.column = column;
    cell.text = text;
    return cell;
}

// The text is kept next to the value. A typed output has to match 120,000 as the number 120000,
// while an untyped output matches the text "120,000".
TruthCell numberCell(int row, int column, const char* text, double value) {
    TruthCell cell = textCell(row, column, text);
    cell.numeric = true;
    cell.value = value;
    return cell;
}

// 品名 | 数量 | 金額 over two rows, the last row's first cell spanning two columns.
TruthTable smallTable() {
    // Eight cells fill a 3×3 grid. Row 2 has no cell at column 1, because 合計 covers that position.
    TruthTable table;
    table.name = "small";
    table.rows = 3;
    table.columns = 3;
    table.cells = {textCell(0, 0, "品名"),     textCell(0, 1, "数量"),
                   textCell(0, 2, "金額"),     textCell(1, 0, "PDF変換ライセンス"),
                   numberCell(1, 1, "10", 10), numberCell(1, 2, "120,000", 120000),
                   textCell(2, 0, "合計"),     numberCell(2, 2, "△500", -500)};
    // Index 6 is 合計 in the list above, so reordering the list moves the span to another cell.
    table.cells[6].columnSpan = 2;
    return table;
}

// FoundCell's fields are given in order: text, the number flag, then the value.
FoundCell text(const char* value) {
    return FoundCell{value};
}
FoundCell number(double value) {
    return FoundCell{"", true, value};
}

// A typed output is read like a workbook: numeric truth cells must come back as numbers, not as
// text.
FoundOutput typed(std::vector<FoundGrid> sheets) {
    FoundOutput output;
    output.typed = true;
    output.sheets = std::move(sheets);
    return output;
}

// normalizedCellText trims the ends and turns each inner run of blanks, tabs included, into one
// space. withoutBlanks drops every blank. An empty string stays empty in both.
TEST(ScorerTest, CellTextIsComparedWithoutOuterAndRepeatedBlanks) {
    struct Case {
        const char* in;
        const char* normalized;
        const char* bare;
    };
    const std::vector<Case> cases = {
        {"  品名 ", "品名", "品名"},
        {"PDF  変換\tライセンス", "PDF 変換 ライセンス", "PDF変換ライセンス"},
        {"\xE3\x80\x80合計\r\n", "合計", "合計"}, // ideographic space
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(normalizedCellText(c.in), c.normalized);
        EXPECT_EQ(withoutBlanks(c.in), c.bare);
    }
}

// All eight cells are found although the table starts at row 3, column 2 of the second sheet.
// Neither the table's offset nor the sheet it is on costs anything.
TEST(ScorerTest, ATypedGridFoundAnywhereScoresEveryCell) {
    FoundGrid grid(6, std::vector<FoundCell>(6));
    // The table placed at row 3, column 2 of the second sheet, after other text.
    grid[0][0] = text("御見積書");
    grid[3][2] = text("品名");
    grid[3][3] = text("数量");
    grid[3][4] = text("金額");
    grid[4][2] = text("PDF変換ライセンス");
    grid[4][3] = number(10);
    grid[4][4] = number(120000);
    grid[5][2] = text("合計");
    grid[5][4] = number(-500);
    EXPECT_EQ(cellsFound(smallTable(), typed({FoundGrid{{text("other")}}, grid})), 8);
}

// The perfect grid leaves [2][1] empty where 合計 spans two columns.
TEST(ScorerTest, EachFaultCostsTheCellsItSpoils) {
    const FoundGrid perfect = {
        {text("品名"), text("数量"), text("金額")},
        {text("PDF変換ライセンス"), number(10), number(120000)},
        {text("合計"), FoundCell{}, number(-500)},
    };
    struct Case {
        const char* fault;
        void (*spoil)(FoundGrid&);
        int expected;
    };
    const std::vector<Case> cases = {
        {"none", [](FoundGrid&) {}, 8},
        {"numbers stored as text",
         [](FoundGrid& g) {
             g[1][1] = text("10");
             g[1][2] = text("120,000");
         },
         6},
        {"a wrong value", [](FoundGrid& g) { g[2][2] = number(500); }, 7},
        {"a blank inserted between Japanese characters",
         [](FoundGrid& g) { g[0][0] = text("品 名"); }, 7},
        {"a character doubled by faux bold", [](FoundGrid& g) { g[0][0] = text("品品名名"); }, 7},
        {"the last row shifted one column left",
         [](FoundGrid& g) {
             // Only △500 moves, into column 1; 合計 stays in column 0, so one cell is lost.
             g[2] = {text("合計"), number(-500)};
         },
         7},
        {"one row per cell, as one line each",
         [](FoundGrid& g) {
             FoundGrid lines;
             for (const auto& row : g) {
                 for (const FoundCell& cell : row) {
                     lines.push_back({cell});
                 }
             }
             g = lines;
         },
         1}, // cells of one table column are three lines apart, not one
        {"an empty row after every row",
         [](FoundGrid& g) {
             FoundGrid spaced;
             for (const auto& row : g) {
                 spaced.push_back(row);
                 spaced.push_back({});
             }
             g = spaced;
         },
         3}, // one table row at most
        {"spread over a finer grid with empty spacer columns, as merged cells do",
         [](FoundGrid& g) {
             // Each row [a, b, c] becomes [a, empty, b, empty, empty, c]. The empty columns are
             // the same in every row, so all 8 cells still line up.
             for (auto& row : g) {
                 row.resize(3);
                 row.insert(row.begin() + 2, 2, FoundCell{});
                 row.insert(row.begin() + 1, FoundCell{});
             }
         },
         8},
        {"the header one column off its values in a finer grid",
         [](FoundGrid& g) {
             // The header becomes [品名, 数量, empty, 金額] and each body row [first, empty, second,
             // third], so 10 lands one column right of 数量.
             for (std::size_t r = 0; r < g.size(); ++r) {
                 g[r].resize(3);
                 g[r].insert(g[r].begin() + (r == 0 ? 2 : 1), FoundCell{});
             }
         },
         4}, // the values sit one column right of 数量 and 金額: only 品名, 数量 and column 1
        {"rows swapped", [](FoundGrid& g) { std::swap(g[1], g[2]); },
         3}, // the header, or one body row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case spoils a fresh copy of the perfect grid.
        FoundGrid grid = perfect;
        c.spoil(grid);
        EXPECT_EQ(cellsFound(smallTable(), typed({grid})), c.expected);
    }
}

// Text is split into columns at tabs and at runs of two or more blanks. Leading blanks and blank
// lines are dropped. The output is untyped, so 120,000 matches as text.
TEST(ScorerTest, TextOutputsAreSplitOnTabsAndBlankRunsAndCompareTextOnly) {
    const FoundOutput output = textOutputFromUtf8("\xEF\xBB\xBF"
                                                  "御見積書\r\n\r\n"
                                                  "  品名      数量\t金額\r\n"
                                                  "PDF変換ライセンス  10   120,000\r\n"
                                                  "合計       △500\r\n");
    EXPECT_FALSE(output.typed);
    ASSERT_EQ(output.sheets.size(), 1u);
    ASSERT_EQ(output.sheets[0].size(), 4u); // blank lines are no rows
    EXPECT_EQ(output.sheets[0][1].size(), 3u);
    EXPECT_EQ(output.sheets[0][1][0].text, "品名");
    // The merged 合計 row lost its empty middle cell: △500 lands in the wrong column.
    EXPECT_EQ(cellsFound(smallTable(), output), 7);
    // A single blank is no column boundary.
    const FoundOutput words = textOutputFromUtf8("PDF 変換 ライセンス\n");
    EXPECT_EQ(words.sheets[0][0].size(), 1u);
    // Every tab is one: empty cells between tabs keep the columns after them in place.
    const FoundOutput tabs = textOutputFromUtf8("品名\t数量\t金額\nPDF変換ライセンス\t10\t120,000\n"
                                                "合計\t\t△500\n\t\n");
    ASSERT_EQ(tabs.sheets[0].size(), 3u); // a line of only a tab is blank
    EXPECT_EQ(tabs.sheets[0][2].size(), 3u);
    EXPECT_EQ(tabs.sheets[0][2][1].text, "");
    EXPECT_EQ(cellsFound(smallTable(), tabs), 8);
}

// Sentences count when found whole. Line breaks and blanks inside them are ignored, and the
// longest in-order run is kept: 2,1,3,4 scores 3 and 4,3,2,1 scores 1.
TEST(ScorerTest, ReadingOrderIsTheLongestRunOfSentencesInOrder) {
    const std::vector<std::string> sentences = {"【1】一つ目の文。", "【2】二つ目の文。",
                                                "【3】三つ目の文。", "【4】四つ目の文。"};
    struct Case {
        const char* what;
        std::string text;
        int expected;
    };
    const std::vector<Case> cases = {
        {"in order", "【1】一つ目の文。【2】二つ目の文。\n【3】三つ目の文。【4】四つ目の文。", 4},
        {"broken over lines with blanks",
         "【1】一つ目\n の文。【2】二つ目の文。【3】三つ目の\r\n文。"
         "【4】四つ目の文。",
         4},
        {"two swapped", "【2】二つ目の文。【1】一つ目の文。【3】三つ目の文。【4】四つ目の文。", 3},
        {"one missing", "【1】一つ目の文。【3】三つ目の文。【4】四つ目の文。", 3},
        {"reversed", "【4】四つ目の文。【3】三つ目の文。【2】二つ目の文。【1】一つ目の文。", 1},
        {"interleaved by another column", "【1】一つ目の【3】三つ目の文。文。【2】二つ目の文。", 1},
        {"nothing", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sentencesInOrder(sentences, c.text), c.expected);
    }
}

// The truth of a corpus document written out the way a perfect converter would: every table
// as tab-separated rows at its place, then every sentence.
std::string perfectText(const TruthDocument& truth) {
    std::ostringstream out;
    for (const TruthPage& page : truth.pages) {
        for (const std::string& sentence : page.sentences) {
            out << sentence << "\n";
        }
        for (const TruthTable& table : page.tables) {
            std::vector<std::vector<std::string>> rows(
                table.rows, std::vector<std::string>(table.columns, "-"));
            for (const TruthCell& cell : table.cells) {
                rows[cell.row][cell.column] = cell.text;
            }
            for (const auto& row : rows) {
                for (std::size_t c = 0; c < row.size(); ++c) {
                    out << (c > 0 ? "\t" : "") << row[c];
                }
                out << "\n";
            }
            out << "\n";
        }
    }
    return out.str();
}

TEST(ScorerTest, APerfectOutputOfTheCorpusScoresOneAndAWrongOneScoresItsFaults) {
    TestSupport::TempDir dir;
    for (const CorpusFile& file : writeCorpus(dir.path())) {
        SCOPED_TRACE(file.pdfPath);
        const Score perfect =
            scoreDocument(file.truth, textOutputFromUtf8(perfectText(file.truth)));
        EXPECT_GT(perfect.cells + perfect.sentences, 0);
        EXPECT_EQ(perfect.cellsFound, perfect.cells);
        EXPECT_EQ(perfect.sentencesInOrder, perfect.sentences);
        EXPECT_DOUBLE_EQ(perfect.cellAccuracy(), 1.0);
        EXPECT_DOUBLE_EQ(perfect.readingOrderAccuracy(), 1.0);

        // Wrong: the sentences of each page in reverse order, the tables left out.
        TruthDocument reversed = file.truth;
        for (TruthPage& page : reversed.pages) {
            std::reverse(page.sentences.begin(), page.sentences.end());
            // With the tables cleared, no cell can be found. Page order is kept, so one sentence
            // from each page still forms an in-order run: pages of three and two sentences give 2.
            page.tables.clear();
        }
        const Score wrong = scoreDocument(file.truth, textOutputFromUtf8(perfectText(reversed)));
        EXPECT_EQ(wrong.cellsFound, 0);
        // Each page's sentences reversed keep one sentence per page in order.
        const auto pagesWithSentences =
            std::count_if(file.truth.pages.begin(), file.truth.pages.end(),
                          [](const TruthPage& page) { return !page.sentences.empty(); });
        EXPECT_EQ(wrong.sentencesInOrder, pagesWithSentences);
    }
}

// Every file holds the same two rows in a different encoding. The reader must produce the same
// four cells from each, and must throw on a file that does not exist.
TEST(ScorerTest, TextInEveryEncodingOfTheTextOptionReadsTheSame) {
    TestSupport::TempDir dir;
    // The two blanks between the words mark the column boundary.
    const std::string utf8 = "品名  金額\r\n髙橋  ①\r\n";
    const std::vector<std::pair<std::string, std::string>> files = {
        {"utf8.txt", utf8},
        {"utf8-bom.txt", "\xEF\xBB\xBF" + utf8},
        // UTF-16 little endian with its byte-order mark: 品名 金額 / 髙橋 ①
        {"utf16le.txt", std::string("\xFF\xFE\xC1\x54\x0D\x54\x20\x00\x20\x00\xD1\x91\x4D\x98"
                                    "\x0D\x00\x0A\x00\xD9\x9A\x4B\x6A\x20\x00\x20\x00\x60\x24"
                                    "\x0D\x00\x0A\x00",
                                    32)},
        // Windows code page 932
        {"cp932.txt", "\x95\x69\x96\xBC  \x8B\xE0\x8A\x7A\r\n\xFB\xFC\x8B\xB4  \x87\x40\r\n"},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        TestSupport::writeFile(dir.file(name), bytes);
        const FoundOutput output = readTextOutput(dir.file(name));
        ASSERT_EQ(output.sheets.at(0).size(), 2u);
        EXPECT_EQ(output.sheets[0][0].at(0).text, "品名");
        EXPECT_EQ(output.sheets[0][0].at(1).text, "金額");
        EXPECT_EQ(output.sheets[0][1].at(0).text, "髙橋");
        EXPECT_EQ(output.sheets[0][1].at(1).text, "①");
    }
    EXPECT_THROW(readTextOutput(dir.file("missing.txt")), std::runtime_error);
}

// A real Excel 97-2003 workbook: LibreOffice Calc turns a CSV into one, python3-xlrd reads it.
TEST(ScorerTest, AWorkbookIsReadWithTypedCells) {
    TestSupport::TempDir dir;
    TestSupport::writeFile(
        dir.file("small.csv"),
        "見出し,,\n,,\n品名,数量,金額\nPDF変換ライセンス,10,120000\n合計,,-500\n");
    // With sh -c, $0 is the first argument after the script, so the temporary path reaches the
    // shell as an argument instead of being pasted into the command text.
    const TestFixtures::ExitStatus status = TestFixtures::runProgram(
        {"sh", "-c",
         "soffice -env:UserInstallation=file://$0/profile --headless --infilter=CSV:44,34,76 "
         "--convert-to xls --outdir \"$0\" \"$0/small.csv\" > /dev/null 2>&1",
         dir.path()});
    ASSERT_TRUE(status.exited && status.code == 0);
    const FoundOutput output = readXlsOutput(dir.file("small.xls"), TEXTORRA_XLS_CELLS_SCRIPT);
    EXPECT_TRUE(output.typed);
    ASSERT_EQ(output.sheets.size(), 1u);
    ASSERT_GE(output.sheets[0].size(), 5u);
    // Row 3, column 1 is the CSV's 10, which must come back as a number, not text.
    EXPECT_TRUE(output.sheets[0][3][1].number);
    EXPECT_EQ(output.sheets[0][3][1].value, 10);
    EXPECT_EQ(output.sheets[0][2][0].text, "品名");
    EXPECT_EQ(cellsFound(smallTable(), output), 8);
    EXPECT_NE(output.text.find("PDF変換ライセンス\t10\t120000"), std::string::npos) << output.text;

    // What today's converter writes: Excel 2003 XML under an .xls name is no workbook.
    TestSupport::writeFile(dir.file("xml.xls"), "<?xml version=\"1.0\"?>\n<Workbook/>\n");
    // The error message must name the file that could not be read.
    EXPECT_THROW_CONTAINING(readXlsOutput(dir.file("xml.xls"), TEXTORRA_XLS_CELLS_SCRIPT),
                            std::runtime_error, dir.file("xml.xls"));
}

// RTF text: every non-ASCII character as a \\uN? escape.
std::string rtfText(const std::string& utf8) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    std::string out;
    for (int32_t i = 0; i < text.length(); ++i) {
        const char16_t unit = text.charAt(i);
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else {
            out += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + "?";
        }
    }
    return out;
}

// A Word document's table, as LibreOffice Writer reads it: the merged cell keeps the cells
// after it in their columns; text outside the table is a row of its own.
TEST(ScorerTest, AWordDocumentsTablesAreReadAsCells) {
    TestSupport::TempDir dir;
    // The last row merges its first two cells with \clmgf and \clmrg. One paragraph sits before
    // the table and one after it, so Writer's HTML should give five rows: 御見積書, three table rows,
    // then 以上.
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 MS Gothic;}}\n\\pard " + rtfText("御見積書") +
        "\\par\n\\trowd\\cellx2500\\cellx4000\\cellx6000\n\\intbl " + rtfText("品名") + "\\cell " +
        rtfText("数量") + "\\cell " + rtfText("金額") +
        "\\cell\\row\n\\trowd\\cellx2500\\cellx4000\\cellx6000\n\\intbl " +
        rtfText("PDF変換ライセンス") + "\\cell 10\\cell 120,000\\cell\\row\n" +
        "\\trowd\\clmgf\\cellx2500\\clmrg\\cellx4000\\cellx6000\n\\intbl " + rtfText("合計") +
        "\\cell\\cell " + rtfText("△500") + "\\cell\\row\n\\pard " + rtfText("以上") + "\\par}\n";
    TestSupport::writeFile(dir.file("small.doc"), rtf);
    const TestFixtures::ExitStatus status = TestFixtures::runProgram(
        {"sh", "-c",
         "soffice -env:UserInstallation=file://$0/profile --headless --convert-to html "
         "--outdir \"$0\" \"$0/small.doc\" > /dev/null 2>&1",
         dir.path()});
    ASSERT_TRUE(status.exited && status.code == 0);
    const FoundOutput output = readHtmlOutput(dir.file("small.html"), TEXTORRA_HTML_CELLS_SCRIPT);
    EXPECT_FALSE(output.typed);
    ASSERT_EQ(output.sheets.size(), 1u);
    ASSERT_EQ(output.sheets[0].size(), 5u) << output.text;
    EXPECT_EQ(output.sheets[0][0].at(0).text, "御見積書");
    EXPECT_EQ(output.sheets[0][3].at(2).text, "△500");
    EXPECT_EQ(output.sheets[0][4].at(0).text, "以上");
    EXPECT_EQ(cellsFound(smallTable(), output), 8);
}

} // namespace
