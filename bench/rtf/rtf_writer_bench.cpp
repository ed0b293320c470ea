// Writing one analysed page, as the converters do for every page: the RTF writer (Word,
// Ichitaro) in standard and layout-priority conversion against the text writer.
#include "document_writer.h"
#include "layout_page_fixture.h"

#include <benchmark/benchmark.h>

#include <functional>

using namespace Converter;

namespace {

// A busy A4 page: a heading, two columns of 30 mixed Latin and Japanese lines each, a ruled
// 6 x 4 table and 20 rules.
Layout::PageLayout busyPage() {
    LayoutPageFixture fixture;
    fixture.addBand(40, 60, {{50, 545}});
    fixture.addBand(80, 500, {{50, 290}, {305, 545}});
    fixture.addBand(520, 640, {{50, 545}});
    fixture.addBlock({{LayoutPageFixture::line(u"四半期報告 Quarterly report", 50, 40)}});
    for (int column = 0; column < 2; ++column) {
        std::vector<std::vector<Layout::TextLine>> paragraphs(3);
        for (int line = 0; line < 30; ++line) {
            // line / 10 groups the 30 lines into three paragraphs of ten. The second column starts
            // at 50 + 255 = 305, and lines sit 14 apart, from 80 to 486.
            paragraphs[static_cast<std::size_t>(line / 10)].push_back(
                LayoutPageFixture::line(u"売上高は前年比 12.5% 増の 1,234 百万円 sales grew",
                                        50.0 + 255 * column, 80.0 + 14 * line));
        }
        fixture.addBlock(paragraphs, 1, column);
    }
    std::vector<LayoutPageFixture::CellText> cells;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 4; ++column) {
            // 24 cells in all; row 0 holds the heading text and every other row the number.
            cells.push_back({row, column, 1, 1, row == 0 ? u"品名" : u"120,000"});
        }
    }
    // Five column edges and seven row edges give the 4 x 6 grid that the cells above fill.
    fixture.addTable({50, 200, 300, 420, 545}, {520, 540, 560, 580, 600, 620, 640}, cells, true, 2,
                     0);
    for (int i = 0; i < 20; ++i) {
        // 20 rules from y = 660 to y = 812, 8 apart.
        const double y = 660.0 + 8 * i;
        fixture.page().lineArt.push_back({Layout::ShapeKind::Line,
                                          {{50, y}, {545, y}},
                                          false,
                                          Layout::Color{0, 0, 128},
                                          std::nullopt,
                                          0.5,
                                          {50, y, 545, y}});
    }
    return fixture.page();
}

void writePages(benchmark::State& state,
                const std::function<std::unique_ptr<DocumentWriter>()>& make) {
    const Layout::PageLayout page = busyPage();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A new writer on every pass, so begin, page and end produce one complete document per
        // page.
        const std::unique_ptr<DocumentWriter> writer = make();
        std::string out = writer->begin();
        out += writer->page(page);
        out += writer->end();
        // bytes keeps the last iteration's output size.
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    // A rate counter: iterations divided by elapsed time.
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes/page"] = static_cast<double>(bytes);
}

void BM_RtfStandard(benchmark::State& state) {
    writePages(state, [] { return makeRtfWriter(ConverterOptions{}); });
}

void BM_RtfLayoutPriority(benchmark::State& state) {
    ConverterOptions options;
    options.layoutPriority = true;
    writePages(state, [options] { return makeRtfWriter(options); });
}

void BM_TextWriter(benchmark::State& state) {
    // The callback discards whatever the text writer passes to it.
    writePages(state, [] { return makeTextWriter(ConverterOptions{}, [](const std::string&) {}); });
}

BENCHMARK(BM_RtfStandard);
BENCHMARK(BM_RtfLayoutPriority);
BENCHMARK(BM_TextWriter);

} // namespace

BENCHMARK_MAIN();
