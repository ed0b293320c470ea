// Commands of the main window: key filter, help, about box, exit button and the run state.

#include "WindowsFixture.h"

#include "resources/Resources.h"

#include <atomic>
#include <csignal>
#include <thread>

namespace windows_test {
namespace {

// Focus runs over no control (0), the three lists, both check boxes and the status line, then over
// the buttons. A false return means the key was not taken as a button press. Enter or Escape there
// must leave the window open, and Escape on a button is ignored too. Only Enter on a button acts,
// as the steps below show.
TEST_F(WindowsTest, EnterAndEscapeNeverCloseTheWindowFromTheLists) {
    install();
    runMainWindow([&](CDropverterDlg& w) {
        for (int focus : {0, res::IDC_FORMAT_LIST, res::IDC_FOLDER_LIST, res::IDC_PROGRESS_LIST,
                          res::IDC_ASK_SAME_NAME, res::IDC_SAME_FOLDER, res::IDC_STATUS}) {
            SCOPED_TRACE(focus);
            EXPECT_FALSE(w.UserKeyDown(fw::Key::Enter, focus)); // swallowed
            EXPECT_FALSE(w.UserKeyDown(fw::Key::Escape, focus));
            EXPECT_TRUE(w.IsOpen());
            EXPECT_FALSE(w.HasEnded());
        }
        for (int button : {res::IDC_EXIT, res::IDC_SETTINGS, res::ID_HELP, res::IDC_BROWSE}) {
            SCOPED_TRACE(button);
            EXPECT_FALSE(w.UserKeyDown(fw::Key::Escape, button));
            EXPECT_FALSE(w.HasEnded());
        }
        // Nothing has been opened yet, so the single document counted after the Enter on help can
        // only come from that press.
        EXPECT_TRUE(backend.openedDocuments().empty());
        // Enter on a button presses it: help opens its page, exit closes the window.
        EXPECT_TRUE(w.UserKeyDown(fw::Key::Enter, res::ID_HELP));
        EXPECT_EQ(backend.openedDocuments().size(), 1u);
        EXPECT_FALSE(w.HasEnded());
        EXPECT_TRUE(w.UserKeyDown(fw::Key::Enter, res::IDC_EXIT));
        EXPECT_TRUE(w.HasEnded());
    });
    // A stored format index after the run shows that the window ended through the exit step that
    // writes the settings, and did not just vanish.
    EXPECT_EQ(userInt("OutWP", "mode"), 0); // closed through the exit step
}

// Help is expected to open manual/control.html under the install folder, both from the button and
// from F1 while a list has focus. While the option sheet is shown modally, the main window's help
// handler opens nothing.
TEST_F(WindowsTest, HelpOpensTheControlPageUnlessTheOptionSheetIsOpen) {
    const std::string installFolder = install();
    const std::string page = installFolder + "manual/control.html";
    // Opening the document is made to fail here, and the test checks at the end that no message
    // box appeared, so a failed open stays silent.
    backend.setOpenDocumentResult(false); // a failure is not reported
    runMainWindow([&](CDropverterDlg& w) {
        ASSERT_TRUE(w.UserClick(res::ID_HELP));
        EXPECT_TRUE(w.UserKeyDown(fw::Key::F1, res::IDC_FORMAT_LIST));
        // Two entries for the same page: one from the click and one from F1.
        EXPECT_EQ(backend.openedDocuments(), (std::vector<std::string>{page, page}));
        // The scripted answer runs while the sheet is modal, so it sees the main window as it is
        // during the sheet.
        backend.answerNextDialog([&](fw::CDialog& sheet) {
            EXPECT_TRUE(w.IsOptionSheetOpen());
            w.OnHelp(); // the help command reaching the main window while the sheet is open
            // Still two: the help call made while the sheet was open added nothing.
            EXPECT_EQ(backend.openedDocuments().size(), 2u);
            sheet.UserClick(fw::IDCANCEL);
        });
        ASSERT_TRUE(w.UserClick(res::IDC_SETTINGS));
        // After cancel the sheet flag is cleared, so the next help call opens the page again and
        // the count reaches three.
        EXPECT_FALSE(w.IsOptionSheetOpen());
        w.OnHelp();
        EXPECT_EQ(backend.openedDocuments().size(), 3u);
    });
    EXPECT_TRUE(backend.messageBoxes().empty());
}

// System command ids 16, 17 and 31 (the lowest, the next and the highest of the range) each open
// the about box as a child of the main window. Ids 32 and 15, just outside the range, open no
// dialog.
TEST_F(WindowsTest, SystemCommandsSixteenToThirtyOneOpenTheAboutBox) {
    install();
    runMainWindow([&](CDropverterDlg& w) {
        for (int command : {16, 17, 31}) {
            SCOPED_TRACE(command);
            bool shown = false;
            backend.answerNextDialog([&](fw::CDialog& about) {
                shown = true;
                EXPECT_EQ(about.TemplateId(), res::IDD_ABOUTBOX);
                EXPECT_EQ(about.GetParent(), &w);
                about.UserClick(fw::IDOK);
            });
            ASSERT_TRUE(w.UserSysCommand(command));
            EXPECT_TRUE(shown);
        }
        // The dialog count is taken before the two out-of-range commands, so an equal count
        // afterwards means neither of them showed a dialog.
        const std::size_t before = backend.shownDialogs().size();
        ASSERT_TRUE(w.UserSysCommand(32));
        ASSERT_TRUE(w.UserSysCommand(15));
        EXPECT_EQ(backend.shownDialogs().size(), before);
        EXPECT_FALSE(w.HasEnded());
        ASSERT_TRUE(w.UserSysCommand(fw::SC_CLOSE));
        EXPECT_TRUE(w.HasEnded());
    });
}

// A stored format of 3 must not reorder the sheet. The sheet keeps its title and three tabs in a
// fixed order, starts on the first tab and has no parent window.
TEST_F(WindowsTest, SettingsButtonShowsTheSheetWithItsThreePagesInOrder) {
    install();
    storeUserInt("OutWP", "mode", 3); // the text format does not change the page order
    runMainWindow([&](CDropverterDlg& w) {
        backend.answerNextDialog([&](fw::CDialog& sheet) {
            EXPECT_EQ(sheet.GetWindowText(), "変換条件");
            EXPECT_EQ(
                sheet.GetItems(fw::IDC_SHEET_TAB),
                (std::vector<std::string>{"PDFの読み込み", "Wordの書き出し", "Textの書き出し"}));
            EXPECT_EQ(sheet.GetCurSel(fw::IDC_SHEET_TAB), 0);
            EXPECT_EQ(sheet.GetParent(), nullptr);
            sheet.UserClick(fw::IDCANCEL);
        });
        ASSERT_TRUE(w.UserClick(res::IDC_SETTINGS));
    });
    // Zero pending answers shows that the sheet really was shown and used the scripted answer.
    EXPECT_EQ(backend.pendingDialogAnswers(), 0);
}

// Only the running flag is set and no child process exists. With the flag set, the first exit
// click clears it as a stop request and the window stays. The second click, with nothing running,
// closes the window.
TEST_F(WindowsTest, ExitButtonStopsARunningConverterAndOtherwiseCloses) {
    install();
    runMainWindow([&](CDropverterDlg& w) {
        w.Launcher().SetRunningFlag();
        ASSERT_TRUE(w.UserClick(res::IDC_EXIT));
        EXPECT_FALSE(w.HasEnded());
        EXPECT_FALSE(w.Launcher().IsRunning()); // the stop request
        ASSERT_TRUE(w.UserClick(res::IDC_EXIT));
        EXPECT_TRUE(w.HasEnded());
    });
}

TEST_F(WindowsTest, RunStateDisablesTheControlsAndTheEndRestoresThem) {
    install();
    const std::vector<int> locked = {res::IDC_SETTINGS,      res::ID_HELP,
                                     res::IDC_BROWSE,        res::IDC_FORMAT_LIST,
                                     res::IDC_SAME_FOLDER,   res::IDC_SPECIFIED_FOLDER,
                                     res::IDC_ASK_SAME_NAME, res::IDC_FOLDER_LIST};
    // Both folder modes are run because leaving the run state enables the folder list only in
    // specified-folder mode.
    for (bool specified : {false, true}) {
        SCOPED_TRACE(specified);
        runMainWindow([&](CDropverterDlg& w) {
            if (specified) {
                ASSERT_TRUE(w.UserClick(res::IDC_SPECIFIED_FOLDER));
            }
            // From a worker thread, as the conversion run does it.
            runOnWorker([&] { w.EnterRunState(); });
            EXPECT_EQ(w.GetDlgItemText(res::IDC_EXIT), "中止");
            for (int id : locked) {
                EXPECT_FALSE(w.IsDlgItemEnabled(id)) << id;
            }
            EXPECT_TRUE(w.IsDlgItemEnabled(res::IDC_EXIT));
            EXPECT_FALSE(w.AcceptsFiles());
            // Files dropped during a run are refused.
            EXPECT_FALSE(w.UserDropFiles({dir.file("a.pdf")}));

            runOnWorker([&] { w.LeaveRunState(); });
            EXPECT_EQ(w.GetDlgItemText(res::IDC_EXIT), "終了(&E)");
            for (int id : locked) {
                // With specified false (same-folder mode) the folder list stays disabled after the
                // run, and every other locked control comes back enabled. With specified true all
                // of them do.
                const bool expected = id != res::IDC_FOLDER_LIST || specified;
                EXPECT_EQ(w.IsDlgItemEnabled(id), expected) << id;
            }
            // After a run, browse is enabled even in same-folder mode, whereas at first start in
            // that mode it is disabled.
            EXPECT_TRUE(w.IsDlgItemEnabled(res::IDC_BROWSE)); // also in same-folder mode
            EXPECT_EQ(
                w.GetDlgItemText(res::IDC_STATUS),
                "変換完了しました。続けて変換するPDFファイルをドラッグ＆ドロップしてください。");
            EXPECT_TRUE(w.AcceptsFiles());
        });
    }
}

// Way 0 uses the close box and way 1 presses exit twice. In both, the worker keeps writing to the
// progress list until it is told to stop. The window must end only after the worker has left its
// run state, without any forced end, and it must remove its temporary folder and save the
// settings.
TEST_F(WindowsTest, ClosingDuringARunStopsAndJoinsTheWorkerFirst) {
    install();
    std::atomic<int> linesWritten{0};
    std::atomic<bool> sawClosing{false};
    std::string tempFolder;
    for (int closeWay = 0; closeWay < 2; ++closeWay) {
        SCOPED_TRACE(closeWay);
        runMainWindow([&](CDropverterDlg& w) {
            // The path is kept outside the window so that it can still be checked after the window
            // has gone.
            tempFolder = w.TempFolder();
            w.StartRun([&w, &linesWritten, &sawClosing] {
                w.EnterRunState();
                // A worker that keeps using the window until it is told the window closes.
                while (!w.IsStopping()) {
                    w.AddString(res::IDC_PROGRESS_LIST, "line");
                    ++linesWritten;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                sawClosing = true;
                // The user presses exit and the close box again while the window waits.
                if (w.IsClosing()) {
                    fw::PostToUiThread([&w] {
                        w.UserClick(res::IDC_EXIT);
                        w.UserClose();
                    });
                }
                // The pause keeps the worker alive after it has posted, so the posted clicks are
                // handled while the window is still waiting.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                w.LeaveRunState();
            });
            // Waiting for three lines makes sure the worker is inside its loop and using the
            // window before the close starts.
            fw::ProcessEventsUntil([&] { return linesWritten.load() >= 3; },
                                   std::chrono::seconds(10));
            EXPECT_TRUE(w.IsRunActive());
            if (closeWay == 0) {
                ASSERT_TRUE(w.UserClose());
            } else {
                // During a run "中止" stops the run, also when no converter runs, and the
                // window stays; the next click closes it.
                ASSERT_TRUE(w.UserClick(res::IDC_EXIT));
                EXPECT_FALSE(w.HasEnded());
                EXPECT_TRUE(fw::ProcessEventsUntil([&] { return !w.IsRunActive(); },
                                                   std::chrono::seconds(10)));
                EXPECT_FALSE(w.HasEnded());
                ASSERT_TRUE(w.UserClick(res::IDC_EXIT));
            }
            EXPECT_FALSE(w.IsRunActive());
            EXPECT_TRUE(w.HasEnded());
        });
        EXPECT_TRUE(sawClosing.load());
        EXPECT_GE(linesWritten.load(), 3);
        // No forced end means the worker finished by itself after seeing the stop, instead of
        // being cut off.
        EXPECT_EQ(backend.forcedEnds(), 0);
        EXPECT_FALSE(std::filesystem::exists(tempFolder));
        EXPECT_EQ(userInt("OutWP", "mode"), 0);
        // The shared counters are reset so that the second way starts from zero.
        sawClosing = false;
        linesWritten = 0;
    }
}

// Each run is waited on until it is no longer active before the next one starts. The worker
// captures i by reference, so "run 2" is correct only because every run is over before the loop
// advances.
TEST_F(WindowsTest, ASecondRunWaitsForTheFirstWorkerToBeJoined) {
    install();
    runMainWindow([&](CDropverterDlg& w) {
        std::atomic<int> runs{0};
        for (int i = 0; i < 3; ++i) {
            w.StartRun([&] {
                w.SetDlgItemText(res::IDC_STATUS, "run " + std::to_string(i));
                ++runs;
            });
            fw::ProcessEventsUntil([&] { return !w.IsRunActive(); }, std::chrono::seconds(10));
        }
        EXPECT_EQ(runs.load(), 3);
        EXPECT_EQ(w.GetDlgItemText(res::IDC_STATUS), "run 2");
    });
}

} // namespace
} // namespace windows_test

namespace windows_test {
namespace {

// A converter that records its process id and then sleeps far longer than any test.
std::string installSleepingConverter(const std::string& installFolder) {
    // The process id is written to a .part file and then renamed, so the test never reads a
    // half-written id. exec keeps the same process id for the sleep.
    const std::string pidFile = installFolder + "converter.pid";
    const std::string program = installFolder + "Outdoc.exe";
    TestSupport::writeFile(program, "#!/bin/sh\necho $$ > '" + pidFile + ".part'\nmv '" + pidFile +
                                        ".part' '" + pidFile + "'\nexec sleep 60\n");
    // The script has to be executable for the launcher to start it.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    return pidFile;
}

bool processAlive(pid_t pid) {
    // Signal 0 checks only whether the process exists. A zombie still answers, so false also means
    // that the child was reaped.
    return ::kill(pid, 0) == 0;
}

// Both the stop button and the close box must end a converter child that would otherwise sleep for
// a minute.
TEST_F(WindowsTest, StopOrCloseDuringAConverterEndsTheChild) {
    const std::string installFolder = install();
    const std::string pidFile = installSleepingConverter(installFolder);
    for (bool closeWindow : {false, true}) {
        SCOPED_TRACE(closeWindow ? "close box" : "exit button labelled 中止");
        // The id file from the previous round is removed, so the wait below sees only this round's
        // child.
        std::filesystem::remove(pidFile);
        std::atomic<int> result{-1};
        pid_t child = 0;
        runMainWindow([&](CDropverterDlg& w) {
            w.StartRun([&] {
                w.EnterRunState();
                result = w.Launcher().RunConverter("Outdoc.exe", dir.file("in.pdf"),
                                                   dir.file("out.doc"));
                w.LeaveRunState();
            });
            ASSERT_TRUE(fw::ProcessEventsUntil(
                [&] { return w.Launcher().IsRunning() && std::filesystem::exists(pidFile); },
                std::chrono::seconds(20)));
            child = static_cast<pid_t>(std::stoi(TestSupport::readFile(pidFile)));
            ASSERT_TRUE(processAlive(child));
            if (closeWindow) {
                ASSERT_TRUE(w.UserClose());
                EXPECT_TRUE(w.HasEnded());
            } else {
                ASSERT_TRUE(w.UserClick(res::IDC_EXIT));
                EXPECT_FALSE(w.HasEnded()); // the stop request keeps the window open
                ASSERT_TRUE(fw::ProcessEventsUntil([&] { return !w.IsRunActive(); },
                                                   std::chrono::seconds(20)));
                EXPECT_EQ(w.GetDlgItemText(res::IDC_EXIT), "終了(&E)");
            }
            EXPECT_FALSE(w.IsRunActive());
        });
        // Both ways are expected to give the same result code from the converter call.
        EXPECT_EQ(result.load(), 32);
        ASSERT_GT(child, 0);
        EXPECT_FALSE(processAlive(child)); // killed and reaped
    }
}

} // namespace
} // namespace windows_test
