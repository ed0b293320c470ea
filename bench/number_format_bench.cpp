// The content number format (ByteBuffer::formatNumber, precision 5) against std::to_chars in
// fixed notation with 5 decimals and against snprintf("%1.*f"), both with the same trimming of
// trailing zeros and point. All three run over the same float coordinates.
#include "inkwright26/ByteBuffer.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <random>
#include <vector>

using Keelson::ByteBuffer;

namespace {

// Page coordinates as a caller passes them: floats with a few decimals, widened to double.
const std::vector<double>& coordinates() {
    static const std::vector<double> values = [] {
        std::mt19937 engine(42);
        std::uniform_real_distribution<float> coordinate(-1000.0f, 1000.0f);
        std::vector<double> v(4096);
        for (auto& value : v)
            value = static_cast<double>(coordinate(engine));
        return v;
    }();
    return values;
}

// Halfway cases ((n + 0.5) / 10^5), which the fast path hands to the exact path.
const std::vector<double>& halfwayValues() {
    static const std::vector<double> values = [] {
        std::mt19937 engine(7);
        std::uniform_int_distribution<int> units(0, 100000000);
        std::vector<double> v(4096);
        for (auto& value : v)
            value = (units(engine) + 0.5) / 100000.0;
        return v;
    }();
    return values;
}

char* trimmed(char* begin, char* end) {
    while (end > begin && end[-1] == '0')
        --end;
    if (end > begin && end[-1] == '.')
        --end;
    return end;
}

void runFormat(benchmark::State& state, const std::vector<double>& values) {
    char text[ByteBuffer::MAX_NUMBER_LENGTH];
    for (auto _ : state) {
        for (double v : values) {
            benchmark::DoNotOptimize(ByteBuffer::formatNumber(v, 5, text));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

void BM_Inkwright26Format(benchmark::State& state) {
    runFormat(state, coordinates());
}

void BM_Inkwright26FormatHalfwayCases(benchmark::State& state) {
    runFormat(state, halfwayValues());
}

void BM_ToCharsFixed5Trimmed(benchmark::State& state) {
    char text[400];
    for (auto _ : state) {
        for (double v : coordinates()) {
            auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 5);
            benchmark::DoNotOptimize(trimmed(text, result.ptr));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(coordinates().size()));
}

void BM_SnprintfTrimmed(benchmark::State& state) {
    char text[400];
    for (auto _ : state) {
        for (double v : coordinates()) {
            const int length = std::snprintf(text, sizeof text, "%1.*f", 5, v);
            benchmark::DoNotOptimize(trimmed(text, text + length));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(coordinates().size()));
}

// The whole append: blank, number text, into the buffer's storage.
void BM_Inkwright26AppendFloat(benchmark::State& state) {
    for (auto _ : state) {
        ByteBuffer buffer;
        for (double v : coordinates())
            buffer.append(static_cast<float>(v));
        benchmark::DoNotOptimize(buffer.size());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(coordinates().size()));
}

} // namespace

BENCHMARK(BM_Inkwright26Format);
BENCHMARK(BM_Inkwright26FormatHalfwayCases);
BENCHMARK(BM_ToCharsFixed5Trimmed);
BENCHMARK(BM_SnprintfTrimmed);
BENCHMARK(BM_Inkwright26AppendFloat);

BENCHMARK_MAIN();
