#include "RunCommand.h"

#include "DropconvWindow.h"
#include "FileResults.h"
#include "Interrupt.h"
#include "JsonOutput.h"
#include "LineInput.h"
#include "ProgressOutput.h"
#include "TerminalPrompts.h"

#include "app/DropverterApp.h"
#include "framework/headless/HeadlessBackend.h"
#include "resources/Resources.h"

#include <platform/named_mutex.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace Dropconv {

namespace {

using namespace std::chrono_literals;

constexpr auto kPollInterval = 50ms;

void SetUpControls(CDropverterDlg& window, const CommandLine& commandLine) {
    if (commandLine.formatIndex)
        window.UserSelect(res::IDC_FORMAT_LIST, *commandLine.formatIndex);
    if (commandLine.askSameName)
        window.UserSetCheck(res::IDC_ASK_SAME_NAME, *commandLine.askSameName);
    if (commandLine.sameFolder == true) {
        window.UserClick(res::IDC_SAME_FOLDER);
    } else if (commandLine.sameFolder == false) {
        window.UserClick(res::IDC_SPECIFIED_FOLDER);
        // In the window's list for this run only: the history is not written back.
        window.AddFolderToHistory(*commandLine.outputFolder);
    }
}

class Driver {
public:
    Driver(CDropverterDlg& window, const CommandLine& commandLine, ProgressOutput& progress)
        : m_window(window), m_commandLine(commandLine), m_progress(progress) {}

    // Runs as the window's user: on the user-interface thread, while the window is shown.
    void operator()(fw::CDialog&) {
        SetUpControls(m_window, m_commandLine);
        // The list shows only this run's lines from now on.
        m_window.ResetContent(res::IDC_PROGRESS_LIST);
        m_window.UserDropFiles(m_commandLine.files);
        m_queued = m_window.Jobs().size();
        if (m_window.IsRunActive())
            WaitForTheRun();
        Update(true);
        m_results = ResultsInGivenOrder(m_commandLine.files, m_window.Jobs(), m_window.Refusals());
        if (m_window.IsOpen() && !m_window.HasEnded())
            m_window.UserClick(res::IDC_EXIT);
    }

    bool Shown() const { return m_shown; }
    void MarkShown() { m_shown = true; }

    // The result of every file given, once the run has ended.
    const std::vector<CConvertJob>& Results() const { return m_results; }

private:
    void WaitForTheRun() {
        while (m_window.IsRunActive()) {
            fw::ProcessEventsUntil(
                [this] {
                    Update(false);
                    return !m_window.IsRunActive() || InterruptPending();
                },
                kPollInterval);
            if (TakeInterrupt()) {
                // The exit button: stops the converter, or between converters ends the run.
                m_progress.ClearStatus();
                std::fputs("dropconv: stopping\n", stderr);
                m_window.UserClick(res::IDC_EXIT);
            }
        }
    }

    void Update(bool runEnded) {
        RefreshLines();
        m_progress.Update(m_lines, m_window.GetDlgItemText(res::IDC_STATUS), m_queued, runEnded);
        if (runEnded)
            m_progress.ClearStatus();
    }

    // The run only appends lines and replaces its last one, so only the last known line and
    // the new ones are read again (a long run stays linear).
    void RefreshLines() {
        const int count = m_window.GetCount(res::IDC_PROGRESS_LIST);
        if (count < static_cast<int>(m_lines.size())) {
            m_lines = m_window.GetItems(res::IDC_PROGRESS_LIST);
            return;
        }
        const int from = m_lines.empty() ? 0 : static_cast<int>(m_lines.size()) - 1;
        m_lines.resize(static_cast<std::size_t>(count));
        for (int i = from; i < count; ++i)
            m_lines[static_cast<std::size_t>(i)] =
                m_window.GetLBText(res::IDC_PROGRESS_LIST, i).value_or(std::string());
    }

    CDropverterDlg& m_window;
    const CommandLine& m_commandLine;
    ProgressOutput& m_progress;
    std::vector<std::string> m_lines;
    std::size_t m_queued = 0;
    std::vector<CConvertJob> m_results;
    bool m_shown = false;
};

} // namespace

int runCommand(const CommandLine& commandLine) {
    // The window's lock: both would write the same password record.
    CDropverterApp app;
    if (app.AcquireInstanceMutex() == Platform::NamedMutex::State::AlreadyExists) {
        std::fputs("dropconv: Dropverter or another dropconv is running; only one may convert "
                   "at a time\n",
                   stderr);
        return kExitUsage;
    }

    fw::headless::HeadlessBackend backend;
    fw::BackendScope scope(backend);
    InstallInterruptHandler();

    LineInput input(STDIN_FILENO);
    TerminalPrompts prompts(input);
    ProgressOutput progress(stdout, stderr, isatty(STDERR_FILENO) != 0,
                            commandLine.quiet || commandLine.json, commandLine.quiet);

    CDropconvWindow window(app);
    Driver driver(window, commandLine, progress);

    backend.setMessageBoxHandler([&](const fw::MessageBoxRequest& request) {
        progress.ClearStatus();
        std::fprintf(stderr, "%s\n", request.text.c_str());
        return fw::IDOK;
    });
    backend.setDialogHandler([&](fw::CDialog& prompt) {
        progress.ClearStatus();
        prompts.Answer(prompt);
    });
    backend.answerNextDialog([&](fw::CDialog& shown) {
        driver.MarkShown();
        driver(shown);
    });

    window.DoModal();
    if (!driver.Shown())
        return kExitNotAll; // not installed: the window said so and closed
    PrintReasons(stderr, driver.Results());
    if (commandLine.json) {
        for (const CConvertJob& job : driver.Results())
            std::fprintf(stdout, "%s\n", JobJson(job).c_str());
        std::fflush(stdout);
    }
    if (InterruptArrived())
        return kExitStopped;
    return ExitCodeOf(driver.Results());
}

} // namespace Dropconv
