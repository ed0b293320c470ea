/*
 * Tests addPageSheet, which turns one laid-out page into worksheets of a Workbook. PageBuilder
 * draws pages by hand: blocks of single-run text lines, and tables whose cells sit on a grid of
 * column edges with 18-point rows, plus a reading order over both. Each test builds a page and
 * calls addPageSheet. It then checks the result either through the Worksheet's cells, styles, row
 * heights and column widths, or by writing the workbook's bytes and reading them back with xlrd
 * through readBack. The later tests feed broken references, random pages and pages longer than a
 * sheet.
 */
#include "TempDir.h"
#include "page_sheet.h"
#include "xls_readback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace Converter::Xls;
using TestSupport::TempDir;

namespace {

// Indices into the page's style list. PageBuilder fills exactly these four entries, so a run
// styled outside 0 to 3 refers to no style.
constexpr int kRegular = 0;
constexpr int kBold = 1;
constexpr int kTitle = 2; // 18-point bold
constexpr int kRed = 3;

// Pages drawn by hand: blocks of single-run lines and tables on a grid of edges.
class PageBuilder {
public:
    // A 595 by 842 point page with a text layer and the four styles. The index shows in the sheet
    // name one higher: index 2 gives "Page 3".
    explicit PageBuilder(int index = 0) {
        m_page.index = index;
        m_page.width = 595;
        m_page.height = 842;
        m_page.hasTextLayer = true;
        m_page.styles.resize(4);
        m_page.styles[kRegular].size = 10.5;
        m_page.styles[kBold].size = 10.5;
        m_page.styles[kBold].bold = true;
        m_page.styles[kTitle].size = 18.2;
        m_page.styles[kTitle].bold = true;
        m_page.styles[kRed].size = 10.5;
        m_page.styles[kRed].color = {255, 0, 0};
    }

    // A block of lines 14 points apart starting at (left, top); returns its index.
    int block(double left, double top, const std::vector<std::u16string>& lines,
              int style = kRegular) {
        // Lines are stacked 14 points apart. Two lines from top 80 sit at 80 and 94, so the
        // block's box ends at 108.
        Layout::TextBlock block;
        Layout::Paragraph paragraph;
        double y = top;
        for (const std::u16string& text : lines) {
            paragraph.lines.push_back(line(text, left, y, style));
            y += 14;
        }
        // The box is always 200 points wide, whatever the text. A block at 400 therefore reaches
        // 600, which the column-width test relies on.
        block.box = {left, top, left + 200, y};
        paragraph.box = block.box;
        block.paragraphs.push_back(paragraph);
        m_page.blocks.push_back(block);
        return static_cast<int>(m_page.blocks.size()) - 1;
    }

    // A table; cells as (row, column, rowSpan, columnSpan, text), ruled ones with borders.
    struct CellSpec {
        // Grid position and span in table rows and columns, counted from 0. Spans of 0 and
        // positions of -1 are used by the tests that check skipping.
        int row, column, rowSpan, columnSpan;
        std::u16string text;
        int style = kRegular;
        Layout::Alignment alignment = Layout::Alignment::Left;
    };
    int table(const std::vector<double>& columnEdges, double top, int rows,
              const std::vector<CellSpec>& cells, bool ruled = true) {
        Layout::Table table;
        table.columnEdges = columnEdges;
        // A table of n rows gets n + 1 row edges, 18 points apart from top, so 5 rows from 130 end
        // at 220.
        for (int r = 0; r <= rows; ++r) {
            table.rowEdges.push_back(top + 18.0 * r);
        }
        table.box = {columnEdges.front(), top, columnEdges.back(), top + 18.0 * rows};
        table.ruled = ruled;
        for (const CellSpec& spec : cells) {
            Layout::TableCell cell;
            cell.row = spec.row;
            cell.column = spec.column;
            cell.rowSpan = spec.rowSpan;
            cell.columnSpan = spec.columnSpan;
            cell.box = {columnEdges[static_cast<std::size_t>(spec.column)], top + 18.0 * spec.row,
                        columnEdges[static_cast<std::size_t>(spec.column + spec.columnSpan)],
                        top + 18.0 * (spec.row + spec.rowSpan)};
            if (!spec.text.empty()) {
                Layout::Paragraph paragraph;
                std::size_t start = 0;
                double y = cell.box.top + 3;
                while (start <= spec.text.size()) {
                    const std::size_t end =
                        std::min(spec.text.find(u'\n', start), spec.text.size());
                    paragraph.lines.push_back(line(spec.text.substr(start, end - start),
                                                   cell.box.left + 2, y, spec.style));
                    y += 14;
                    start = end + 1;
                }
                paragraph.alignment = spec.alignment;
                cell.paragraphs.push_back(paragraph);
            }
            // All four borders follow the table's ruled flag, so an unruled table gives borderless
            // cells.
            cell.borders.left = cell.borders.top = cell.borders.right = cell.borders.bottom = ruled;
            // Only kBold cells get the grey fill, which the quotation test reads back as Rgb{220,
            // 220, 220}.
            if (spec.style == kBold) { // headings on a grey ground
                cell.fill = Layout::Color{220, 220, 220};
            }
            table.cells.push_back(cell);
        }
        m_page.tables.push_back(table);
        return static_cast<int>(m_page.tables.size()) - 1;
    }

