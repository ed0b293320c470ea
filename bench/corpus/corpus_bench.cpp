// Pages per second of our converter programs against pdftotext (and LibreOffice's PDF import)
// on the ground-truth corpus, each run as a real process; the converters with a private hive.
//
//   corpus_bench [--benchmark_filter=...]
//
// The rate counter "pages/s" is wall-clock pages per second over the whole corpus.

#include "contestants.h"

#include <corpus.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>

#ifndef DROPVERTER_CONVERTER_FOLDER
#error "DROPVERTER_CONVERTER_FOLDER must name the build-tree installation folder"
#endif
#ifndef TEXTORRA_CORPUS_SCRIPTS
#error "TEXTORRA_CORPUS_SCRIPTS must name the folder of xls_cells.py and lo_frames.py"
#endif

namespace {

using CorpusBench::Contestant;

// Set up in main before any benchmark runs; every benchmark reads the same runner, corpus and page
// total.
std::unique_ptr<CorpusBench::ContestantRunner> g_runner;
std::vector<Corpus::CorpusFile> g_corpus;
int g_pages = 0;

void convertCorpus(benchmark::State& state, Contestant contestant) {
    // Each iteration converts the whole corpus once, so one iteration is one full pass.
    for (auto _ : state) {
        for (const Corpus::CorpusFile& file : g_corpus) {
            const CorpusBench::ContestantRun run = g_runner->run(contestant, file.pdfPath);
            if (!run.ok) {
                // The first failing file ends this benchmark with its error; no rate counter is
                // set for it.
                state.SkipWithError(run.error.c_str());
                return;
            }
        }
    }
    // kIsRate divides by the measured time, wall-clock because of UseRealTime: 40 pages over 3
    // passes in 6 s gives 120 / 6 = 20 pages/s.
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(g_pages) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

std::string makeWorkFolder() {
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp != nullptr ? temp : "/tmp") + "/corpus-bench-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, so on success pattern already names the new folder.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a work folder under " + pattern);
    }
    return pattern;
}

} // namespace

// MinTime(2) repeats whole passes until at least two seconds have run; the LibreOffice import is
// held to a single pass.
BENCHMARK_CAPTURE(convertCorpus, Outtxt, Contestant::OurText)->UseRealTime()->MinTime(2);
BENCHMARK_CAPTURE(convertCorpus, Outxls, Contestant::OurWorkbook)->UseRealTime()->MinTime(2);
BENCHMARK_CAPTURE(convertCorpus, Outdoc, Contestant::OurWord)->UseRealTime()->MinTime(2);
BENCHMARK_CAPTURE(convertCorpus, pdftotext_layout, Contestant::PdftotextLayout)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK_CAPTURE(convertCorpus, libreoffice_import, Contestant::LibreOfficeImport)
    ->UseRealTime()
    ->Iterations(1);

int main(int argc, char** argv) {
    std::string work;
    try {
        // The corpus and runner are set up before benchmark::Initialize; any failure here exits
        // with 1 before a benchmark runs.
        work = makeWorkFolder();
        std::filesystem::create_directories(work + "/corpus");
        g_corpus = Corpus::writeCorpus(work + "/corpus");
        for (const Corpus::CorpusFile& file : g_corpus) {
            g_pages += static_cast<int>(file.truth.pages.size());
        }
        // Constructed once on the main thread before the benchmarks start, as its process-wide
        // hive setting requires.
        g_runner = std::make_unique<CorpusBench::ContestantRunner>(CorpusBench::ContestantSettings{
            work, DROPVERTER_CONVERTER_FOLDER, TEXTORRA_CORPUS_SCRIPTS});
        std::cerr << "corpus: " << g_corpus.size() << " files, " << g_pages << " pages in " << work
                  << "\n";
    } catch (const std::exception& error) {
        std::cerr << "corpus_bench: " << error.what() << '\n';
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The runner is destroyed before its work folder is removed.
    g_runner.reset();
    std::filesystem::remove_all(work);
    return 0;
}
