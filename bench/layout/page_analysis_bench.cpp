// Pages per second of the page analysis and of poppler's TextOutputDev (what pdftotext runs),
// in reading order and in its -layout mode, over the same documents: pages of a two-column
// article with a ruled table and some line art, in Latin and Japanese text; and dense pages of
// an unruled table of numbers.
#include "drawn_pdf.h"
#include "pdf_document.h"

#include <GlobalParams.h>
#include <PDFDoc.h>
#include <TextOutputDev.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Pages per document. pagesPerSecond multiplies iterations by this, because each iteration
// processes every page.
constexpr int kPages = 20;

DrawnPdf::Page articlePage(int number) {
    using DrawnPdf::japanese, DrawnPdf::latin, DrawnPdf::line;
    DrawnPdf::Page page;
    // A 16-point title, then 40 rows with Latin at x = 40 and Japanese at x = 310, both 9 point.
    // The rows run from y = 740 down to 740 - 12 * 39 = 272.
    page.content = latin(72, 780, 16, "Report page " + std::to_string(number));
    for (int k = 0; k < 40; ++k) {
        const double y = 740 - 12 * k;
        page.content += latin(40, y, 9,
                              "Left column sentence " + std::to_string(k) +
                                  " with several words of running text.");
        page.content += japanese(310, y, 9, u"右の段の文章です。縦横の読み順を確かめます。");
    }
    // Nine horizontal rules from y = 240 down to 80, 20 apart, and five verticals spanning the
    // same height form a grid of 8 rows by 4 columns.
    for (int row = 0; row <= 8; ++row) {
        page.content += line(40, 240 - 20 * row, 560, 240 - 20 * row);
    }
    for (double x : {40.0, 200.0, 320.0, 440.0, 560.0}) {
        page.content += line(x, 240, x, 80);
    }
    for (int row = 0; row < 8; ++row) {
        const double y = 226 - 20 * row;
        // Each row's text sits 14 points below its upper rule. Row 0 is at 226, between the rules
        // at 240 and 220.
        page.content += japanese(45, y, 9, u"品名") + latin(205, y, 9, std::to_string(row * 7)) +
                        latin(325, y, 9, "1,200") + latin(445, y, 9, "120,000");
    }
    // The diagonal line is drawn in red (RG), then the stroke colour is set back to black (G).
    page.content += "1 0 0 RG\n" + line(40, 60, 560, 30, 2) + "0 G\n";
    return page;
}

// A dense page: an unruled table of 120 rows of 12 numbers in small print.
DrawnPdf::Page numbersPage(int number) {
    DrawnPdf::Page page;
    for (int row = 0; row < 120; ++row) {
        for (int column = 0; column < 12; ++column) {
            // Twelve columns 48 points apart (x = 20 to 548) and rows 6.3 points apart, from 780
            // down to 780 - 6.3 * 119 = 30.3. Every value is below 1,000,000.
            page.content += DrawnPdf::latin(
                20 + 48 * column, 780 - 6.3 * row, 5,
                std::to_string((number * 7919 + row * 104729 + column * 1299709) % 1000000));
        }
    }
    return page;
}

std::string writeDocument(const std::string& name, DrawnPdf::Page (*page)(int)) {
    std::vector<DrawnPdf::Page> pages;
    for (int k = 1; k <= kPages; ++k) {
        pages.push_back(page(k));
    }
    // Written to the temporary directory under a fixed name. The file is left there after the run.
    const std::string file = (std::filesystem::temp_directory_path() / name).string();
    std::ofstream(file, std::ios::binary) << DrawnPdf::makePdf(pages);
    return file;
}

// Argument 0: the article pages; 1: the dense pages.
std::string documentPath(std::int64_t which) {
    // Each document is written on its first request and reused by every later benchmark run.
    static const std::string article = writeDocument("page_analysis_article.pdf", &articlePage);
    static const std::string dense = writeDocument("page_analysis_numbers.pdf", &numbersPage);
    return which == 0 ? article : dense;
}

void pagesPerSecond(benchmark::State& state) {
    // kIsRate divides the count by elapsed time, giving pages per second.
    state.counters["pages/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPages,
                                                   benchmark::Counter::kIsRate);
}

void BM_PageAnalysis(benchmark::State& state) {
    state.SetLabel(state.range(0) == 0 ? "article" : "dense numbers");
    Layout::PdfDocument::OpenError error = Layout::PdfDocument::OpenError::None;
    const auto document = Layout::PdfDocument::open(documentPath(state.range(0)), "", error);
    for (auto _ : state) {
        for (int page = 0; page < document->pageCount(); ++page) {
            // Every page is analysed in each iteration, matching the kPages factor.
            benchmark::DoNotOptimize(document->analysePage(page, false));
        }
    }
    pagesPerSecond(state);
}
BENCHMARK(BM_PageAnalysis)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void discardText(void*, const char*, int) {}

void BM_PopplerTextOutput(benchmark::State& state) {
    const bool physicalLayout = state.range(1) != 0;
    state.SetLabel(std::string(state.range(0) == 0 ? "article, " : "dense numbers, ") +
                   (physicalLayout ? "pdftotext -layout" : "pdftotext"));
    // poppler's global parameters are created once and reused by later runs.
    if (!globalParams) {
        globalParams = std::make_unique<GlobalParams>();
    }
    PDFDoc document(std::make_unique<GooString>(documentPath(state.range(0))));
    for (auto _ : state) {
        // A new device each iteration, so no text state carries over. discardText drops the
        // extracted text, so only extraction is timed.
        TextOutputDev device(&discardText, nullptr, physicalLayout, 0, false);
        for (int page = 1; page <= document.getNumPages(); ++page) {
            // Pages are numbered from 1 here. Each is rendered at 72 dpi horizontally and
            // vertically, with no rotation.
            document.displayPage(&device, page, 72, 72, 0, true, false, false);
        }
    }
    pagesPerSecond(state);
}
// Both documents, each in reading order (0) and in -layout mode (1).
BENCHMARK(BM_PopplerTextOutput)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