    // Replaces the reading order; a page never given one keeps an empty order, which the random
    // test uses for half its pages.
    void order(std::vector<Layout::FlowItem> items) { m_page.readingOrder = std::move(items); }
    Layout::PageLayout& page() { return m_page; }

private:
    // Each UTF-16 unit counts 6 points of width; the line is 11 points tall with its baseline 9
    // below the top. It has a single run covering the whole box in the given style.
    static Layout::TextLine line(const std::u16string& text, double left, double top, int style) {
        Layout::TextLine line;
        line.box = {left, top, left + 6.0 * static_cast<double>(text.size()), top + 11};
        line.baseline = top + 9;
        line.runs.push_back({text, line.box, style});
        return line;
    }

    Layout::PageLayout m_page;
};

using Kind = Layout::FlowItem::Kind;

// Writes the workbook's bytes to page.xls in dir and returns xlrd's lines: "sheet", "cell row
// column kind ...", "merge firstRow lastRow firstColumn lastColumn" and "width column units", in
// that order.
std::vector<std::string> readBack(const Workbook& book, const TempDir& dir) {
    const std::string path = dir.file("page.xls");
    TestSupport::writeFile(path, book.fileBytes());
    return XlsReadback::readWithXlrd(path, dir);
}

TEST(XlsPageSheetTest, QuotationTableBecomesCellsBetweenItsText) {
    PageBuilder b;
    // The title's left edge, 250, equals the table's second column edge, so the title lands in
    // column 1, not column 0.
    const int title = b.block(250, 40, {u"御見積書"}, kTitle);
    const int customer = b.block(50, 80, {u"株式会社サンプル 御中", u"件名：事務機器"});
    // Column edges 50, 250, 320, 420 and 540 give columns 200, 70, 100 and 120 points wide.
    const int table = b.table({50, 250, 320, 420, 540}, 130, 5,
                              {{0, 0, 1, 1, u"品名", kBold, Layout::Alignment::Center},
                               {0, 1, 1, 1, u"数量", kBold, Layout::Alignment::Center},
                               {0, 2, 1, 1, u"単価", kBold, Layout::Alignment::Center},
                               {0, 3, 1, 1, u"金額", kBold, Layout::Alignment::Right},
                               {1, 0, 1, 1, u"ノートパソコン"},
                               {1, 1, 1, 1, u"10"},
                               {1, 2, 1, 1, u"120,000"},
                               {1, 3, 1, 1, u"1,200,000"},
                               {2, 0, 1, 1, u"保守\n（３年）"},
                               {2, 1, 1, 1, u"1"},
                               {2, 2, 1, 1, u"△5,000", kRed},
                               {2, 3, 1, 1, u"(5,000)"},
                               {3, 0, 2, 1, u"備考"},
                               {3, 1, 1, 3, u"消費税 10%"},
                               {4, 1, 1, 2, u""},
                               {4, 3, 1, 1, u"¥1,195,000"}});
    const int note = b.block(50, 240, {u"有効期限：発行日より30日"});
    // Rotation is set after the table is built, on the first line of the header cells at indices 1
    // and 2.
    b.page().tables[0].cells[1].paragraphs[0].lines[0].rotation = 90;  // "数量" turned up
    b.page().tables[0].cells[2].paragraphs[0].lines[0].rotation = 315; // "単価" turned down
    b.order(
        {{Kind::Block, title}, {Kind::Block, customer}, {Kind::Table, table}, {Kind::Block, note}});
    TempDir dir;
    Workbook book;
    // Every line fits on one sheet, so no line is reported as left out.
    EXPECT_EQ(addPageSheet(book, b.page()).linesLeftOut, 0);
    // widths: 200, 70, 100 and 120 points as Excel digit widths (times 256)
    const std::vector<std::string> expected = {
        R"x(sheet "Page 1")x",
        R"x(cell 0 1 text "御見積書")x",
        R"x(cell 2 0 text "株式会社サンプル 御中")x",
        R"x(cell 3 0 text "件名：事務機器")x",
        R"x(cell 5 0 text "品名")x",
        R"x(cell 5 1 text "数量")x",
        R"x(cell 5 2 text "単価")x",
        R"x(cell 5 3 text "金額")x",
        R"x(cell 6 0 text "ノートパソコン")x",
        R"x(cell 6 1 number 10.0 "General")x",
        R"x(cell 6 2 number 120000.0 "#,##0")x",
        R"x(cell 6 3 number 1200000.0 "#,##0")x",
        R"x(cell 7 0 text "保守\n（３年）")x",
        R"x(cell 7 1 number 1.0 "General")x",
        R"x(cell 7 2 number -5000.0 "#,##0;\"△\"#,##0")x",
        R"x(cell 7 3 number -5000.0 "#,##0;(#,##0)")x",
        R"x(cell 8 0 text "備考")x",
        R"x(cell 8 1 text "消費税 10%")x",
        R"x(cell 9 3 number 1195000.0 "\"¥\"#,##0")x",
        R"x(cell 11 0 text "有効期限：発行日より30日")x",
        R"x(merge 8 9 0 0)x",
        R"x(merge 8 8 1 3)x",
        R"x(merge 9 9 1 2)x",
        R"x(width 0 9570)x",
        R"x(width 1 3230)x",
        R"x(width 2 4693)x",
        R"x(width 3 5669)x",
    };
    // Rows follow the reading order: title row 0, customer rows 2 and 3, table rows 5 to 9, note
    // row 11. The two-row "備考" cell becomes merge 8 9 0 0, and the empty 1x2 cell a merge with no
    // cell. Width 0: 200 points is 266.67 pixels, less 5 and divided by 7 gives 37.38 digit
    // widths, times 256 about 9570.
    EXPECT_EQ(readBack(book, dir), expected);

