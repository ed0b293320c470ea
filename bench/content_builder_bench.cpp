// A million moveTo/lineTo pairs and one stroke written into a page: Inkwright26 against
// libharu (uncompressed). "Build" measures writing the operators into the page; "Save" adds
// binding the content to the page and writing the whole PDF to /dev/null. The counters give
// the content size and the peak heap bytes held during one run (peak_ratio = peak / content).
#include "HeapMeter.h"

#include "inkwright26/inkwright26.h"

#include <benchmark/benchmark.h>
#include <hpdf.h>

#include <fstream>
#include <stdexcept>

using namespace Keelson;

namespace {

// PAIRS also scales the items counter in report, so the reported rate is in moveTo/lineTo pairs
// per second.
constexpr int PAIRS = 1000000;
constexpr float WIDTH = 595.28f;
constexpr float HEIGHT = 841.89f;

// A zigzag of many short segments over the page, with two-decimal coordinates.
float xOf(int i) {
    // i % 5000 keeps x between 10.25 and 4999 * 0.11 + 10.25 = 560.14, and the +3.5 line end
    // reaches 563.64, inside WIDTH.
    return static_cast<float>(i % 5000) * 0.11f + 10.25f;
}
float yOf(int i) {
    // (i * 7) % 7800 keeps y between 20.5 and 779.9 + 20.5 = 800.4, and the +1.25 end reaches
    // 801.65, inside HEIGHT; i * 7 stays below 7,000,000, far from int overflow.
    return static_cast<float>((i * 7) % 7800) * 0.1f + 20.5f;
}

void report(benchmark::State& state, std::size_t contentBytes, std::size_t peak) {
    state.counters["content_bytes"] = static_cast<double>(contentBytes);
    state.counters["peak_bytes"] = static_cast<double>(peak);
    // The libharu runs pass 0 because their content size is not read, so they report no peak_ratio
    // instead of dividing by zero.
    if (contentBytes > 0)
        state.counters["peak_ratio"] =
            static_cast<double>(peak) / static_cast<double>(contentBytes);
    state.SetItemsProcessed(state.iterations() * PAIRS);
}

void runInkwright26(benchmark::State& state, bool save) {
    std::size_t contentBytes = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        // The bytes held before the document exists are the baseline; subtracting them from the
        // peak leaves only what this iteration added.
        const std::size_t before = heapmeter::liveBytes();
        // Without this reset the peak would still hold the highest point of an earlier iteration
        // or benchmark.
        heapmeter::resetPeak();
        PDFDocument document;
        PDFPage* page = document.createPage(Rectangle(0, 0, WIDTH, HEIGHT));
        PDFContents contents(&document, 1, page->getRectangle());
        for (int i = 0; i < PAIRS; ++i) {
            contents.moveTo(xOf(i), yOf(i));
            contents.lineTo(xOf(i) + 3.5f, yOf(i) + 1.25f);
        }
        contents.stroke();
        contentBytes = static_cast<std::size_t>(contents.size());
        if (save) {
            contents.outputContents();
            // Writing to /dev/null keeps disk speed out of the Save timing.
            std::ofstream out("/dev/null", std::ios::binary);
            document.save(out);
        }
        // The peak is read while the document is still alive; its destruction at the end of the
        // loop body can only lower the live total, not the peak.
        peak = heapmeter::peakBytes() - before;
    }
    report(state, contentBytes, peak);
}

// Turns any libharu error into an exception, so a failing call ends the benchmark instead of
// leaving a half-built page to be timed.
void failOnError(HPDF_STATUS error, HPDF_STATUS detail, void*) {
    throw std::runtime_error("libharu error " + std::to_string(error) + "/" +
                             std::to_string(detail));
}

void* harAllocate(HPDF_UINT size) {
    return heapmeter::allocate(size);
}

void harRelease(void* block) {
    heapmeter::release(block);
}

void runLibharu(benchmark::State& state, bool save) {
    std::size_t peak = 0;
    for (auto _ : state) {
        const std::size_t before = heapmeter::liveBytes();
        heapmeter::resetPeak();
        // Passing the hooks makes libharu's own allocations go through heapmeter, so its blocks
        // are counted like the operator new blocks of the other run.
        HPDF_Doc pdf = HPDF_NewEx(failOnError, harAllocate, harRelease, 0, nullptr);
        if (!pdf)
            throw std::runtime_error("HPDF_NewEx failed");
        HPDF_Page page = HPDF_AddPage(pdf);
        HPDF_Page_SetWidth(page, WIDTH);
        HPDF_Page_SetHeight(page, HEIGHT);
        for (int i = 0; i < PAIRS; ++i) {
            HPDF_Page_MoveTo(page, xOf(i), yOf(i));
            HPDF_Page_LineTo(page, xOf(i) + 3.5f, yOf(i) + 1.25f);
        }
        HPDF_Page_Stroke(page);
        if (save)
            HPDF_SaveToFile(pdf, "/dev/null");
        // The peak is taken before HPDF_Free so the figure covers only building and saving.
        peak = heapmeter::peakBytes() - before;
        HPDF_Free(pdf);
    }
    report(state, 0, peak);
}

void BM_Inkwright26Build(benchmark::State& state) {
    runInkwright26(state, false);
}
void BM_LibharuBuild(benchmark::State& state) {
    runLibharu(state, false);
}
void BM_Inkwright26BuildAndSave(benchmark::State& state) {
    runInkwright26(state, true);
}
void BM_LibharuBuildAndSave(benchmark::State& state) {
    runLibharu(state, true);
}

} // namespace

// Milliseconds, because each iteration writes all PAIRS pairs.
BENCHMARK(BM_Inkwright26Build)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibharuBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inkwright26BuildAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibharuBuildAndSave)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
