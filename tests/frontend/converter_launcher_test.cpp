/*
 * Exercises CConverterLauncher against a shell script installed under each converter name. The
 * script records the argument vector, environment and process id it was given into a records
 * folder, then exits, sleeps or signals itself as environment variables ask. The fixture builds an
 * install folder whose name needs quoting and points the launcher at it and at a private temp
 * folder. The tests read the records back and compare them with the exact command line and
 * environment the launcher should build. Further tests pin how exit codes and signals map to
 * results, how a stop request or shutdown from another thread ends a sleeping child, and that the
 * running flag is read under the lock shared with the launcher.
 */
#include "launcher/ConverterLauncher.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <thread>

namespace {

using namespace std::chrono_literals;
using TestSupport::readFile;
using TestSupport::TempDir;
namespace fs = std::filesystem;

// A stand-in converter: records its argument vector and environment (NUL-separated), then
// sleeps, kills itself or exits as the test's variables ask.
constexpr const char* kConverterScript = R"SH(#!/bin/sh
rec="$TEST_RECORD_DIR/$(basename "$0")"
printf '%s\0' "$0" "$@" > "$rec.argv"
env -0 > "$rec.env"
echo $$ > "$rec.pid.part" && mv "$rec.pid.part" "$rec.pid"
if [ -n "$TEST_SLEEP" ]; then sleep "$TEST_SLEEP"; fi
if [ -n "$TEST_SIGNAL" ]; then kill -s "$TEST_SIGNAL" $$; fi
exit "${TEST_EXIT_CODE:-0}"
)SH";

// Splits at every NUL and keeps empty fields, so "a\0\0b\0" gives "a", "", "b". Text after the
// last NUL is dropped, which loses nothing because the script ends every field with a NUL, the
// last one included. This is why the empty ninth Excel field still shows up.
std::vector<std::string> splitNul(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    return parts;
}

// Returns true when the stat file reads empty, taken as the process being gone, or when its state
// is zombie. The state letter sits two characters after the closing parenthesis of the command
// name. rfind is used because the name itself may contain a parenthesis.
bool processGone(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return stat.empty() || (close != std::string::npos && stat[close + 2] == 'Z');
}

class ConverterLauncherTest : public ::testing::Test {
protected:
    // The environment is process-wide. The test variables are cleared here so that an exit code or
    // sleep set by an earlier test cannot leak into the next child. TEST_RECORD_DIR tells each
    // child where to write its records.
    void SetUp() override {
        // The install folder name holds spaces, single and double quotes and non-ASCII bytes, so
        // the recorded arguments only match if every path survives quoting. The trailing slash
        // matters because the expected converter path is this string with the name appended.
        install = dir.file("inst dir 'q' \"dq\" \xE5\xA4\x89\xE6\x8F\x9B") + "/";
        records = dir.file("records");
        fs::create_directories(install);
        fs::create_directories(records);
        for (const char* name : {"Outdoc.exe", "Outjtd.exe", "Outxls.exe", "Outtxt.exe"})
            installConverter(name);
        ::setenv("TEST_RECORD_DIR", records.c_str(), 1);
        for (const char* name : {"TEST_SLEEP", "TEST_SIGNAL", "TEST_EXIT_CODE"})
            ::unsetenv(name);
        launcher.SetInstallFolder(install);
        launcher.SetTempFolder(dir.file("_tmpQ1w2e3"));
        // Source and output names also carry quotes and non-ASCII text; the files need not exist
        // because the script never opens them.
        source = dir.file("入力 \"file\" 'x'.pdf");
        output = dir.file("出力 \"file\" 'x'.doc");
    }

    // Writes the script under the given name and marks it executable. A case-variant name gets its
    // own copy, so the case-insensitive Excel match can be checked.
    void installConverter(const std::string& name) {
        TestSupport::writeFile(install + name, kConverterScript);
        ::chmod((install + name).c_str(), 0755);
    }

    std::vector<std::string> recordedArguments(const std::string& converter) {
        return splitNul(readFile(records + "/" + converter + ".argv"));
    }

    std::vector<std::string> recordedEnvironment(const std::string& converter) {
        return splitNul(readFile(records + "/" + converter + ".env"));
    }

    TempDir dir;
    std::string install;
    std::string records;
    std::string source;
    std::string output;
    // Declared before the launcher so it is constructed first, since the launcher is built with a
    // reference to it. One test locks it directly to show that IsRunning waits on it.
    std::recursive_mutex lock;
    CConverterLauncher launcher{lock};
};