    // header cells bold and ruled, the two-line cell wrapped
    const Worksheet& sheet = *book.sheets().front();
    // Looks the cell's style index up in the workbook's style table; at() throws when the sheet
    // has no cell there.
    const auto styleAt = [&](int row, int column) {
        return book.styles().styles().at(sheet.cells().at({row, column}).style);
    };
    EXPECT_TRUE(styleAt(5, 0).bold);
    EXPECT_TRUE(styleAt(5, 0).bordered);
    EXPECT_EQ(styleAt(5, 0).fill, (Rgb{220, 220, 220}));
    EXPECT_FALSE(styleAt(6, 0).fill.has_value());
    EXPECT_FALSE(styleAt(6, 0).bold);
    EXPECT_TRUE(styleAt(7, 0).wrapText);
    EXPECT_TRUE(styleAt(0, 1).bold);
    // The title's 18.2-point style is read back as 18.
    EXPECT_EQ(styleAt(0, 1).fontSize, 18);
    EXPECT_EQ(styleAt(2, 0).fontSize, 10.5);
    EXPECT_EQ(styleAt(6, 0).fontSize, 10.5);
    EXPECT_FALSE(styleAt(2, 0).bordered);
    EXPECT_TRUE(styleAt(9, 0).bordered); // the lower part of the merged "備考" cell
    EXPECT_EQ(styleAt(5, 0).horizontal, HorizontalAlignment::Center);
    EXPECT_EQ(styleAt(5, 3).horizontal, HorizontalAlignment::Right);
    EXPECT_EQ(styleAt(6, 0).horizontal, HorizontalAlignment::General);
    // Numbers in table cells are centred vertically; text outside the table is not, as checked
    // below.
    EXPECT_TRUE(styleAt(6, 2).verticallyCentered);
    EXPECT_EQ(styleAt(5, 1).rotation, 90);
    // The 315-degree line comes back as -45.
    EXPECT_EQ(styleAt(5, 2).rotation, -45);
    EXPECT_EQ(styleAt(5, 0).rotation, 0);
    EXPECT_EQ(styleAt(7, 2).fontColour, (Rgb{255, 0, 0}));
    EXPECT_FALSE(styleAt(7, 3).fontColour.has_value());
    EXPECT_FALSE(styleAt(2, 0).verticallyCentered);

