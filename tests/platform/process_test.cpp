/*
 * Tests ChildProcess and EnvironmentBlock by running real programs, such as TEST_SHELL, /bin/sleep
 * and the ORPHAN_SPAWNER_PATH helper, and inspecting them through /proc. spawn takes an argument
 * vector and an explicit environment; wait takes a time slice and an optional wake descriptor and
 * returns Exited, Running or Failed. exitCode gives kExitCodeUnreadable while the child runs or
 * after it died from a signal. terminateGroup ends the child's whole process group, and destroying
 * a handle ends a running child.
 */
#include <platform/process.h>

#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace Platform;
using namespace std::chrono_literals;
using TestSupport::fileExists;
using TestSupport::readFile;
using TestSupport::TempDir;

// The script goes in through sh -c; by default the environment is a copy of this process's.
ChildProcess runShell(const std::string& script,
                      const EnvironmentBlock& environment = EnvironmentBlock::fromProcess()) {
    return ChildProcess::spawn(TEST_SHELL, {"sh", "-c", script}, environment);
}

// Fails the test if the child has not exited within 60 s, but still returns whatever exitCode
// reports.
std::uint32_t finish(ChildProcess& child) {
    EXPECT_EQ(child.wait(60s), ChildProcess::WaitResult::Exited);
    return child.exitCode();
}

// Whether a process is gone; a zombie nobody reaps counts as gone.
bool processGone(pid_t pid) {
    // A missing or empty stat file means the process is gone.
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(file, stat) || stat.empty())
        return true;
    // The state letter comes two characters after the last ')', because the command name in
    // parentheses may itself contain ')'; for "123 (sleep) Z ..." it is 'Z'.
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && stat.size() > close + 2 && stat[close + 2] == 'Z';
}

TEST(ChildProcessTest, ExitCodesAreKept) {
    // Exit statuses are 8 bits wide, so every value up to 255 must come back unchanged.
    for (int code : {0, 1, 7, 0x20, 0x30, 255}) {
        SCOPED_TRACE(code);
        ChildProcess child = runShell("exit " + std::to_string(code));
        ASSERT_TRUE(child.isStarted());
        EXPECT_EQ(finish(child), static_cast<std::uint32_t>(code));
    }
}

TEST(ChildProcessTest, SignalDeathHasNoReadableCode) {
    // The shell kills itself, so it ends by a signal and there is no exit code to read.
    ChildProcess child = runShell("kill -KILL $$");
    EXPECT_EQ(finish(child), kExitCodeUnreadable);
}

TEST(ChildProcessTest, WaitReturnsWhenTheChildEnds) {
    ChildProcess child = runShell("sleep 0.2");
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(child.wait(30s), ChildProcess::WaitResult::Exited);
    // Far below the timeout: the wait ended with the child, not with the clock.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
    EXPECT_EQ(child.exitCode(), 0u);
    // Waiting again reports the same end.
    EXPECT_EQ(child.wait(0ms), ChildProcess::WaitResult::Exited);
}

TEST(ChildProcessTest, WaitSliceEndsWhileTheChildRuns) {
    ChildProcess child = runShell("sleep 30");
    // A slice shorter than the child's run returns Running instead of blocking, and the exit code
    // cannot be read yet.
    EXPECT_EQ(child.wait(50ms), ChildProcess::WaitResult::Running);
    EXPECT_EQ(child.exitCode(), kExitCodeUnreadable);
    child.terminateGroup();
    // Checked at once, with no polling, so terminateGroup returns only after the child is gone or
    // a zombie.
    EXPECT_TRUE(processGone(child.pid()));
}

TEST(ChildProcessTest, WakeDescriptorCutsTheSliceShort) {
    ChildProcess child = runShell("sleep 30");
    // The other thread writes the eventfd after 50 ms, and that write alone makes the wait return.
    const int wake = ::eventfd(0, EFD_CLOEXEC);
    ASSERT_GE(wake, 0);
    std::thread waker([wake] {
        std::this_thread::sleep_for(50ms);
        const std::uint64_t one = 1;
        EXPECT_EQ(::write(wake, &one, sizeof one), static_cast<ssize_t>(sizeof one));
    });
    // Without the wake-up this would wait for the child or the full minute.
    EXPECT_EQ(child.wait(60s, wake), ChildProcess::WaitResult::Running);
    // The child is still alive, so it was the wake-up that ended the wait.
    EXPECT_FALSE(processGone(child.pid()));
    waker.join();
    ::close(wake);
    child.terminateGroup();
    EXPECT_TRUE(processGone(child.pid()));
}

TEST(ChildProcessTest, ArgumentVectorArrivesUnchanged) {
    TempDir dir;
    const std::string out = dir.file("argv.txt");
    // Blanks, quotes, multi-byte text, an empty string, "$HOME" and backslashes have to arrive
    // byte for byte, so spawn does no quoting or expansion.
    const std::vector<std::string> arguments = {"with blank", "\"quoted\"", "表示 テスト", "",
                                                "$HOME",      "a\\b",       "'single'"};
    // sh -c gives the first argument after the script to $0, so the output goes to argv.txt.out,
    // and "$@" holds only the test arguments.
    std::vector<std::string> argv = {"sh", "-c",
                                     "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.out\"",
                                     dir.file("argv.txt")};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    ChildProcess child = ChildProcess::spawn(TEST_SHELL, argv, EnvironmentBlock::fromProcess());
    ASSERT_EQ(finish(child), 0u);
    std::string expected;
    for (const std::string& argument : arguments)
        expected += argument + "\n";
    EXPECT_EQ(readFile(out + ".out"), expected);
}

