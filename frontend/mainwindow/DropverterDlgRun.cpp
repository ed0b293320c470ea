// The run state of the window and the ownership of the conversion worker.

#include "mainwindow/DropverterDlg.h"

#include "framework/Backend.h"
#include "resources/Resources.h"

#include <cstdio>
#include <exception>

namespace {

constexpr std::string_view kStopLabel = "中止";
constexpr std::string_view kExitLabel = "終了(&E)";

constexpr int kControlsLockedDuringRun[] = {res::IDC_SETTINGS,      res::ID_HELP,
                                            res::IDC_BROWSE,        res::IDC_FORMAT_LIST,
                                            res::IDC_SAME_FOLDER,   res::IDC_SPECIFIED_FOLDER,
                                            res::IDC_ASK_SAME_NAME, res::IDC_FOLDER_LIST};

} // namespace

void CDropverterDlg::EnterRunState() {
    // One step on the user-interface thread, so no input slips in between the changes.
    fw::InvokeOnUiThread([this] {
        SetDlgItemText(res::IDC_EXIT, kStopLabel);
        for (int id : kControlsLockedDuringRun) {
            EnableDlgItem(id, false);
        }
        DragAcceptFiles(false);
    });
}

void CDropverterDlg::LeaveRunState() {
    fw::InvokeOnUiThread([this] {
        SetDlgItemText(res::IDC_EXIT, kExitLabel);
        for (int id : kControlsLockedDuringRun) {
            if (id != res::IDC_FOLDER_LIST) {
                EnableDlgItem(id, true);
            }
        }
        EnableDlgItem(res::IDC_FOLDER_LIST, IsDlgButtonChecked(res::IDC_SAME_FOLDER) == 0);
        SetDlgItemText(res::IDC_STATUS, res::LoadString(res::IDS_RUN_FINISHED));
        DragAcceptFiles(true);
    });
}

void CDropverterDlg::StartRun(std::function<void()> body) {
    JoinFinishedRun();
    // A stop ends one run; the next one starts afresh (unless the window is closing).
    m_stopRequested = false;
    if (!m_closing.load())
        m_launcher.Resume();
    m_runActive = true;
    m_worker = std::thread([this, body = std::move(body)] {
        // A failed run must still end and the window stays usable, but what failed is said.
        try {
            body();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "dropverter: the conversion run failed: %s\n", error.what());
        } catch (...) {
            std::fputs("dropverter: the conversion run failed with an unknown exception\n", stderr);
        }
        m_runActive = false;
        fw::PostToUiThread([] {}); // wakes a user-interface thread waiting for the end
    });
}

void CDropverterDlg::JoinFinishedRun() {
    if (!m_worker.joinable()) {
        return;
    }
    // The worker may still be finishing a call that needs the user-interface thread.
    fw::ProcessEventsUntil([this] { return !m_runActive.load(); });
    // Events handled while waiting may have joined it already (a second close).
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void CDropverterDlg::StopRun() {
    m_stopRequested = true;
    // Ends the running converter, and no later launch of this run starts one.
    m_launcher.Shutdown();
}

void CDropverterDlg::StopAndJoinRun() {
    if (!m_worker.joinable()) {
        return;
    }
    m_closing = true;
    m_launcher.Shutdown();
    JoinFinishedRun();
}