// The non-Excel converters must see exactly four fields: their own path, the fixed key, source and
// output. LastCommandLine shows the same fields, each wrapped in double quotes, and IsRunning is
// false once the call has returned.
TEST_F(ConverterLauncherTest, FourFieldConvertersGetTheExactArgumentVector) {
    for (const std::string converter : {"Outdoc.exe", "Outjtd.exe", "Outtxt.exe"}) {
        SCOPED_TRACE(converter);
        EXPECT_EQ(launcher.RunConverter(converter, source, output, 0), 0);
        EXPECT_EQ(recordedArguments(converter),
                  (std::vector<std::string>{install + converter, "NxbbadXzbobtu_dyegrlk_dor",
                                            source, output}));
        EXPECT_EQ(launcher.LastCommandLine(), "\"" + install + converter +
                                                  "\" \"NxbbadXzbobtu_dyegrlk_dor\" \"" + source +
                                                  "\" \"" + output + "\"");
        EXPECT_FALSE(launcher.IsRunning());
    }
}

// Outxls is matched without regard to case, and both spellings get five extra fields after the
// output. In the command line the seventh field, 0, is the only one left unquoted, while the empty
// last field still appears as a quoted pair.
TEST_F(ConverterLauncherTest, ExcelConverterGetsNineFieldsWhateverTheCase) {
    installConverter("outXLS.EXE");
    for (const std::string converter : {"Outxls.exe", "outXLS.EXE"}) {
        SCOPED_TRACE(converter);
        EXPECT_EQ(launcher.RunConverter(converter, source, output, 0), 0);
        EXPECT_EQ(recordedArguments(converter),
                  (std::vector<std::string>{install + converter, "NxbbadXzbobtu_dyegrlk_dor",
                                            source, output, "-1", "-1", "0", "null", ""}));
        EXPECT_EQ(launcher.LastCommandLine(),
                  "\"" + install + converter + "\" \"NxbbadXzbobtu_dyegrlk_dor\" \"" + source +
                      "\" \"" + output + "\" \"-1\" \"-1\" 0 \"null\" \"\"");
    }
}

// Entries are checked by membership, because the child also inherits the whole test environment.
// The table path variables are the install folder plus base2/, and all three temp variable
// spellings point at the private temp folder.
TEST_F(ConverterLauncherTest, ConverterSeesTheCommandKeyAndItsFolders) {
    ::setenv("TXR_INHERITED", "kept", 1);
    ASSERT_EQ(launcher.RunConverter("Outtxt.exe", source, output), 0);
    const std::vector<std::string> environment = recordedEnvironment("Outtxt.exe");
    const std::string temp = dir.file("_tmpQ1w2e3");
    for (const std::string& expected :
         {std::string("TXR_COMMAND_KEY=NxbbadXzbobtu_dyegrlk_dor"),
          "DMC_TBLPATH=" + install + "base2/", "ZDL_DMC_TBLPATH=" + install + "base2/",
          "temp=" + temp, "tmp=" + temp, "TMPDIR=" + temp, std::string("TXR_INHERITED=kept")}) {
        EXPECT_NE(std::find(environment.begin(), environment.end(), expected), environment.end())
            << expected;
    }
    // The launcher's variables reach only the child.
    EXPECT_EQ(std::getenv("TXR_COMMAND_KEY"), nullptr);
}

// With an empty temp folder the launcher adds no temp variables: TMPDIR keeps its inherited value,
// and temp or tmp must not appear at all. That is why they are unset in the parent first.
TEST_F(ConverterLauncherTest, WithoutPrivateFolderTheInheritedTemporaryFolderStays) {
    launcher.SetTempFolder("");
    ::setenv("TMPDIR", "/var/tmp", 1);
    ::unsetenv("temp");
    ::unsetenv("tmp");
    ASSERT_EQ(launcher.RunConverter("Outdoc.exe", source, output), 0);
    const std::vector<std::string> environment = recordedEnvironment("Outdoc.exe");
    EXPECT_NE(std::find(environment.begin(), environment.end(), "TMPDIR=/var/tmp"),
              environment.end());
    for (const std::string& entry : environment) {
        // rfind with position 0 can only match at the start, so these checks mean that no entry
        // begins with either prefix.
        EXPECT_NE(entry.rfind("temp=", 0), 0u);
        EXPECT_NE(entry.rfind("tmp=", 0), 0u);
    }
}

TEST_F(ConverterLauncherTest, ExitCodesOfRealChildrenAreMapped) {
    // Pairs of script exit code and expected result. Codes 1 and 3 map to 0, and for mixed bits
    // the table pins the outcome: 0xC gives 4, 0x30 gives 16, 0x84 gives 128 and 0xFF gives 16.
    const std::vector<std::pair<int, int>> cases = {
        {0, 0},     {1, 0},     {3, 0},     {4, 4},      {8, 8},      {0xC, 4},   {0x10, 16},
        {0x20, 32}, {0x30, 16}, {0x40, 64}, {0x80, 128}, {0x84, 128}, {0xFF, 16},
    };
    for (const auto& [code, result] : cases) {
        SCOPED_TRACE(code);
        ::setenv("TEST_EXIT_CODE", std::to_string(code).c_str(), 1);
        EXPECT_EQ(launcher.RunConverter("Outdoc.exe", source, output), result);
        EXPECT_FALSE(launcher.IsRunning());
    }
}

