/*
 * Exercises a named, process-wide lock held as a file lock on "<name>.lock" in XDG_RUNTIME_DIR or,
 * when that is unset, in a folder of the effective user under TMPDIR. Each fixture points the
 * environment at its own fresh TempDir in SetUp, and lockFilePath reflects the environment at the
 * time of the call. state() reports Acquired, AlreadyExists or Failed. The tests that plant a file
 * or folder belonging to another user need root and give it uid 65534. They check that such a file
 * or folder is never used and never changed, and that a lock planted under the old path blocks
 * nobody.
 */
#include <platform/named_mutex.h>
#include <platform/process.h>

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace Platform;
using namespace std::chrono_literals;

class NamedMutexTest : public ::testing::Test {
protected:
    // Setting XDG_RUNTIME_DIR before each test gives every test its own lock folder, so no lock
    // outlives the test that made it.
    void SetUp() override { ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1); }
    TestSupport::TempDir dir;
};

TEST_F(NamedMutexTest, SecondHolderIsToldItExists) {
    NamedMutex first("DropverterApp_PDF3");
    EXPECT_EQ(first.state(), NamedMutex::State::Acquired);
    EXPECT_EQ(NamedMutex::lockFilePath("DropverterApp_PDF3"),
              dir.path() + "/DropverterApp_PDF3.lock");
    {
        // A second holder in the same process is refused, so the lock is exclusive even within one
        // process; a different name is unaffected.
        NamedMutex second("DropverterApp_PDF3");
        EXPECT_EQ(second.state(), NamedMutex::State::AlreadyExists);
        EXPECT_FALSE(second.isOwned());
        NamedMutex other("SomethingElse");
        EXPECT_TRUE(other.isOwned());
    }
    // Once released, the name can be taken again by a new mutex.
    first.release();
    EXPECT_FALSE(first.isOwned());
    NamedMutex third("DropverterApp_PDF3");
    EXPECT_TRUE(third.isOwned());
}