TEST(ChildProcessTest, ChildSeesExactlyItsEnvironmentBlock) {
    TempDir dir;
    // A default-constructed block starts empty, so the child should see only these two variables.
    EnvironmentBlock environment;
    environment.set("ONLY_THIS", "value with blank");
    environment.set("TXR_COMMAND_KEY", "key");
    ChildProcess shell = ChildProcess::spawn(
        TEST_SHELL, {"sh", "-c", "/usr/bin/env > \"$0\"", dir.file("env.txt")}, environment);
    ASSERT_EQ(finish(shell), 0u);
    std::istringstream lines(readFile(dir.file("env.txt")));
    std::vector<std::string> seen;
    // The shell adds PWD, SHLVL and _ on its own, so those are skipped; what remains must equal
    // the block's two entries.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("PWD=", 0) != 0 && line.rfind("SHLVL=", 0) != 0 && line.rfind("_=", 0) != 0)
            seen.push_back(line);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"ONLY_THIS=value with blank", "TXR_COMMAND_KEY=key"}));
}

TEST(ChildProcessTest, StandardStreamsDescriptorsAndProcessGroup) {
    int leaked[2] = {-1, -1};
    ASSERT_EQ(::pipe(leaked), 0); // deliberately without O_CLOEXEC
    // Both ends of a pipe show the same /proc link target, so one target is enough to spot either
    // end in the child.
    const std::filesystem::path leakedTarget =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(leaked[0]));
    ChildProcess child =
        ChildProcess::spawn("/bin/sleep", {"sleep", "30"}, EnvironmentBlock::fromProcess());
    ::close(leaked[0]);
    ::close(leaked[1]);
    ASSERT_TRUE(child.isStarted());
    const std::string proc = "/proc/" + std::to_string(child.pid());
    // Standard input and output are both connected to /dev/null.
    EXPECT_EQ(std::filesystem::read_symlink(proc + "/fd/0"), "/dev/null");
    EXPECT_EQ(std::filesystem::read_symlink(proc + "/fd/1"), "/dev/null");
    // Neither end of the pipe reached the child. (While it starts, sleep may hold a file of
    // its own for a moment, such as locale data, so only the pipe is looked for.)
    std::vector<int> fds;
    for (const auto& entry : std::filesystem::directory_iterator(proc + "/fd")) {
        std::error_code gone;
        EXPECT_NE(std::filesystem::read_symlink(entry.path(), gone), leakedTarget);
        fds.push_back(std::stoi(entry.path().filename().string()));
    }
    std::sort(fds.begin(), fds.end());
    ASSERT_GE(fds.size(), 3u);
    // The three lowest descriptors must be 0, 1 and 2, so standard error is open as well.
    EXPECT_EQ(std::vector<int>(fds.begin(), fds.begin() + 3), (std::vector<int>{0, 1, 2}));
    const std::string stat = readFile(proc + "/stat");
    // The fields after the command name are state, parent pid and process group; a group equal to
    // the pid means the child leads its own group.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string state;
    pid_t parent = 0, group = 0;
    fields >> state >> parent >> group;
    EXPECT_EQ(group, child.pid());
    child.terminateGroup();
}

TEST(ChildProcessTest, MissingProgramIsNotStarted) {
    int error = 0;
    // A program that does not exist: no child starts, error is set to ENOENT, and wait reports
    // Failed.
    ChildProcess child = ChildProcess::spawn("/nonexistent/Outdoc.exe", {"Outdoc.exe"},
                                             EnvironmentBlock::fromProcess(), &error);
    EXPECT_FALSE(child.isStarted());
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(child.wait(10ms), ChildProcess::WaitResult::Failed);
}

