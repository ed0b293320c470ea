// Pages per second of turning analysed pages into an Excel 97-2003 workbook (worksheet per page,
// the file's bytes at the end), and texts per second of the number recognition.
#include "number_recogniser.h"
#include "page_sheet.h"
#include "workbook.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kRows = 40;
constexpr int kColumns = 8;

// Picks one of ten texts by (row * kColumns + column) % 10. Row 1, column 2 gives 10 % 10 = 0, the
// first text.
std::u16string cellText(int row, int column) {
    static const std::u16string texts[] = {u"品名の例",   u"10",    u"120,000", u"¥1,200",
                                           u"△500",       u"12.5%", u"(500)",   u"1,234.5",
                                           u"2026-04-12", u"備考欄"};
    return texts[(row * kColumns + column) % 10];
}

Layout::TextLine lineOf(const std::u16string& text, double left, double top) {
    Layout::TextLine line;
    // The box is 5 wide per UTF-16 unit and 10 high: a four-unit text starting at 40 spans 40..60.
    line.box = {left, top, left + 5.0 * static_cast<double>(text.size()), top + 10};
    line.runs.push_back({text, line.box, 0});
    return line;
}

// A page with a heading block and a ruled table of kRows x kColumns cells.
Layout::PageLayout tablePage(int index) {
    Layout::PageLayout page;
    page.index = index;
    page.width = 595;
    page.height = 842;
    page.hasTextLayer = true;
    page.styles.resize(1);
    Layout::TextBlock heading;
    heading.box = {40, 30, 300, 42};
    // The heading ends with the digit index % 10, so page 12 gets '2'.
    heading.paragraphs.push_back(
        {{lineOf(u"月次報告 " + std::u16string(1, u'0' + index % 10), 40, 30)}, heading.box});
    page.blocks.push_back(heading);
    Layout::Table table;
    // kColumns + 1 edges, 64 apart: 40, 104, ... 552.
    for (int c = 0; c <= kColumns; ++c) {
        table.columnEdges.push_back(40 + 64.0 * c);
    }
    // kRows + 1 edges, 18 apart, from 60 to 780.
    for (int r = 0; r <= kRows; ++r) {
        table.rowEdges.push_back(60 + 18.0 * r);
    }
    table.box = {40, 60, 40 + 64.0 * kColumns, 60 + 18.0 * kRows};
    table.ruled = true;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            Layout::TableCell cell;
            cell.row = r;
            cell.column = c;
            // Each cell spans its own pair of neighbouring edges, and its text starts 2 right of
            // and 4 below the cell's top-left corner.
            cell.box = {table.columnEdges[c], table.rowEdges[r], table.columnEdges[c + 1],
                        table.rowEdges[r + 1]};
            Layout::Paragraph paragraph;
            paragraph.lines.push_back(lineOf(cellText(r, c), cell.box.left + 2, cell.box.top + 4));
            cell.paragraphs.push_back(paragraph);
            cell.borders = {true, true, true, true, 0.5, {}};
            table.cells.push_back(cell);
        }
    }
    page.tables.push_back(table);
    // Heading block 0 comes first in the flow, then table 0.
    page.readingOrder = {{Layout::FlowItem::Kind::Block, 0}, {Layout::FlowItem::Kind::Table, 0}};
    return page;
}

void BM_WorkbookOfTablePages(benchmark::State& state) {
    std::vector<Layout::PageLayout> pages;
    // Pages are built before timing, so only sheet building and serialising are measured.
    for (int i = 0; i < state.range(0); ++i) {
        pages.push_back(tablePage(i));
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A fresh workbook on every pass: one sheet per page, then the whole file's bytes.
        Converter::Xls::Workbook book;
        for (const Layout::PageLayout& page : pages) {
            Converter::Xls::addPageSheet(book, page);
        }
        const std::string file = book.fileBytes();
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    // Items are pages, so the items rate reads as pages per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WorkbookOfTablePages)->Arg(1)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_NumberRecognition(benchmark::State& state) {
    std::vector<icu::UnicodeString> texts;
    // With row 0, (0 * kColumns + i) % 10 = i, so each of the ten texts is used once.
    for (int i = 0; i < 10; ++i) {
        const std::u16string text = cellText(0, i);
        texts.emplace_back(text.data(), static_cast<int32_t>(text.size()));
    }
    for (auto _ : state) {
        for (const icu::UnicodeString& text : texts) {
            benchmark::DoNotOptimize(Converter::Xls::recogniseNumber(text));
        }
    }
    // Ten recognitions per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}
BENCHMARK(BM_NumberRecognition);

} // namespace

BENCHMARK_MAIN();