TEST_F(NamedMutexTest, AnotherProcessHoldsItUntilItDies) {
    const std::string lockFile = NamedMutex::lockFilePath("DropverterApp_PDF3");
    // flock takes a lock on the same file from another process.
    ChildProcess holder = ChildProcess::spawn("/usr/bin/flock", {"flock", lockFile, "sleep", "60"},
                                              EnvironmentBlock::fromProcess());
    ASSERT_TRUE(holder.isStarted());
    bool taken = false;
    // Polls for up to 500 × 10 ms = 5 s, because flock may not hold the lock yet when spawn
    // returns.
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
    // Polls again, because the lock stays held until every process sharing it has exited.
    for (int i = 0; i < 500 && !owned; ++i) {
        NamedMutex after("DropverterApp_PDF3");
        owned = after.isOwned();
        if (!owned)
            std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(owned);
}

class NamedMutexWithoutRuntimeDirTest : public NamedMutexTest {
protected:
    // Replaces the base SetUp: XDG_RUNTIME_DIR is removed instead of set, and TMPDIR is pointed at
    // the same TempDir.
    void SetUp() override {
        ::unsetenv("XDG_RUNTIME_DIR");
        ::setenv("TMPDIR", dir.path().c_str(), 1);
    }
    // The expected per-user folder, named after the effective uid.
    std::string lockFolder() const { return dir.path() + "/dropverter-" + uid; }
    const std::string uid = std::to_string(::geteuid());
};

TEST_F(NamedMutexWithoutRuntimeDirTest, KeepsTheLockInAPrivateFolderOfTheUser) {
    EXPECT_EQ(NamedMutex::lockFilePath("M"), lockFolder() + "/M.lock");
    NamedMutex mutex("M");
    EXPECT_TRUE(mutex.isOwned());
    struct stat info {};
    // lstat is used so that a link standing in for the folder would not pass as a directory.
    ASSERT_EQ(::lstat(lockFolder().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The 07777 mask keeps the setuid, setgid and sticky bits, so the mode has to be exactly 0700.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_TRUE(std::filesystem::exists(lockFolder() + "/M.lock"));
}

TEST_F(NamedMutexWithoutRuntimeDirTest, AnOwnFolderOpenToOthersIsMadePrivate) {
    ASSERT_EQ(::mkdir(lockFolder().c_str(), 0777), 0);
    // chmod after mkdir, because the umask can strip bits from the mode given to mkdir.
    ASSERT_EQ(::chmod(lockFolder().c_str(), 0777), 0);
    NamedMutex mutex("M");
    EXPECT_TRUE(mutex.isOwned());
    struct stat info {};
    ASSERT_EQ(::stat(lockFolder().c_str(), &info), 0);
    // A folder that already exists and belongs to this user is narrowed to 0700 rather than
    // refused.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
}

// Another user planted a lock file where the lock used to live (mode 0666) and holds it: the
// victim's lock is elsewhere and is taken.
TEST_F(NamedMutexWithoutRuntimeDirTest, ALockPlantedInTheSharedFolderDoesNotLockOut) {
    // The planted file sits directly in TMPDIR under the name "M-<uid>.lock", not in the per-user
    // folder.
    const std::string planted = dir.path() + "/M-" + uid + ".lock";
    TestSupport::writeFile(planted, "");
    ASSERT_EQ(::chmod(planted.c_str(), 0666), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
    }
    ChildProcess holder = ChildProcess::spawn("/usr/bin/flock", {"flock", planted, "sleep", "60"},
                                              EnvironmentBlock::fromProcess());
    ASSERT_TRUE(holder.isStarted());
    // Gives flock time to take the lock; the lock is not checked, since the mutex has to be owned
    // either way.
    std::this_thread::sleep_for(100ms);
    NamedMutex mutex("M");
    EXPECT_TRUE(mutex.isOwned());
    holder.terminateGroup();
}

// The victim's lock folder name taken by someone else (another user's folder, or a symbolic
// link to a folder the attacker controls): the mutex is not had, but nobody is locked out and
// nothing is created through the link.
TEST_F(NamedMutexWithoutRuntimeDirTest, APlantedLockFolderIsNeverUsed) {
    // Only root can give the folder to another user with chown.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to plant a folder of another user";
    ASSERT_EQ(::mkdir(lockFolder().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(lockFolder().c_str(), 0777), 0);
    ASSERT_EQ(::chown(lockFolder().c_str(), 65534, 65534), 0);
    NamedMutex mutex("M");
    // Fails rather than reporting AlreadyExists, creates no lock file and leaves the folder's mode
    // untouched.
    EXPECT_EQ(mutex.state(), NamedMutex::State::Failed);
    EXPECT_FALSE(std::filesystem::exists(lockFolder() + "/M.lock"));
    struct stat info {};
    ASSERT_EQ(::stat(lockFolder().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0777u) << "another user's folder is left as it is";
}

TEST_F(NamedMutexWithoutRuntimeDirTest, ASymbolicLinkAsLockFolderIsNeverFollowed) {
    TestSupport::TempDir target;
    ASSERT_EQ(::chmod(target.path().c_str(), 0700), 0);
    // A link put in place of the per-user folder, pointing at a folder that is private to this
    // user.
    ASSERT_EQ(::symlink(target.path().c_str(), lockFolder().c_str()), 0);
    NamedMutex mutex("M");
    EXPECT_EQ(mutex.state(), NamedMutex::State::Failed);
    // lockFilePath gives an empty path when the folder cannot be used.
    EXPECT_TRUE(NamedMutex::lockFilePath("M").empty());
    EXPECT_FALSE(std::filesystem::exists(target.file("M.lock")));
}

// A lock file of another user in the lock folder (mode 0666, held by its owner) is not used.
TEST_F(NamedMutexTest, ALockFileOfAnotherUserIsNeverUsed) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to plant a file of another user";
    // Uses the base fixture, so the planted file is the exact lock path in XDG_RUNTIME_DIR; no
    // process holds it, yet the result is Failed.
    const std::string planted = dir.file("M.lock");
    TestSupport::writeFile(planted, "");
    ASSERT_EQ(::chmod(planted.c_str(), 0666), 0);
    ASSERT_EQ(::chown(planted.c_str(), 65534, 65534), 0);
    NamedMutex mutex("M");
    EXPECT_EQ(mutex.state(), NamedMutex::State::Failed);
    EXPECT_FALSE(mutex.isOwned());
}

} // namespace
