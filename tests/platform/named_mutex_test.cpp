#include <platform/named_mutex.h>
#include <platform/process.h>

#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

using namespace Platform;
using namespace std::chrono_literals;

class NamedMutexTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1); }
    TestSupport::TempDir dir;
};

TEST_F(NamedMutexTest, SecondHolderIsToldItExists) {
    NamedMutex first("DropverterApp_PDF3");
    EXPECT_EQ(first.state(), NamedMutex::State::Acquired);
    EXPECT_EQ(NamedMutex::lockFilePath("DropverterApp_PDF3"),
              dir.path() + "/DropverterApp_PDF3.lock");
    {
        NamedMutex second("DropverterApp_PDF3");
        EXPECT_EQ(second.state(), NamedMutex::State::AlreadyExists);
        EXPECT_FALSE(second.isOwned());
        NamedMutex other("SomethingElse");
        EXPECT_TRUE(other.isOwned());
    }
    first.release();
    EXPECT_FALSE(first.isOwned());
    NamedMutex third("DropverterApp_PDF3");
    EXPECT_TRUE(third.isOwned());
}

TEST_F(NamedMutexTest, AnotherProcessHoldsItUntilItDies) {
    const std::string lockFile = NamedMutex::lockFilePath("DropverterApp_PDF3");
    ChildProcess holder = ChildProcess::spawn("/usr/bin/flock", {"flock", lockFile, "sleep", "60"},
                                              EnvironmentBlock::fromProcess());
    ASSERT_TRUE(holder.isStarted());
    bool taken = false;
    for (int i = 0; i < 500 && !taken; ++i) {
        NamedMutex probe("DropverterApp_PDF3");
        taken = probe.state() == NamedMutex::State::AlreadyExists;
        if (!taken)
            std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(taken);
    holder.terminateGroup();
    // flock's own child holds the lock too; the kernel drops it once that one is gone as well.
    bool owned = false;
    for (int i = 0; i < 500 && !owned; ++i) {
        NamedMutex after("DropverterApp_PDF3");
        owned = after.isOwned();
        if (!owned)
            std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(owned);
}

TEST_F(NamedMutexTest, FallsBackToTheTemporaryFolderWithTheUserId) {
    ::unsetenv("XDG_RUNTIME_DIR");
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    EXPECT_EQ(NamedMutex::lockFilePath("M"),
              dir.path() + "/M-" + std::to_string(::getuid()) + ".lock");
    NamedMutex mutex("M");
    EXPECT_TRUE(mutex.isOwned());
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/M-" + std::to_string(::getuid()) + ".lock"));
}

} // namespace
