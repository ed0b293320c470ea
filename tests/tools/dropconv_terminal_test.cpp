// dropconv at a terminal: the password is read without echo, and the status line with its
// progress bar goes to the terminal.

#include "TempDir.h"
#include "pdf_builder.h"

#include <platform/registry.h>

#include <gtest/gtest.h>

#include <chrono>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Reads what the terminal shows until text appears or the time is up.
bool ReadUntil(int fd, std::string& seen, const std::string& text,
               std::chrono::milliseconds timeout = 30s) {
    // The deadline is fixed once, so every pass of the loop shares one time budget and each poll
    // waits only for the time still left.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (seen.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd watched{fd, POLLIN, 0};
        // A poll result of 0 means the time ran out and a negative one is an error; either way the
        // text was not seen.
        if (poll(&watched, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char chunk[1024];
        const ssize_t got = read(fd, chunk, sizeof chunk);
        // End of file or a read error stops the wait, and whatever arrived so far stays in seen.
        if (got <= 0)
            return false;
        seen.append(chunk, static_cast<std::size_t>(got));
    }
    return true;
}

// Runs dropconv on a password-protected PDF under a pseudo-terminal, answers its prompt and checks
// the echo, the status line, the exit code and the text file it writes.
TEST(DropconvTerminalTest, PasswordWithoutEchoAndAStatusLine) {
    TestSupport::TempDir dir;
    const std::string install = DROPVERTER_CONVERTER_FOLDER;
    const std::string plain = dir.file("plain.pdf");
    TestSupport::writeFile(plain, TestFixtures::makeTextPdf({{"Terminal text"}}));
    const std::string locked = dir.file("locked.pdf");
    TestFixtures::qpdfEncrypt(plain, locked, "hidden-word", "owner-word", {});

    ::setenv("DROPVERTER_MACHINE_HIVE", dir.file("machine.hive").c_str(), 1);
    // AppPath is written to the machine hive before the fork, so the child inherits that hive's
    // variable; its size counts the terminating NUL.
    Platform::RegKey root;
    ASSERT_EQ(Platform::regOpenKey(Platform::HiveRoot::LocalMachine, "",
                                   Platform::RegAccess::ReadWrite, root),
              Platform::RegResult::Success);
    Platform::RegKey appId;
    ASSERT_EQ(Platform::regCreateKey(root, "Software\\Tessaline\\TextorraDD\\3.0\\AppID", appId),
              Platform::RegResult::Success);
    ASSERT_EQ(Platform::regSetValue(appId, "AppPath", Platform::RegSz,
                                    reinterpret_cast<const std::uint8_t*>(install.c_str()),
                                    static_cast<std::uint32_t>(install.size() + 1)),
              Platform::RegResult::Success);

    int terminal = -1;
    // forkpty makes the pseudo-terminal the child's terminal; the parent reads and writes through
    // terminal.
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("DROPVERTER_USER_HIVE", dir.file("user.hive").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
        ::setenv("TMPDIR", dir.path().c_str(), 1);
        execl(DROPCONV_PATH, DROPCONV_PATH, "--format", "txt", locked.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit keeps the child from running the parent's test code.
        _exit(127);
    }
    std::string seen;
    ASSERT_TRUE(ReadUntil(terminal, seen, "パスワード：")) << seen;
    // The status line must already be on screen before the prompt.
    EXPECT_NE(seen.find("変換中です (1/1) ["), std::string::npos) << seen;
    const std::string typed = "hidden-word\n";
    ASSERT_EQ(write(terminal, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    EXPECT_TRUE(ReadUntil(terminal, seen, "変換完了")) << seen;
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // No 0x04 byte is expected here; the call simply collects the remaining output until it stops
    // or 200 ms pass.
    ReadUntil(terminal, seen, "\x04", 200ms); // the rest of the output
    close(terminal);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << seen;
    // The typed password must not appear in what the terminal showed.
    EXPECT_EQ(seen.find("hidden-word"), std::string::npos) << "the password was shown: " << seen;
    EXPECT_NE(TestSupport::readFile(dir.file("locked.txt")).find("Terminal text"),
              std::string::npos);
}

} // namespace