    // the table's rows as tall as drawn (18 points), the title's row as tall as its font needs,
    // the other rows fitted to their content
    std::map<int, double> tableRows = {{0, 18 * 1.3}};
    for (int row = 5; row <= 9; ++row) {
        tableRows[row] = 18;
    }
    ASSERT_EQ(sheet.rowHeights().size(), tableRows.size());
    for (const auto& [row, height] : tableRows) {
        EXPECT_DOUBLE_EQ(sheet.rowHeights().at(row), height) << row;
    }
}

// Two tables with different columns share one grid: a cell wider than the sheet's columns is
// merged across them, and text left of every table gets a column of its own.
TEST(XlsPageSheetTest, TablesWithDifferentColumnsShareOneGrid) {
    PageBuilder b;
    // Columns 100-200-300 in the first table and 100-150-300 in the second give a shared grid of
    // 100, 150, 200 and 300. The side text at 20 adds a column from 20 to 100.
    const int first = b.table({100, 200, 300}, 100, 1, {{0, 0, 1, 1, u"A"}, {0, 1, 1, 1, u"B"}});
    const int second =
        b.table({100, 150, 300}, 140, 1, {{0, 0, 1, 1, u"C"}, {0, 1, 1, 1, u"D"}}, false);
    const int side = b.block(20, 200, {u"左端"});
    b.order({{Kind::Table, first}, {Kind::Table, second}, {Kind::Block, side}});
    TempDir dir;
    Workbook book;
    addPageSheet(book, b.page());
    // "A" spans grid columns 1 and 2, and "D" spans 2 and 3. Widths are 80, 50, 50 and 100 points:
    // 80 points gives (106.67 - 5) / 7 × 256 ≈ 3718.
    const std::vector<std::string> expected = {
        R"x(sheet "Page 1")x",    R"x(cell 0 1 text "A")x", R"x(cell 0 3 text "B")x",
        R"x(cell 2 1 text "C")x", R"x(cell 2 2 text "D")x", R"x(cell 4 0 text "左端")x",
        R"x(merge 0 0 1 2)x",     R"x(merge 2 2 2 3)x",     R"x(width 0 3718)x",
        R"x(width 1 2255)x",      R"x(width 2 2255)x",      R"x(width 3 4693)x",
    };
    EXPECT_EQ(readBack(book, dir), expected);
}

// Text a little left of the table goes into its first column, not a sliver of its own; text
// well right of it gets a column reaching to the text's end.
TEST(XlsPageSheetTest, TextNearTheTableJoinsItsColumns) {
    PageBuilder b;
    // Left at 90, ten points short of the table's first edge at 100.
    const int near = b.block(90, 40, {u"少し左"});
    const int table = b.table({100, 200, 300}, 100, 1, {{0, 0, 1, 1, u"A"}, {0, 1, 1, 1, u"B"}});
    const int right = b.block(400, 200, {u"右側"});
    b.order({{Kind::Block, near}, {Kind::Table, table}, {Kind::Block, right}});
    Workbook book;
    addPageSheet(book, b.page());
    const Worksheet& sheet = *book.sheets().front();
    std::vector<std::pair<int, int>> positions;
    for (const auto& [position, cell] : sheet.cells()) {
        positions.push_back(position);
    }
    // Near text at row 0 column 0, the table's cells at row 2, and the right text at row 4 in a
    // third column.
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {2, 0}, {2, 1}, {4, 2}};
    EXPECT_EQ(positions, expected);
    ASSERT_EQ(sheet.columnWidths().size(), 3u); // 100, 100, and 300 to 600 points
    // 100 points is 133.33 pixels; less 5 and divided by 7, that gives 18.33.
    EXPECT_NEAR(sheet.columnWidths().at(0), (100 * 96.0 / 72 - 5) / 7, 1e-9);
    EXPECT_NEAR(sheet.columnWidths().at(1), (100 * 96.0 / 72 - 5) / 7, 1e-9);
    EXPECT_NEAR(sheet.columnWidths().at(2), (300 * 96.0 / 72 - 5) / 7, 1e-9);
}

