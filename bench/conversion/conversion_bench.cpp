// The front end's own cost per file: the real window on the headless backend, real PDF files,
// the real toolkit and settings store, and a converter that ends at once. Per-file overhead is
// the time from one converter's start to the next one's (planning was done at the drop; the
// cycle holds the wait for the ended child, the outcome line, the next file's lines, the
// toolkit's password query, the store update and the launch). Stop latency is the time from
// the stop request to the moment the run has ended with the converter killed.

#include "app/DropverterApp.h"
#include "framework/headless/HeadlessBackend.h"
#include "mainwindow/DropverterDlg.h"
#include "resources/Resources.h"

#include "TempDir.h"
#include "pdf_builder.h"

#include <platform/registry.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A private installation with the instant converter, hives and folders of its own.
class BenchInstallation {
public:
    BenchInstallation() {
        ::setenv("DROPVERTER_USER_HIVE", m_dir.file("user.hive").c_str(), 1);
        ::setenv("DROPVERTER_MACHINE_HIVE", m_dir.file("machine.hive").c_str(), 1);
        ::setenv("BENCH_CONVERTER_LOG", log().c_str(), 1);
        const std::string install = m_dir.file("install");
        ::mkdir(install.c_str(), 0700);
        for (const char* name : {"Outdoc.exe", "Outjtd.exe", "Outxls.exe", "Outtxt.exe"})
            ::symlink(INSTANT_CONVERTER_PATH, (install + "/" + name).c_str());
        Platform::RegKey root;
        Platform::regOpenKey(Platform::HiveRoot::LocalMachine, "", Platform::RegAccess::ReadWrite,
                             root);
        Platform::RegKey appId;
        Platform::regCreateKey(root, "Software\\Tessaline\\TextorraDD\\3.0\\AppID", appId);
        Platform::regSetValue(appId, "AppPath", Platform::RegSz,
                              reinterpret_cast<const std::uint8_t*>(install.c_str()),
                              static_cast<std::uint32_t>(install.size() + 1));
        m_backend.setDocumentsFolder(m_dir.path());
    }

    std::string log() const { return m_dir.file("starts.log"); }
    std::string file(const std::string& name) const { return m_dir.file(name); }
    fw::headless::HeadlessBackend& backend() { return m_backend; }

    std::vector<std::string> MakePdfs(int count) const {
        const std::string pdf = TestFixtures::makeTextPdf({{"A small page"}});
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i) {
            paths.push_back(m_dir.file("file" + std::to_string(i) + ".pdf"));
            TestSupport::writeFile(paths.back(), pdf);
        }
        return paths;
    }

    std::vector<long long> ConverterStarts() const {
        std::vector<long long> starts;
        std::ifstream in(log());
        long long when = 0;
        long long pid = 0;
        while (in >> when >> pid)
            starts.push_back(when);
        return starts;
    }

private:
    TestSupport::TempDir m_dir;
    fw::headless::HeadlessBackend m_backend;
};

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

void BM_RunOverheadPerFile(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    BenchInstallation installation;
    fw::BackendScope scope(installation.backend());
    const std::vector<std::string> paths = installation.MakePdfs(files);
    std::vector<double> cycles;
    double runSeconds = 0;
    for (auto _ : state) {
        ::unlink(installation.log().c_str());
        CDropverterApp app;
        CDropverterDlg window(app);
        installation.backend().answerNextDialog([&](fw::CDialog& d) {
            d.UserSelect(res::IDC_FORMAT_LIST, 3);
            d.UserSetCheck(res::IDC_ASK_SAME_NAME, false);
            const auto start = Clock::now();
            d.UserDropFiles(paths);
            fw::ProcessEventsUntil([&] { return !window.IsRunActive(); }, 600s);
            const auto end = Clock::now();
            state.SetIterationTime(std::chrono::duration<double>(end - start).count());
            runSeconds += std::chrono::duration<double>(end - start).count();
            d.UserClick(res::IDC_EXIT);
        });
        window.DoModal();
        const std::vector<long long> starts = installation.ConverterStarts();
        for (std::size_t i = 1; i < starts.size(); ++i)
            cycles.push_back(static_cast<double>(starts[i] - starts[i - 1]) / 1e6);
        if (starts.size() != static_cast<std::size_t>(files))
            state.SkipWithError("not every file reached its converter");
    }
    state.counters["files"] = files;
    state.counters["median_ms"] = Percentile(cycles, 0.5);
    state.counters["p90_ms"] = Percentile(cycles, 0.9);
    state.counters["max_ms"] = Percentile(cycles, 1.0);
    state.counters["mean_run_ms_per_file"] =
        runSeconds * 1000 / static_cast<double>(files) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RunOverheadPerFile)
    ->Arg(1000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// From the stop request (the exit button labelled "中止") to the end of the run, whose
// converter has been killed.
void BM_StopLatency(benchmark::State& state) {
    BenchInstallation installation;
    fw::BackendScope scope(installation.backend());
    const std::string sleeper = installation.file("sleep.pdf");
    TestSupport::writeFile(sleeper, TestFixtures::makeTextPdf({{"Waits"}}));
    std::vector<double> latencies;
    for (auto _ : state) {
        CDropverterApp app;
        CDropverterDlg window(app);
        installation.backend().answerNextDialog([&](fw::CDialog& d) {
            d.UserSetCheck(res::IDC_ASK_SAME_NAME, false);
            d.UserDropFiles({sleeper});
            fw::ProcessEventsUntil([&] { return window.Launcher().IsRunning(); }, 60s);
            const auto start = Clock::now();
            d.UserClick(res::IDC_EXIT);
            fw::ProcessEventsUntil([&] { return !window.IsRunActive(); }, 60s);
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            state.SetIterationTime(seconds);
            latencies.push_back(seconds * 1000);
            d.UserClick(res::IDC_EXIT);
        });
        window.DoModal();
    }
    state.counters["median_ms"] = Percentile(latencies, 0.5);
    state.counters["max_ms"] = Percentile(latencies, 1.0);
}
BENCHMARK(BM_StopLatency)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
