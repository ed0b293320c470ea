// Stop signals (SIGTERM, SIGHUP, SIGINT) close the desktop program through its normal close
// path: the run stops, the converter ends, the password leaves the store, the settings are
// saved and the private temporary folder goes. In the process with the real window and a slow
// converter, and as a real dropverter process.

#include "DropverterFixture.h"
#include "mainwindow/DropverterDlg.h"
#include "qtbackend/StopSignalWatcher.h"
#include "resources/Resources.h"

#include <platform/temp_folder.h>

#include <QLineEdit>
#include <QTest>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>

namespace guitest {
namespace {

namespace fs = std::filesystem;
using namespace res;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool ProcessEnded(const fs::path& pidFile) {
    const int pid = std::atoi(ReadText(pidFile).c_str());
    return pid > 0 && ::kill(pid, 0) != 0;
}

class StopSignalTest : public DropverterTest, public ::testing::WithParamInterface<int> {
protected:
    std::vector<std::uint8_t> PasswordField() const {
        const std::vector<std::uint8_t> record = StoredRecord("ENGOPTION\\PD0000R", "ReadOption");
        if (record.size() < 65)
            return {};
        return {record.begin() + 32, record.begin() + 65};
    }
};

// A signal while the converter of a password-protected file runs.
TEST_P(StopSignalTest, ASignalDuringAConversionClosesThroughTheClosePath) {
    InstallSlowConverter("Outtxt.exe", 30);
    app.WriteSettingInt("OutWP", "mode", 3);
    app.WriteSettingInt("CheckExistSameFile", "CheckON", 0);
    const fs::path locked = MakeLockedPdf("locked.pdf", "himitsu");
    const fs::path never = MakePdf("never.pdf");
    CDropverterDlg window(app);
    fwqt::StopSignalWatcher watcher([&] { return window.CloseFromOutside(); });
    std::string tempFolder;
    std::vector<std::uint8_t> fieldDuringRun;
    const int code = RunModal(window, [&] {
        tempFolder = window.TempFolder();
        WhenModalAppears(IDD_PASSWORD, nullptr, [](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QString("control-%1").arg(IDC_PASSWORD));
            QTest::keyClicks(edit, "himitsu");
            QTest::mouseClick(dialog->findChild<QWidget*>(QString("control-%1").arg(fw::IDOK)),
                              Qt::LeftButton);
        });
        ASSERT_TRUE(DropFiles(WindowOf(window), {locked, never}));
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(temp / "Outtxt.exe.pid"); }));
        fieldDuringRun = PasswordField();
        ::kill(::getpid(), GetParam());
        // The close path ends the modal loop; nothing else does.
        WaitUntil([&] { return window.HasEnded(); }, 20s);
    });
    EXPECT_EQ(code, fw::IDCANCEL);
    EXPECT_EQ(fieldDuringRun.size(), 33u);
    EXPECT_NE(fieldDuringRun, std::vector<std::uint8_t>(33, 0)) << "the converter had it";
    EXPECT_EQ(PasswordField(), std::vector<std::uint8_t>(33, 0));
    EXPECT_TRUE(ProcessEnded(temp / "Outtxt.exe.pid"));
    EXPECT_FALSE(window.IsRunActive());
    EXPECT_FALSE(tempFolder.empty());
    EXPECT_FALSE(fs::exists(tempFolder));
    EXPECT_FALSE(fs::exists(inputs / "never.txt"));
    // The exit step saved the window's settings.
    EXPECT_NE(app.ReadSettingInt("DlgPosition", "right", -1), -1);
}

// A signal while the password prompt waits for the user: the prompt goes, then the window.
TEST_P(StopSignalTest, ASignalAtThePasswordPromptClosesThePromptAndTheWindow) {
    app.WriteSettingInt("OutWP", "mode", 3);
    app.WriteSettingInt("CheckExistSameFile", "CheckON", 0);
    const fs::path locked = MakeLockedPdf("asked.pdf", "himitsu");
    CDropverterDlg window(app);
    fwqt::StopSignalWatcher watcher([&] { return window.CloseFromOutside(); });
    bool promptShown = false;
    const int code = RunModal(window, [&] {
        WhenModalAppears(IDD_PASSWORD, nullptr, [&](QWidget*) {
            promptShown = true;
            ::kill(::getpid(), GetParam());
        });
        ASSERT_TRUE(DropFiles(WindowOf(window), {locked}));
        WaitUntil([&] { return window.HasEnded(); }, 20s);
    });
    EXPECT_TRUE(promptShown);
    EXPECT_EQ(code, fw::IDCANCEL);
    EXPECT_FALSE(window.IsRunActive());
    EXPECT_FALSE(fs::exists(inputs / "asked.txt"));
}

INSTANTIATE_TEST_SUITE_P(Signals, StopSignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& param) {
                             return std::string(sigabbrev_np(param.param));
                         });

// The real program: SIGTERM ends it with its exit step (exit status 0, settings saved, its
// temporary folder removed), not by the signal's default action.
TEST_F(DropverterTest, TheProgramEndsThroughItsExitStepOnSigterm) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const fs::path tmp = temp / "tmp";
    fs::create_directories(tmp);
    setenv("TMPDIR", tmp.c_str(), 1);
    const pid_t program = StartDropverterProgram(temp / "program.log");
    ASSERT_GT(program, 0);
    // The running window remembers its temporary folder beside the lock.
    const fs::path record = temp / "runtime" / "DropverterApp_PDF3.tmpfolder";
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(record); }, 30s));
    std::string remembered = ReadText(record);
    remembered = remembered.substr(remembered.find('/'));
    remembered.pop_back(); // the line's end
    EXPECT_TRUE(fs::is_directory(remembered));
    std::this_thread::sleep_for(300ms);

    ::kill(program, SIGTERM);
    int status = 0;
    bool ended = false;
    for (int i = 0; i < 1500 && !ended; ++i) {
        ended = ::waitpid(program, &status, WNOHANG) == program;
        if (!ended)
            std::this_thread::sleep_for(20ms);
    }
    unsetenv("TMPDIR");
    if (!ended) {
        ::kill(program, SIGKILL);
        ::waitpid(program, &status, 0);
        FAIL() << "the program did not end";
    }
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(fs::exists(remembered));
    EXPECT_FALSE(fs::exists(record));
    EXPECT_NE(app.ReadSettingInt("DlgPosition", "right", -1), -1);
}

} // namespace
} // namespace guitest
