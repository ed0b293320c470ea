#pragma once

// The main window: output format, output folder and its history, the same-name check box,
// the progress list, and the run state of a conversion.
//
// Conversion run (the drop handler and the worker live in frontend/conversion):
// - OnDropFiles() is declared here and defined by the conversion code.
// - The window owns the worker thread. StartRun(body) starts body on a new thread; the run is
//   active until body returns. Only one run exists at a time (drops are refused while one is
//   active, see EnterRunState()).
// - The worker changes controls through the ordinary CDialog calls (the framework carries them
//   to the user-interface thread) and calls EnterRunState() / LeaveRunState() itself.
// - Closing the window during a run: OnClose(), the exit button outside a converter and the
//   destroy step all call StopAndJoinRun() first. It sets the closing flag, shuts the
//   launcher down (the running converter is killed, every later launch returns 32 at once),
//   handles user-interface events until body has returned and joins the thread. The worker
//   should test IsStopping() between files and skip its prompts once it is set.
// - The converter-running flag is the launcher's (Launcher().IsRunning(), guarded by the
//   application's lock). The exit button during a run is StopRun(): the converter at work is
//   ended and the worker, testing IsStopping() between files, ends the run.

#include "app/DropverterApp.h"
#include "conversion/ConvertFormat.h"
#include "framework/Dialog.h"
#include "launcher/ConverterLauncher.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class CDropverterDlg : public fw::CDialog {
public:
    explicit CDropverterDlg(CDropverterApp& app, fw::CDialog* parent = nullptr);
    ~CDropverterDlg() override;

    CDropverterApp& App() const { return m_app; }
    CConverterLauncher& Launcher() { return m_launcher; }

    // Ends in a separator; set once start-up found it.
    const std::string& InstallFolder() const { return m_installFolder; }
    // The private temporary folder, without a trailing separator; empty when none was made.
    const std::string& TempFolder() const { return m_tempFolder; }
    bool IsInitialised() const { return m_initialised != 0; }
    bool IsOptionSheetOpen() const { return m_optionSheetOpen != 0; }

    // --- folder history ------------------------------------------------------------------
    // Moves a folder already in the history (compared ignoring case) to the front, or puts a
    // new one there; then refills the folder list with entry 0 selected.
    void AddFolderToHistory(const std::string& folder);
    // Removes the first entry equal to folder (exact comparison); false when there is none.
    bool RemoveFolderFromHistory(const std::string& folder);
    // After a failed existence test: drops the selected line of the folder list, selects
    // line 0, and removes the first history entry equal to folder.
    void RemoveMissingOutputFolder(const std::string& folder);
    const std::vector<std::string>& FolderHistory() const { return m_folderHistory; }
    static bool FolderExists(const std::string& folder);

    // --- run state -----------------------------------------------------------------------
    // Exit button labelled "中止", the other controls disabled, drops refused.
    void EnterRunState();
    // Exit button labelled "終了(&E)", controls enabled again (the folder list only in
    // specified-folder mode), status line set to the end-of-run text, drops accepted.
    void LeaveRunState();
    void StartRun(std::function<void()> body);
    bool IsRunActive() const { return m_runActive.load(); }
    bool IsClosing() const { return m_closing.load(); }
    // Whether the run should end before its next file: stopped with "中止", or closing.
    bool IsStopping() const { return m_stopRequested.load() || m_closing.load(); }
    // The stop button during a run: ends the converter at work and the run, never the window.
    void StopRun();
    void StopAndJoinRun();
    // A close asked for from outside the window (a stop signal), on the user-interface
    // thread but never from a queued call (the close waits for the worker): stops the run,
    // then closes the window through its close box, which saves the settings and removes the
    // temporary folder. While a prompt or sheet is open above the window, it ends that one
    // and returns false: call again after the event loop has run.
    bool CloseFromOutside();

    // --- handlers (public so that other windows and the command-line front end reach them)
    void OnHelp();
    void OnSettings();
    void OnBrowse();
    void OnExitButton();
    void OnSameFolder();
    void OnSpecifiedFolder();

    // The job list of the current run; filled by the drop handler, read by the worker, which
    // writes each job's result (and a renamed output) back. Read the results once the run has
    // ended.
    std::vector<CConvertJob>& Jobs() { return m_jobs; }
    // The dropped files the last drop refused, in drop order, each with its result: files that
    // are not PDF files, or every file when the output folder is missing.
    std::vector<CConvertJob>& Refusals() { return m_refusals; }

protected:
    // Removes the private temporary folder and forgets it (exit step).
    void RemoveTempFolder();

    void OnCreate() override;
    bool OnInitDialog() override;
    void OnClose() override;
    void OnSysCommand(int command) override;
    void OnDropFiles(const std::vector<std::string>& paths) override;
    bool PreTranslateMessage(const fw::KeyMessage& message) override;
    void OnDestroy() override;

private:
    // At start-up, holding the single-instance mutex: zeroes a password that a dead run left
    // in the store and removes the temporary folder it left.
    void CleanUpAfterDeadRun();
    bool FindInstallFolder();
    void FillFormatList();
    void RestoreControlStates();
    void RestoreWindowPosition();
    void FillProgressInvitation();
    void LoadFolderHistory();
    void RebuildFolderList();
    void SaveSettings();
    void JoinFinishedRun();

    CDropverterApp& m_app;
    CConverterLauncher m_launcher;
    int m_icon;
    std::string m_installFolder;
    std::string m_tempFolder;
    int m_initialised = 0;
    int m_optionSheetOpen = 0;
    std::vector<std::string> m_folderHistory;
    std::vector<CConvertJob> m_jobs;
    std::vector<CConvertJob> m_refusals;

    std::thread m_worker;
    std::atomic<bool> m_runActive{false};
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_stopRequested{false};
    bool m_closeInProgress = false;
};
