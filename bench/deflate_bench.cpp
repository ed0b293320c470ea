// Flate compression of PDF stream data: libdeflate (what keelson uses) against zlib, at the
// levels 1 (fast) to 9, on a page's content stream (100,000 lines and curves)
// and on a TrueType font program. Reports bytes per second and the compressed size.
//
//   deflate_bench
#include "inkwright26/PDFContents.h"
#include "keelson/PDFDocument.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Builds the page's content stream in memory and returns its bytes. Each of the 100,000 passes
// adds one moveTo and one curveTo. A stroke is issued at i = 999, 1999, … 99999, so every 1,000
// curves are painted and the last path is closed too.
std::string contentStream() {
    Keelson::PDFDocument document;
    const Keelson::Rectangle page(0, 0, 595, 842);
    document.createPage(page);
    Keelson::PDFContents c(&document, 1, page);
    for (int i = 0; i < 100000; ++i) {
        // The modulo walks keep start points inside the 595 by 842 page: x runs from 20 to 20 +
        // 5549 / 10 = 574.9, and y from 20 to 819.9.
        c.moveTo(static_cast<float>(20 + (i * 37 % 5550) / 10.0),
                 static_cast<float>(20 + (i * 91 % 8000) / 10.0));
        c.curveTo(static_cast<float>(i % 500), static_cast<float>(i % 700),
                  static_cast<float>((i * 3) % 500), static_cast<float>((i * 5) % 700),
                  static_cast<float>((i * 7) % 500), static_cast<float>((i * 11) % 700));
        if (i % 1000 == 999)
            c.stroke();
    }
    return c.getInternalBuffer().toString();
}

std::string fontProgram() {
    // If the file cannot be opened, the stream yields nothing and the benchmarks compress an empty
    // string.
    std::ifstream in("/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The function-local statics build each input once, on first use, and share it with every later
// run. Any value of which other than 0 selects the font program.
const std::string& input(int which) {
    static const std::string content = contentStream();
    static const std::string font = fontProgram();
    return which == 0 ? content : font;
}

void BM_libdeflate(benchmark::State& state) {
    const std::string& data = input(static_cast<int>(state.range(0)));
    const int level = static_cast<int>(state.range(1));
    // The compressor is allocated once per run, reused by every iteration and freed only after the
    // timed loop, so allocation is not timed.
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(level);
    // The buffer is sized to the zlib-format bound, so one call always fits. size keeps the last
    // call's result for the "output" counter.
    std::string out(libdeflate_zlib_compress_bound(compressor, data.size()), '\0');
    std::size_t size = 0;
    for (auto _ : state) {
        size =
            libdeflate_zlib_compress(compressor, data.data(), data.size(), out.data(), out.size());
        benchmark::DoNotOptimize(size);
    }
    libdeflate_free_compressor(compressor);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    state.counters["input"] = static_cast<double>(data.size());
    state.counters["output"] = static_cast<double>(size);
}

void BM_zlib(benchmark::State& state) {
    const std::string& data = input(static_cast<int>(state.range(0)));
    const int level = static_cast<int>(state.range(1));
    std::string out(compressBound(static_cast<uLong>(data.size())), '\0');
    uLongf size = 0;
    for (auto _ : state) {
        // compress2 reads size as the buffer's capacity and overwrites it with the compressed
        // length, so it is reset before every call.
        size = static_cast<uLongf>(out.size());
        compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  level);
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    state.counters["input"] = static_cast<double>(data.size());
    state.counters["output"] = static_cast<double>(size);
}

// Arguments: input (0 content stream, 1 font program), level.
BENCHMARK(BM_libdeflate)->ArgsProduct({{0, 1}, {1, 6, 7, 8, 9}})->Unit(benchmark::kMillisecond);
// zlib runs only levels 1, 6 and 9, while libdeflate also runs 7 and 8. Both cover both inputs.
BENCHMARK(BM_zlib)->ArgsProduct({{0, 1}, {1, 6, 9}})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