TEST(XlsPageSheetTest, TextWithoutTablesOneLinePerRowInReadingOrder) {
    // Page index 2, so the sheet is named "Page 3".
    PageBuilder b(2);
    const int left = b.block(50, 100, {u"第一段の一行目", u"第一段の二行目"});
    // Full-width digits are stored as the number 120.
    const int right = b.block(320, 100, {u"第二段の一行目", u"１２０"});
    b.order({{Kind::Block, left}, {Kind::Block, right}});
    TempDir dir;
    Workbook book;
    addPageSheet(book, b.page());
    // Without tables, every line takes the next row in column 0 with no empty rows, left block
    // first as the reading order says.
    const std::vector<std::string> expected = {
        R"x(sheet "Page 3")x",
        R"x(cell 0 0 text "第一段の一行目")x",
        R"x(cell 1 0 text "第一段の二行目")x",
        R"x(cell 2 0 text "第二段の一行目")x",
        R"x(cell 3 0 number 120.0 "General")x",
    };
    EXPECT_EQ(readBack(book, dir), expected);
}

TEST(XlsPageSheetTest, PageWithoutTextGivesAnEmptySheet) {
    PageBuilder b(1);
    // Even with styles and a full page size, a page marked as having no text layer gives only the
    // sheet.
    b.page().hasTextLayer = false;
    TempDir dir;
    Workbook book;
    addPageSheet(book, b.page());
    EXPECT_EQ(readBack(book, dir), std::vector<std::string>{R"x(sheet "Page 2")x"});
}

// Flow entries and cells that point outside the page or the table's grid are left out.
TEST(XlsPageSheetTest, BrokenReferencesAreSkipped) {
    PageBuilder b;
    // Two rows and two columns. "too wide" ends past the last column, "above" starts at row -1 and
    // "too tall" ends past the last row.
    const int table = b.table({0, 100, 200}, 50, 2,
                              {{0, 0, 1, 1, u"ok"},
                               {1, 1, 1, 5, u"too wide"},
                               {-1, 0, 1, 1, u"above"},
                               {1, 0, 3, 1, u"too tall"}});
    // Block 7 does not exist, and table index -1 is below the list.
    b.order({{Kind::Block, 7}, {Kind::Table, table}, {Kind::Table, -1}});
    Workbook book;
    addPageSheet(book, b.page());
    const Worksheet& sheet = *book.sheets().front();
    ASSERT_EQ(sheet.cells().size(), 1u);
    EXPECT_EQ(std::get<icu::UnicodeString>(sheet.cells().begin()->second.value),
              icu::UnicodeString(u"ok"));
}