TEST(ChildProcessTest, TerminateEndsTheWholeGroup) {
    TempDir dir;
    // The child ignores SIGTERM and leaves a grandchild behind.
    ChildProcess child = runShell("trap '' TERM; sleep 60 & echo $! > \"" + dir.file("grandchild") +
                                  "\"; while :; do sleep 1; done");
    ASSERT_TRUE(child.isStarted());
    std::string grandchild;
    // Polls for up to 5 s; a pid without its closing newline may be half written and is thrown
    // away.
    for (int i = 0; i < 500 && grandchild.empty(); ++i) {
        if (fileExists(dir.file("grandchild")))
            grandchild = readFile(dir.file("grandchild"));
        if (grandchild.empty() || grandchild.back() != '\n') {
            grandchild.clear();
            std::this_thread::sleep_for(10ms);
        }
    }
    ASSERT_FALSE(grandchild.empty());
    EXPECT_EQ(child.wait(10ms), ChildProcess::WaitResult::Running);
    // With a 100 ms grace period the shell, which ignores SIGTERM, must still be gone once this
    // returns.
    child.terminateGroup(100ms);
    EXPECT_TRUE(processGone(child.pid()));
    const pid_t grandchildPid = std::stoi(grandchild);
    // The grandchild may take a little longer to be reaped, so it is polled for up to 2 s.
    for (int i = 0; i < 200 && !processGone(grandchildPid); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(processGone(grandchildPid));
    EXPECT_EQ(child.exitCode(), kExitCodeUnreadable);
}

TEST(ChildProcessTest, ChildGetsDefaultSignalHandling) {
    // Ignored signals stay ignored across exec, so the child dying from SIGTERM shows that spawn
    // resets the handler to the default.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGTERM, &ignore, &previous);
    ChildProcess child =
        ChildProcess::spawn("/bin/sleep", {"sleep", "30"}, EnvironmentBlock::fromProcess());
    ::sigaction(SIGTERM, &previous, nullptr);
    ASSERT_TRUE(child.isStarted());
    ::kill(child.pid(), SIGTERM);
    EXPECT_EQ(child.wait(30s), ChildProcess::WaitResult::Exited);
    EXPECT_EQ(child.exitCode(), kExitCodeUnreadable);
}

TEST(ChildProcessTest, DestructionEndsARunningChild) {
    pid_t pid = 0;
    {
        ChildProcess child = runShell("sleep 30");
        pid = child.pid();
        ChildProcess moved = std::move(child);
        // A moved-from handle reports no started child, and only the moved handle ends the sleep
        // when the block closes.
        EXPECT_FALSE(child.isStarted());
        EXPECT_EQ(moved.pid(), pid);
    }
    EXPECT_TRUE(processGone(pid));
}

TEST(ChildProcessTest, ChildEndsWhenItsParentIsKilled) {
    TempDir dir;
    const std::string pidFile = dir.file("sleeper.pid");
    ChildProcess spawner = ChildProcess::spawn(ORPHAN_SPAWNER_PATH, {"orphan_spawner", pidFile},
                                               EnvironmentBlock::fromProcess());
    ASSERT_TRUE(spawner.isStarted());
    std::string text;
    // Polls for up to 60 s; the helper writes to a .tmp file and renames it, so any text read here
    // is a complete pid.
    for (int i = 0; i < 6000 && text.empty(); ++i) {
        text = readFile(pidFile);
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_FALSE(text.empty()) << "the spawner started no child";
    const pid_t sleeper = std::stoi(text);
    EXPECT_FALSE(processGone(sleeper));
    // SIGKILL: the spawner runs no code of its own on the way out.
    ASSERT_EQ(::kill(spawner.pid(), SIGKILL), 0);
    // A child killed by a signal still counts as Exited for wait.
    EXPECT_EQ(spawner.wait(60s), ChildProcess::WaitResult::Exited);
    bool gone = false;
    // Polls for up to 5 s; the sleeper has to die along with its killed parent, without the parent
    // doing anything on the way out.
    for (int i = 0; i < 500 && !gone; ++i) {
        gone = processGone(sleeper);
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(gone) << "the orphaned child is still running";
    if (!gone)
        ::kill(sleeper, SIGKILL);
}

TEST(EnvironmentBlockTest, SetReplacesGetAndUnset) {
    EnvironmentBlock block;
    EXPECT_TRUE(block.set("temp", "/a"));
    EXPECT_TRUE(block.set("TEMP", "/b"));
    EXPECT_TRUE(block.set("temp", "/c"));
    // Names are case-sensitive, so "temp" and "TEMP" are separate; setting "temp" again replaces
    // its value where it stands.
    EXPECT_EQ(block.entries(), (std::vector<std::string>{"temp=/c", "TEMP=/b"}));
    EXPECT_EQ(block.get("temp"), "/c");
    // get matches whole names only, never a prefix.
    EXPECT_EQ(block.get("tem"), std::nullopt);
    EXPECT_TRUE(block.set("EMPTY", ""));
    EXPECT_EQ(block.get("EMPTY"), "");
    // A name containing '=', an empty name and a value with a NUL byte are all refused.
    EXPECT_FALSE(block.set("A=B", "x"));
    EXPECT_FALSE(block.set("", "x"));
    EXPECT_FALSE(block.set("X", std::string_view("a\0b", 3)));
    block.unset("TEMP");
    // unset removes only that entry and keeps the order of the rest.
    EXPECT_EQ(block.entries(), (std::vector<std::string>{"temp=/c", "EMPTY="}));
}

TEST(EnvironmentBlockTest, FromProcessCopiesTheEnvironment) {
    // A value containing '=' must survive the copy from the process environment unchanged.
    ASSERT_TRUE(setProcessVariable("TXR_TEST_VARIABLE", "x=y"));
    const EnvironmentBlock block = EnvironmentBlock::fromProcess();
    EXPECT_EQ(block.get("TXR_TEST_VARIABLE"), "x=y");
    ::unsetenv("TXR_TEST_VARIABLE");
}

} // namespace
