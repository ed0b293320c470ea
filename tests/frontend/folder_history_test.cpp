/*
 * Tests how CDropverterApp stores the output-folder history as numbered outpath values under
 * PDFtoWP_OUTFolder, in a user hive file that SetUp moves into a temporary folder. Saving writes
 * every entry and drops the old ones. Loading reads only the first ten indices, skips gaps and the
 * exact value invalid, and keeps index order. A helper process is killed in the middle of a save
 * to show that the previous history survives whole and that the hive can be written again at once.
 */
#include "app/DropverterApp.h"

#include <platform/process.h>

#include "TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <thread>

namespace {

using TestSupport::TempDir;

class FolderHistoryTest : public ::testing::Test {
protected:
    // Each test gets a fresh hive file inside its own temporary folder, so no history carries over
    // between tests.
    void SetUp() override { ::setenv("DROPVERTER_USER_HIVE", dir.file("user.hive").c_str(), 1); }

    static std::vector<std::string> numbered(const std::string& prefix, int count) {
        std::vector<std::string> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back(prefix + std::to_string(i) + "/");
        return entries;
    }

    TempDir dir;
    CDropverterApp app;
};

// All twelve entries are written, as the readable outpath-11 shows, yet load returns only indices
// 0 to 9.
TEST_F(FolderHistoryTest, TwelveEntriesAreWrittenAndTenReadBack) {
    const std::vector<std::string> history = numbered("/data/out-", 12);
    ASSERT_TRUE(app.SaveFolderHistory(history));
    EXPECT_EQ(app.ReadSettingString("PDFtoWP_OUTFolder", "outpath-11", "invalid"), "/data/out-11/");
    EXPECT_EQ(app.LoadFolderHistory(),
              std::vector<std::string>(history.begin(), history.begin() + 10));
}

TEST_F(FolderHistoryTest, SaveReplacesTheWholeOldHistory) {
    ASSERT_TRUE(app.SaveFolderHistory(numbered("/old-", 5)));
    ASSERT_TRUE(app.SaveFolderHistory({"/new/"}));
    EXPECT_EQ(app.LoadFolderHistory(), std::vector<std::string>{"/new/"});
    ASSERT_TRUE(app.SaveFolderHistory({}));
    EXPECT_TRUE(app.LoadFolderHistory().empty());
}

// Only the exact lowercase sentinel is skipped: the capitalised Invalid at index 6 comes back as a
// folder.
TEST_F(FolderHistoryTest, GapsAndSentinelValuesAreSkipped) {
    ASSERT_TRUE(app.WriteSettingString("PDFtoWP_OUTFolder", "outpath-3", "/three/"));
    ASSERT_TRUE(app.WriteSettingString("PDFtoWP_OUTFolder", "outpath-7", "/seven/"));
    ASSERT_TRUE(app.WriteSettingString("PDFtoWP_OUTFolder", "outpath-5", "invalid"));
    ASSERT_TRUE(app.WriteSettingString("PDFtoWP_OUTFolder", "outpath-6", "Invalid"));
    EXPECT_EQ(app.LoadFolderHistory(), (std::vector<std::string>{"/three/", "Invalid", "/seven/"}));
}

// A save killed half-way leaves the previous history whole.
TEST_F(FolderHistoryTest, InterruptedSaveKeepsThePreviousHistory) {
    const std::vector<std::string> old = numbered("/old-", 10);
    ASSERT_TRUE(app.SaveFolderHistory(old));

    const std::string started = dir.file("started");
    // The save runs in a separate process so it can be killed with SIGKILL mid-way. Its arguments
    // are passed through as given, and the test waits for the started file it creates.
    Platform::ChildProcess saver = Platform::ChildProcess::spawn(
        HISTORY_SAVER_PATH, {HISTORY_SAVER_PATH, "200000", "/new-", started},
        Platform::EnvironmentBlock::fromProcess());
    ASSERT_TRUE(saver.isStarted());
    for (int i = 0; i < 3000 && !std::filesystem::exists(started); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(started));
    // A further 300 ms lets the save proceed before the kill. The zero-timeout wait must still see
    // the process running, otherwise nothing would have been interrupted.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(saver.wait(std::chrono::milliseconds(0)), Platform::ChildProcess::WaitResult::Running)
        << "the save ended before it could be interrupted";
    ::kill(saver.pid(), SIGKILL);
    ASSERT_EQ(saver.wait(std::chrono::seconds(30)), Platform::ChildProcess::WaitResult::Exited);

    EXPECT_EQ(app.LoadFolderHistory(), old);
    // The hive is usable again at once.
    ASSERT_TRUE(app.SaveFolderHistory({"/after/"}));
    EXPECT_EQ(app.LoadFolderHistory(), std::vector<std::string>{"/after/"});
}

} // namespace