// The script kills itself with SIGKILL, so there is no exit code; an end by signal maps to 16.
TEST_F(ConverterLauncherTest, ChildEndedBySignalGivesSixteen) {
    ::setenv("TEST_SIGNAL", "KILL", 1);
    EXPECT_EQ(launcher.RunConverter("Outxls.exe", source, output), 16);
    EXPECT_FALSE(launcher.IsRunning());
}

// A missing file, a file without the execute bit and a missing install folder all give 16. The
// absent argv record shows that the script never ran.
TEST_F(ConverterLauncherTest, UnstartableConverterGivesSixteen) {
    TestSupport::writeFile(install + "NotExecutable.exe", kConverterScript);
    ::chmod((install + "NotExecutable.exe").c_str(), 0644);
    for (const std::string converter : {"Missing.exe", "NotExecutable.exe"}) {
        SCOPED_TRACE(converter);
        EXPECT_EQ(launcher.RunConverter(converter, source, output), 16);
        EXPECT_FALSE(launcher.IsRunning());
        EXPECT_FALSE(fs::exists(records + "/" + converter + ".argv"));
    }
    launcher.SetInstallFolder(dir.file("no such folder") + "/");
    EXPECT_EQ(launcher.RunConverter("Outdoc.exe", source, output), 16);
}

TEST_F(ConverterLauncherTest, StopRequestEndsTheConverterWithinOneSlice) {
    ::setenv("TEST_SLEEP", "60", 1);
    auto run = std::async(std::launch::async,
                          [&] { return launcher.RunConverter("Outdoc.exe", source, output); });
    const std::string pidFile = records + "/Outdoc.exe.pid";
    // Polls up to 3000 times 10 ms, about 30 s, until the script has written its pid and the
    // launcher reports running, so the stop is not requested before the child exists. The pid file
    // is written under a .part name and then moved, so a file seen here is complete.
    for (int i = 0; i < 3000 && !(fs::exists(pidFile) && launcher.IsRunning()); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(fs::exists(pidFile));
    ASSERT_TRUE(launcher.IsRunning());
    const pid_t converter = std::stoi(readFile(pidFile));
    EXPECT_FALSE(processGone(converter));

    const auto stopAt = std::chrono::steady_clock::now();
    // RequestStop returns true while a converter runs. The blocked RunConverter then returns 32,
    // and a second request after it has finished returns false.
    EXPECT_TRUE(launcher.RequestStop());
    ASSERT_EQ(run.wait_for(30s), std::future_status::ready);
    const auto took = std::chrono::steady_clock::now() - stopAt;
    EXPECT_EQ(run.get(), 32);
    // One wait slice plus the grace before SIGKILL, with room for a loaded machine.
    EXPECT_LT(took, CConverterLauncher::kWaitSlice + CConverterLauncher::kTerminateGrace + 3s);
    // The child must no longer run, meaning it is either absent or a zombie, and not merely
    // forgotten by the launcher.
    EXPECT_TRUE(processGone(converter));
    EXPECT_FALSE(launcher.IsRunning());
    EXPECT_FALSE(launcher.RequestStop());
}

// After Shutdown the sleeping child ends with 32, and a later RunConverter also returns 32 without
// starting a child, as the missing argv record proves. The record is removed first so that its
// absence cannot be left over from an earlier call.
TEST_F(ConverterLauncherTest, ShutdownStopsTheRunningConverterAndEveryLaterOne) {
    ::setenv("TEST_SLEEP", "60", 1);
    auto run = std::async(std::launch::async,
                          [&] { return launcher.RunConverter("Outjtd.exe", source, output); });
    for (int i = 0; i < 3000 && !launcher.IsRunning(); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(launcher.IsRunning());
    launcher.Shutdown();
    ASSERT_EQ(run.wait_for(30s), std::future_status::ready);
    EXPECT_EQ(run.get(), 32);
    fs::remove(records + "/Outdoc.exe.argv");
    EXPECT_EQ(launcher.RunConverter("Outdoc.exe", source, output), 32);
    EXPECT_FALSE(fs::exists(records + "/Outdoc.exe.argv"));
    EXPECT_FALSE(launcher.IsRunning());
}

TEST_F(ConverterLauncherTest, StopRequestWithoutRunningConverterDoesNothing) {
    EXPECT_FALSE(launcher.RequestStop());
    // SetRunningFlag and ClearRunningFlag change the flag with no child involved, and RequestStop
    // without a running child returns false.
    launcher.SetRunningFlag();
    EXPECT_TRUE(launcher.IsRunning());
    // The flag is guarded by the shared lock.
    {
        std::unique_lock held(lock);
        // The reader runs on another thread, so the recursive mutex held here blocks it. It must
        // still be waiting after 100 ms and return true only once the lock is released.
        auto reader = std::async(std::launch::async, [&] { return launcher.IsRunning(); });
        EXPECT_EQ(reader.wait_for(100ms), std::future_status::timeout);
        held.unlock();
        EXPECT_TRUE(reader.get());
    }
    launcher.ClearRunningFlag();
    EXPECT_FALSE(launcher.IsRunning());
}

} // namespace
