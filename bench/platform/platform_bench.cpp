// Costs of the registry hives, the settings store and the converter launch.

#include "app/DropverterApp.h"
#include "launcher/ConverterLauncher.h"

#include <platform/file_search.h>
#include <platform/process.h>
#include <platform/registry.h>
#include <platform/temp_folder.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <future>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace Platform;

// A private hive for one benchmark, removed at the end.
class ScratchHive {
public:
    // Creates a private temporary folder and sets DROPVERTER_USER_HIVE to user.hive inside it,
    // overwriting any earlier value. The destructor removes the folder with its contents.
    ScratchHive() : folder_(createPrivateTempFolder()) {
        ::setenv("DROPVERTER_USER_HIVE", (folder_ + "/user.hive").c_str(), 1);
    }
    ~ScratchHive() { RemoveDirectoryTree(folder_); }
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};

// Opens Software under the current-user root read-write and creates the nested option key beneath
// it; the benchmarks write and query that key.
RegKey optionKey() {
    RegKey software;
    regOpenKey(HiveRoot::CurrentUser, "Software", RegAccess::ReadWrite, software);
    RegKey key;
    regCreateKey(software, "Tessaline\\TextorraDD\\3.0\\ENGOPTION\\PD0000R", key);
    return key;
}

void BM_WriteReadOptionRecord(benchmark::State& state) {
    ScratchHive hive;
    const RegKey key = optionKey();
    std::vector<std::uint8_t> record(328);
    std::uint8_t round = 0;
    for (auto _ : state) {
        // A different fill byte each iteration, wrapping after 255, so every write stores new
        // contents.
        std::fill(record.begin(), record.end(), round++);
        if (regSetValue(key, "ReadOption", RegBinary, record.data(), 328) != RegResult::Success)
            state.SkipWithError("write failed");
    }
}
BENCHMARK(BM_WriteReadOptionRecord);

void BM_QueryReadOptionRecord(benchmark::State& state) {
    ScratchHive hive;
    const RegKey key = optionKey();
    std::vector<std::uint8_t> record(328, 7);
    // The value is stored once before timing, so the loop measures queries only.
    regSetValue(key, "ReadOption", RegBinary, record.data(), 328);
    for (auto _ : state) {
        // Reset on every pass because the size goes in by pointer; each query starts from the full
        // 328-byte capacity.
        std::uint32_t size = 328;
        benchmark::DoNotOptimize(regQueryValue(key, "ReadOption", nullptr, record.data(), &size));
    }
}
BENCHMARK(BM_QueryReadOptionRecord);

void BM_ReadSettingInt(benchmark::State& state) {
    ScratchHive hive;
    CDropverterApp app;
    // Stored first, so the timed reads find 2 rather than falling back to -1.
    app.WriteSettingInt("OutWP", "mode", 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(app.ReadSettingInt("OutWP", "mode", -1));
}
BENCHMARK(BM_ReadSettingInt);

void BM_SaveFolderHistory(benchmark::State& state) {
    ScratchHive hive;
    CDropverterApp app;
    std::vector<std::string> history;
    // state.range(0) entries: 10 or 100, as registered below.
    for (int i = 0; i < state.range(0); ++i)
        history.push_back("/home/user/output folder " + std::to_string(i) + "/");
    for (auto _ : state)
        if (!app.SaveFolderHistory(history))
            state.SkipWithError("save failed");
}
BENCHMARK(BM_SaveFolderHistory)->Arg(10)->Arg(100);

void BM_SpawnAndWait(benchmark::State& state) {
    // Captured once, outside the timed loop, so only spawning and waiting are measured.
    const EnvironmentBlock environment = EnvironmentBlock::fromProcess();
    for (auto _ : state) {
        ChildProcess child = ChildProcess::spawn("/bin/true", {"true"}, environment);
        // Waits at most 10 seconds for /bin/true.
        child.wait(std::chrono::seconds(10));
    }
}
BENCHMARK(BM_SpawnAndWait)->Unit(benchmark::kMillisecond);

// Time from the stop request to RunConverter's return while a converter runs.
void BM_StopLatency(benchmark::State& state) {
    ScratchHive hive;
    const std::string install = hive.folder() + "/";
    {
        // A shell script under the converter's file name that sleeps 60 s. It is made executable
        // below, so a converter is really running when the stop is requested.
        std::ofstream script(install + "Outdoc.exe");
        script << "#!/bin/sh\nexec sleep 60\n";
    }
    ::chmod((install + "Outdoc.exe").c_str(), 0755);
    std::recursive_mutex lock;
    CConverterLauncher launcher(lock);
    launcher.SetInstallFolder(install);
    for (auto _ : state) {
        auto run = std::async(std::launch::async,
                              [&] { return launcher.RunConverter("Outdoc.exe", "/in", "/out"); });
        // Polls every millisecond until the launcher reports the converter running, so start-up
        // stays outside the measured span.
        while (!launcher.IsRunning())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto start = std::chrono::steady_clock::now();
        launcher.RequestStop();
        run.get();
        // Manual time: only the span from RequestStop to RunConverter's return counts. Each of the
        // five iterations launches the script afresh.
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_StopLatency)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
