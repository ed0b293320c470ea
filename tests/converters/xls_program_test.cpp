/*
 * Runs the converter program end to end on PDFs, either drawn in the test or shipped as samples.
 * It checks the .xls output by reading it back with xlrd and, in some tests, with Calc converted
 * to CSV. convertToXls runs the program and returns the output path. rowOf, rowsFrom, xlrdCells,
 * csvCells and shownNumber turn the two readers' text into rows, cells and numbers so they can be
 * compared. The tests cover a ruled quotation table, agreement of both readers, one sheet per
 * page, pages without text and a document without pages.
 */
#include "converter_harness.h"
#include "document_writer.h"
#include "drawn_pdf.h"
#include "pdf_builder.h"
#include "xls_readback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace TestFixtures;
using namespace TestSupport;

namespace {

const std::string kOutxls = "Outxls.exe";

bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

std::string convertToXls(const ConverterHarness& h, const std::string& source,
                         const std::vector<std::string>& extra = {}) {
    // The file name carries the number of extra arguments, so runs with none and with five write
    // different files in one harness.
    const std::string output = h.file("out" + std::to_string(extra.size()) + ".xls");
    // The program must exit with 0. The path is returned either way, so a failed run shows up in
    // the readback too.
    EXPECT_EQ(h.convert(ConverterHarness::program(kOutxls), source, output, extra).code, 0);
    return output;
}

// A ruled quotation table: header, two items with the number forms, a total across two columns.
std::string drawnQuotation() {
    using namespace DrawnPdf;
    // Coordinates are PDF points from the bottom, so rows run downward from 700 to 620, 20 points
    // each.
    Page page;
    page.content += japanese(200, 760, 18, u"御見積書");
    page.content += japanese(50, 730, 10, u"株式会社サンプル 御中");
    const double rows[] = {700, 680, 660, 640, 620};
    for (double y : rows) {
        page.content += line(50, y, 450, y, 0.5);
    }
    page.content += line(50, 700, 50, 620, 0.5) + line(450, 700, 450, 620, 0.5);
    // The line at 250 stops at 640, so the bottom row has no divider there. "合計" then spans the
    // first two columns, which reads back as a merge.
    page.content += line(250, 700, 250, 640, 0.5); // the total's label spans two columns
    page.content += line(330, 700, 330, 620, 0.5);
    page.content += japanese(55, 686, 10, u"品名") + japanese(255, 686, 10, u"数量") +
                    japanese(335, 686, 10, u"金額");
    page.content += japanese(55, 666, 10, u"ノートパソコン") + latin(255, 666, 10, "10") +
                    latin(335, 666, 10, "120,000");
    page.content += japanese(55, 646, 10, u"値引き") + latin(255, 646, 10, "1") +
                    japanese(335, 646, 10, u"△500");
    page.content += japanese(55, 626, 10, u"合計") + japanese(335, 626, 10, u"¥119,500");
    page.content += japanese(50, 590, 10, u"有効期限：30日");
    return makePdf({page});
}

// The row holding text, or -1.
int rowOf(const std::vector<std::string>& lines, const std::string& text) {
    // Matches only a cell line that ends in exactly this quoted text. The row is the number after
    // "cell ", and the first match wins.
    const std::string quoted = " text \"" + text + "\"";
    for (const std::string& line : lines) {
        const std::size_t at = line.find(quoted);
        if (line.rfind("cell ", 0) == 0 && at != std::string::npos &&
            at + quoted.size() == line.size()) {
            return std::stoi(line.substr(5));
        }
    }
    return -1;
}

std::string cell(int row, int column, const std::string& rest) {
    return "cell " + std::to_string(row) + " " + std::to_string(column) + " " + rest;
}

// The facts of the rows from first to last (cells and merges starting there), in xlrd's order.
std::vector<std::string> rowsFrom(const std::vector<std::string>& lines, int first, int last) {
    std::vector<std::string> picked;
    for (const std::string& line : lines) {
        if (line.rfind("cell ", 0) == 0 || line.rfind("merge ", 0) == 0) {
            // The first number after the keyword is the row for both kinds of line; for a merge it
            // is the merge's first row.
            const int row = std::stoi(line.substr(line.find(' ') + 1));
            if (row >= first && row <= last) {
                picked.push_back(line);
            }
        }
    }
    return picked;
}

// A cell xlrd reads: its text, or its number.
struct ReadCell {
    bool number = false;
    std::string text;
    double value = 0;
};

using CellGrid = std::map<std::pair<int, int>, ReadCell>;

std::string unquoteJson(const std::string& quoted) {
    std::string text;
    // Skips the surrounding quotes. A backslash takes the next character literally, except "\n",
    // which becomes a newline. A backslash right before the closing quote is kept as it is.
    for (std::size_t k = 1; k + 1 < quoted.size(); ++k) {
        if (quoted[k] == '\\' && k + 2 < quoted.size()) {
            ++k;
            text += quoted[k] == 'n' ? '\n' : quoted[k];
        } else {
            text += quoted[k];
        }
    }
    return text;
}

// The cells of the first sheet xlrd reads.
CellGrid xlrdCells(const std::vector<std::string>& lines) {
    CellGrid cells;
    int sheets = 0;
    for (const std::string& line : lines) {
        // Counts sheet lines seen so far, so only cells between the first and second "sheet" line
        // are taken.
        sheets += line.rfind("sheet ", 0) == 0 ? 1 : 0;
        if (sheets != 1 || line.rfind("cell ", 0) != 0) {
            continue;
        }
        std::istringstream fields(line.substr(5));
        int row = 0, column = 0;
        std::string kind;
        fields >> row >> column >> kind;
        std::string rest;
        std::getline(fields >> std::ws, rest);
        ReadCell cell;
        cell.number = kind == "number";
        if (cell.number) {
            // A number line carries its value, then its format; only the value before the first
            // space is kept.
            cell.value = std::stod(rest.substr(0, rest.find(' ')));
        } else {
            cell.text = unquoteJson(rest);
        }
        cells[{row, column}] = cell;
    }
    return cells;
}

// The fields of a CSV that Calc writes: comma separated, quoted when needed.
std::map<std::pair<int, int>, std::string> csvCells(const std::string& csv) {
    std::map<std::pair<int, int>, std::string> cells;
    int row = 0, column = 0;
    std::string field;
    bool quoted = false;
    // Stores the field only when not empty, so empty CSV fields leave no entry: "合計,,\"¥119,500\""
    // gives columns 0 and 2 only.
    auto keep = [&] {
        if (!field.empty()) {
            cells[{row, column}] = field;
        }
        field.clear();
    };
    for (std::size_t k = 0; k < csv.size(); ++k) {
        const char c = csv[k];
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote; commas and newlines there
            // belong to the field.
            if (c == '"' && k + 1 < csv.size() && csv[k + 1] == '"') {
                field += '"';
                ++k;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            keep();
            ++column;
        } else if (c == '\n') {
            keep();
            ++row;
            column = 0;
        } else {
            field += c;
        }
    }
    // Keeps a last field that has no newline after it.
    keep();
    return cells;
}

// The number a shown cell stands for: separators and the yen sign dropped, the Japanese
// negative signs and brackets made a minus, a percent sign dividing by a hundred.
double shownNumber(std::string shown) {
    // Removes commas, the yen sign U+00A5 and the full-width yen sign U+FFE5, so "¥119,500"
    // becomes "119500".
    for (const std::string& drop :
         {std::string(","), std::string("\u00A5"), std::string("\uFFE5")}) {
        for (auto at = shown.find(drop); at != std::string::npos; at = shown.find(drop)) {
            shown.erase(at, drop.size());
        }
    }
    double sign = 1;
    // A leading △, ▲ or "-" makes the value negative: "△500" gives -500.
    for (const std::string& minus :
         {std::string("\u25B3"), std::string("\u25B2"), std::string("-")}) {
        if (shown.rfind(minus, 0) == 0) {
            sign = -1;
            shown.erase(0, minus.size());
        }
    }
    // Brackets also mean minus: "(5,000)" gives -5000.
    if (!shown.empty() && shown.front() == '(' && shown.back() == ')') {
        sign = -1;
        shown = shown.substr(1, shown.size() - 2);
    }
    double scale = 1;
    if (!shown.empty() && shown.back() == '%') {
        scale = 0.01;
        shown.pop_back();
    }
    std::size_t used = 0;
    const double value = std::stod(shown, &used);
    // stod must consume the whole rest, or the shown text was not a plain number.
    EXPECT_EQ(used, shown.size()) << "not a number: " << shown;
    return sign * value * scale;
}

TEST(XlsProgramTest, RuledTableBecomesRowsOfTypedCellsBetweenItsText) {
    ConverterHarness h;
    const std::string source = h.file("quotation.pdf");
    writeFile(source, drawnQuotation());
    const std::vector<std::string> lines =
        XlsReadback::readWithXlrd(convertToXls(h, source), h.dir());
    ASSERT_FALSE(lines.empty());
    // Page 1 becomes the first sheet.
    EXPECT_EQ(lines.front(), "sheet \"Page 1\"");

    const int header = rowOf(lines, "品名");
    ASSERT_GE(header, 0);
    const std::vector<std::string> expected = {
        cell(header, 0, "text \"品名\""),
        cell(header, 1, "text \"数量\""),
        cell(header, 2, "text \"金額\""),
        cell(header + 1, 0, "text \"ノートパソコン\""),
        cell(header + 1, 1, "number 10.0 \"General\""),
        cell(header + 1, 2, "number 120000.0 \"#,##0\""),
        cell(header + 2, 0, "text \"値引き\""),
        cell(header + 2, 1, "number 1.0 \"General\""),
        cell(header + 2, 2, "number -500.0 \"#,##0;\\\"△\\\"#,##0\""),
        cell(header + 3, 0, "text \"合計\""),
        cell(header + 3, 2, "number 119500.0 \"\\\"¥\\\"#,##0\""),
        "merge " + std::to_string(header + 3) + " " + std::to_string(header + 3) + " 0 1",
    };
    // The table's rows follow the header row directly. The total's amount stays in column 2, and
    // its label's merge covers columns 0 and 1.
    EXPECT_EQ(rowsFrom(lines, header, header + 3), expected);

    // the text around the table one line per row, in reading order, in the first column
    const int title = rowOf(lines, "御見積書");
    const int customer = rowOf(lines, "株式会社サンプル 御中");
    const int note = rowOf(lines, "有効期限：30日");
    EXPECT_TRUE(hasLine(lines, cell(title, 0, "text \"御見積書\"")));
    EXPECT_TRUE(hasLine(lines, cell(note, 0, "text \"有効期限：30日\"")));
    // Title and customer come before the table, and the note after it, as they stand on the page.
    EXPECT_LT(title, customer);
    EXPECT_LT(customer, header);
    EXPECT_GT(note, header + 3);

    // the columns as wide as the table's: 200, 80 and 120 points
    EXPECT_TRUE(hasLine(lines, "width 0 9570"));
    EXPECT_TRUE(hasLine(lines, "width 1 3718"));
    EXPECT_TRUE(hasLine(lines, "width 2 5669"));
}

TEST(XlsProgramTest, CalcOpensTheConvertedTable) {
    ConverterHarness h;
    const std::string source = h.file("quotation.pdf");
    writeFile(source, drawnQuotation());
    const auto sheets = XlsReadback::convertWithCalc(convertToXls(h, source), h.dir());
    ASSERT_EQ(sheets.count("Page 1"), 1u);
    const std::string& csv = sheets.at("Page 1");
    // Calc shows the numbers in their formats: "120,000" quoted for its comma, the total row with
    // an empty second field.
    for (const char* row : {"品名,数量,金額\n", "ノートパソコン,10,\"120,000\"\n",
                            "値引き,1,△500\n", "合計,,\"¥119,500\"\n"}) {
        EXPECT_NE(csv.find(row), std::string::npos) << row << " in\n" << csv;
    }
}

TEST(XlsProgramTest, CalcAndXlrdReadTheSameCells) {
    ConverterHarness h;
    const std::string source = h.file("quotation.pdf");
    writeFile(source, drawnQuotation());
    const std::string xls = convertToXls(h, source);
    const CellGrid byXlrd = xlrdCells(XlsReadback::readWithXlrd(xls, h.dir()));
    const auto sheets = XlsReadback::convertWithCalc(xls, h.dir());
    ASSERT_EQ(sheets.count("Page 1"), 1u);
    const auto byCalc = csvCells(sheets.at("Page 1"));

    int numbers = 0;
    // Every cell xlrd reads must show in Calc at the same place, with equal text, or with a shown
    // number equal to xlrd's value.
    for (const auto& [place, cell] : byXlrd) {
        SCOPED_TRACE("cell " + std::to_string(place.first) + " " + std::to_string(place.second));
        const auto shown = byCalc.find(place);
        ASSERT_NE(shown, byCalc.end()) << "Calc shows nothing where xlrd reads " << cell.text;
        if (cell.number) {
            ++numbers;
            EXPECT_DOUBLE_EQ(shownNumber(shown->second), cell.value) << shown->second;
        } else {
            EXPECT_EQ(shown->second, cell.text);
        }
    }
    // And the other way round: Calc shows nothing where xlrd reads no cell.
    for (const auto& [place, text] : byCalc) {
        EXPECT_EQ(byXlrd.count(place), 1u) << "xlrd reads nothing where Calc shows " << text;
    }
    EXPECT_EQ(numbers, 5); // 10, 120,000, 1, △500 and ¥119,500
}

// The quotation that ships with the product: one row per table row, values in their own
// columns, quantities and amounts stored as numbers.
TEST(XlsProgramTest, ShippedQuotationSample) {
    ConverterHarness h;
    // The sample folder comes from a build macro; the PDF is not drawn here.
    const std::vector<std::string> lines = XlsReadback::readWithXlrd(
        convertToXls(h, DROPVERTER_SAMPLE_FOLDER "/quotation.pdf"), h.dir());
    const int header = rowOf(lines, "品名");
    ASSERT_GE(header, 0);
    const std::vector<std::string> expected = {
        cell(header, 0, "text \"品名\""),
        cell(header, 1, "text \"数量\""),
        cell(header, 2, "text \"金額（円）\""),
        cell(header + 1, 0, "text \"PDF変換ライセンス\""),
        cell(header + 1, 1, "number 10.0 \"General\""),
        cell(header + 1, 2, "number 120000.0 \"#,##0\""),
        cell(header + 2, 0, "text \"導入サポート\""),
        cell(header + 2, 1, "number 1.0 \"General\""),
        cell(header + 2, 2, "number 30000.0 \"#,##0\""),
        cell(header + 3, 0, "text \"保守（1年間）\""),
        cell(header + 3, 1, "number 1.0 \"General\""),
        cell(header + 3, 2, "number 24000.0 \"#,##0\""),
        cell(header + 4, 0, "text \"合計\""),
        cell(header + 4, 2, "number 174000.0 \"#,##0\""),
    };
    EXPECT_EQ(rowsFrom(lines, header, header + 4), expected);
    EXPECT_LT(rowOf(lines, "御見積書"), header);
}

TEST(XlsProgramTest, OneSheetPerPageWithFourOrNineFields) {
    ConverterHarness h;
    const std::string source = h.file("sample.pdf");
    // Two pages of three lines each, mixing Latin, Japanese, full-width, Korean and characters
    // that need escaping.
    writeFile(source, makeTextPdf({{"Hello converter", "日本語のテキスト",
                                    "Fish & <chips> {braces} back\\slash"},
                                   {"Second page", "全角ＡＢＣ", "한"}}));
    for (const auto& extra :
         std::vector<std::vector<std::string>>{{}, {"-1", "-1", "0", "null", ""}}) {
        SCOPED_TRACE(extra.size());
        const std::string output = convertToXls(h, source, extra);
        EXPECT_EQ(readFile(output).rfind("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 0), 0u)
            << "a compound file";
        const std::vector<std::string> expected = {
            R"x(sheet "Page 1")x",
            R"x(cell 0 0 text "Hello converter")x",
            R"x(cell 1 0 text "日本語のテキスト")x",
            R"x(cell 2 0 text "Fish & <chips> {braces} back\\slash")x",
            R"x(sheet "Page 2")x",
            R"x(cell 0 0 text "Second page")x",
            R"x(cell 1 0 text "全角ＡＢＣ")x",
            R"x(cell 2 0 text "한")x",
        };
        // xlrd's output doubles the backslash inside the quoted text.
        EXPECT_EQ(XlsReadback::readWithXlrd(output, h.dir()), expected);
    }
}

TEST(XlsProgramTest, PageWithoutTextBecomesAnEmptySheet) {
    ConverterHarness h;
    DrawnPdf::Page scan;
    // A 1×1 image stretched to 500 by 700 points, with no text on the page.
    scan.imageWidth = 1;
    scan.imageHeight = 1;
    scan.imageData = std::string(3, '\x80');
    scan.content = "q 500 0 0 700 50 50 cm /Im1 Do Q\n";
    DrawnPdf::Page text;
    text.content = DrawnPdf::latin(50, 700, 12, "After the scan");
    const std::string source = h.file("scan.pdf");
    writeFile(source, DrawnPdf::makePdf({scan, text}));
    const std::vector<std::string> expected = {
        R"x(sheet "Page 1")x",
        R"x(sheet "Page 2")x",
        R"x(cell 0 0 text "After the scan")x",
    };
    EXPECT_EQ(XlsReadback::readWithXlrd(convertToXls(h, source), h.dir()), expected);
}

TEST(XlsProgramTest, DocumentWithoutPagesStillHasASheet) {
    const auto writer = Converter::makeSpreadsheetWriter(Converter::ConverterOptions());
    // No page between begin and end, yet the bytes still hold one sheet named "Page 1".
    const std::string bytes = writer->begin() + writer->end();
    TempDir dir;
    const std::string path = dir.file("empty.xls");
    writeFile(path, bytes);
    EXPECT_EQ(XlsReadback::readWithXlrd(path, dir), std::vector<std::string>{"sheet \"Page 1\""});
}

} // namespace