// Pages of random tables (overlapping spans, edges closer than the tolerance, cells outside
// the grid, many columns) and text anywhere: the sheet is always written and xlrd reads it.
TEST(XlsPageSheetTest, RandomPagesAlwaysGiveAReadableWorkbook) {
    // A fixed seed, so every run draws the same 60 pages.
    std::mt19937 random(20261212);
    const auto uniform = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // The empty text is drawn only for cells, because blocks pick from index 1 up.
    const std::u16string texts[] = {u"", u"10", u"120,000", u"△500", u"表", u"二行\n目", u"007"};
    Workbook book;
    for (int index = 0; index < 60; ++index) {
        PageBuilder b(index);
        std::vector<Layout::FlowItem> order;
        for (int t = uniform(0, 3); t > 0; --t) {
            std::vector<double> edges = {static_cast<double>(uniform(0, 100))};
            // From 1 to 300 columns, each 1 to 40 points wide, so edges may lie closer than any
            // tolerance.
            for (int c = uniform(1, 300); c > 0; --c) {
                edges.push_back(edges.back() + uniform(1, 40));
            }
            const int rows = uniform(1, 6);
            std::vector<PageBuilder::CellSpec> cells;
            for (int k = uniform(0, 20); k > 0; --k) {
                const int columns = static_cast<int>(edges.size()) - 1;
                // Rows and columns from -1 to one past the last, with spans from 0 upwards, so
                // many cells fall outside the grid.
                cells.push_back({uniform(-1, rows), uniform(-1, columns), uniform(0, 3),
                                 uniform(0, 4), texts[uniform(0, 6)]});
            }
            // Built with no rows and no cells; its box keeps zero height while rowEdges are
            // rebuilt below.
            order.push_back({Kind::Table, b.table(edges, uniform(0, 800), 0, {}, uniform(0, 1))});
            // cells set after the table so they may lie outside its grid
            auto& table = b.page().tables.back();
            table.rowEdges.clear();
            for (int r = 0; r <= rows; ++r) {
                table.rowEdges.push_back(table.box.top + 18.0 * r);
            }
            for (const auto& spec : cells) {
                Layout::TableCell cell;
                cell.row = spec.row;
                cell.column = spec.column;
                cell.rowSpan = spec.rowSpan;
                cell.columnSpan = spec.columnSpan;
                if (!spec.text.empty()) {
                    Layout::Paragraph paragraph;
                    paragraph.lines.resize(1);
                    // The run has an empty box and a style from -1 to 3.
                    paragraph.lines[0].runs.push_back({spec.text, {}, uniform(-1, 3)});
                    cell.paragraphs.push_back(paragraph);
                }
                table.cells.push_back(cell);
            }
        }
        for (int k = uniform(0, 4); k > 0; --k) {
            order.push_back({Kind::Block, b.block(uniform(-50, 700), uniform(0, 800),
                                                  {texts[uniform(1, 6)], texts[uniform(1, 6)]})});
        }
        // Half the pages have no reading order at all.
        if (uniform(0, 1) == 1) {
            b.order(order);
        }
        EXPECT_NO_THROW(addPageSheet(book, b.page())) << "page " << index;
    }
    TempDir dir;
    const std::vector<std::string> lines = readBack(book, dir);
    // Each of the 60 pages gives exactly one sheet, and xlrd reads them all.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("sheet ", 0) == 0; }),
              60);
}

// More lines than a sheet has rows go on in a further sheet; a table that would not fit in
// what is left of a sheet starts the next one whole; only a table taller than a sheet loses rows.
TEST(XlsPageSheetTest, LongPagesGoOnInFurtherSheets) {
    PageBuilder b;
    // kMaxRows + 3 lines: the first sheet fills with kMaxRows of them, and three go on.
    const int lines = b.block(50, 50, std::vector<std::u16string>(kMaxRows + 3, u"x"));
    const int table = b.table({50, 100}, 100, 5, {{0, 0, 1, 1, u"first"}, {4, 0, 1, 1, u"last"}});
    // kMaxRows + 2 rows cannot fit even on an empty sheet, so its last two rows, holding "lost",
    // are dropped.
    const int tall = b.table({50, 100}, 200, kMaxRows + 2, {{kMaxRows + 1, 0, 1, 1, u"lost"}});
    b.order({{Kind::Block, lines}, {Kind::Table, table}, {Kind::Table, tall}});
    Workbook book;
    const PageSheetResult result = addPageSheet(book, b.page());
    // Sheets are the first, the continuation with the three lines and the short table, and one for
    // the tall table.
    EXPECT_EQ(result.sheets, 3);
    EXPECT_EQ(result.linesLeftOut, 2);
    ASSERT_EQ(book.sheets().size(), 3u);
    const Worksheet& first = *book.sheets()[0];
    const Worksheet& second = *book.sheets()[1];
    EXPECT_EQ(first.name(), icu::UnicodeString(u"Page 1"));
    EXPECT_EQ(second.name(), icu::UnicodeString(u"Page 1 (2)"));
    EXPECT_EQ(first.cells().size(), static_cast<std::size_t>(kMaxRows));
    // the three further lines, then the table right after them
    std::vector<std::pair<int, int>> positions;
    for (const auto& [position, cell] : second.cells()) {
        positions.push_back(position);
    }
    // Lines at rows 0 to 2, then the five-row table at rows 3 to 7, so "first" is at row 3 and
    // "last" at row 7.
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {7, 0}};
    EXPECT_EQ(positions, expected);
    EXPECT_EQ(std::get<icu::UnicodeString>(second.cells().at({3, 0}).value),
              icu::UnicodeString(u"first"));
    EXPECT_TRUE(book.sheets()[2]->cells().empty());
}

} // namespace
