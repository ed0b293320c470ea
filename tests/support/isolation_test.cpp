/*
 * Checks from inside a test process that the isolated state set up by the test main is in effect.
 * HOME must end in a home folder of a textorra-test- folder owned by the user with mode 0700.
 * Every listed variable, the single-instance lock file and both hive paths must lie inside that
 * folder. A nested IsolatedUserState must get a fresh folder, remove it and give the outer values
 * back.
 */
#include "IsolatedUserState.h"

#include "app/DropverterApp.h"

#include <platform/named_mutex.h>
#include <platform/registry.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Compares against folder plus a slash, so /tmp/a/x counts as inside /tmp/a but /tmp/ab does not.
bool inside(const std::string& path, const std::string& folder) {
    return path.compare(0, folder.size() + 1, folder + "/") == 0;
}

std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The private folder of this process (HOME is its "home" folder), or "" when there is none.
std::string privateRoot() {
    const std::filesystem::path home = variable("HOME");
    const std::filesystem::path root = home.parent_path();
    // Both names are checked, so a HOME that is not such a private folder gives "".
    if (home.filename() != "home" || !root.filename().string().starts_with("textorra-test-"))
        return "";
    return root.string();
}

TEST(TestIsolation, EveryPerUserPlaceLiesInOnePrivateFolder) {
    const std::string root = privateRoot();
    ASSERT_FALSE(root.empty()) << variable("HOME");
    struct stat info {};
    // lstat rather than stat, so a symbolic link standing where the folder should be fails the
    // S_ISDIR check.
    ASSERT_EQ(::lstat(root.c_str(), &info), 0) << root;
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());
    for (const char* name : testsupport::IsolatedUserState::VARIABLES) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(inside(variable(name), root)) << variable(name);
    }
}

TEST(TestIsolation, TheInstanceLockAndTheHivesAreThoseOfThisTest) {
    const std::string root = privateRoot();
    ASSERT_FALSE(root.empty()) << variable("HOME");
    EXPECT_TRUE(
        inside(Platform::NamedMutex::lockFilePath(CDropverterApp::kSingleInstanceMutexName), root));
    // Taking the lock here never meets a Dropverter window or another test.
    Platform::NamedMutex lock(CDropverterApp::kSingleInstanceMutexName);
    EXPECT_EQ(lock.state(), Platform::NamedMutex::State::Acquired);
    EXPECT_TRUE(inside(Platform::userHivePath(), root)) << Platform::userHivePath();
    EXPECT_TRUE(inside(Platform::machineHivePath(), root)) << Platform::machineHivePath();
}

TEST(TestIsolation, EachProcessGetsItsOwnFolderAndLeavesNothing) {
    const std::string outer = privateRoot();
    ASSERT_FALSE(outer.empty()) << variable("HOME");
    std::string created;
    {
        testsupport::IsolatedUserState inner;
        created = inner.root();
        EXPECT_NE(created, outer);
        EXPECT_TRUE(inside(variable("XDG_RUNTIME_DIR"), created));
        EXPECT_TRUE(inside(variable("DROPVERTER_USER_HIVE"), created));
    }
    // access with F_OK failing shows the inner folder is gone once its destructor has run.
    EXPECT_NE(::access(created.c_str(), F_OK), 0) << created;
    EXPECT_EQ(privateRoot(), outer);
    EXPECT_TRUE(inside(variable("XDG_RUNTIME_DIR"), outer));
}

} // namespace
