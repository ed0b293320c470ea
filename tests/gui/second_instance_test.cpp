// The desktop program as a real process: a second instance, started while the first one
// shows its window, ends at once and silently; the first one goes on.

#include "DropverterFixture.h"

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>

namespace guitest {
namespace {

namespace fs = std::filesystem;

// The exit status once the process has ended, or nothing after the timeout.
std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            return status;
        }
        std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(DropverterTest, SecondInstanceEndsSilentlyWhileTheFirstRuns) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const pid_t first = StartDropverterProgram(temp / "first.log");
    ASSERT_GT(first, 0);
    // The first instance holds the single-instance lock once its window is starting.
    const fs::path lock = temp / "runtime" / "DropverterApp_PDF3.lock";
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(lock); }, 30s));
    std::this_thread::sleep_for(300ms);

    const pid_t second = StartDropverterProgram(temp / "second.log");
    ASSERT_GT(second, 0);
    const std::optional<int> status = WaitForExit(second, 30s);
    ASSERT_TRUE(status.has_value()) << "the second instance did not end";
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(ReadAll(temp / "second.log"), "");

    EXPECT_FALSE(WaitForExit(first, 100ms).has_value()) << "the first instance ended";
    ::kill(first, SIGTERM);
    EXPECT_TRUE(WaitForExit(first, 30s).has_value());
}

} // namespace
} // namespace guitest
