#include "mainwindow/DropverterDlg.h"

#include "about/VersionDialog.h"
#include "app/HelpPages.h"
#include "framework/Backend.h"
#include "options/ConditionSheet.h"
#include "options/ReadPDFCondition.h"
#include "options/WriteTEXTCondition.h"
#include "options/WriteWORDCondition.h"
#include "resources/Resources.h"

#include <platform/file_search.h>
#include <platform/path_helpers.h>

namespace {

constexpr std::string_view kSheetCaption = "変換条件";

// Folders the chooser may return: absolute paths (the POSIX form of a drive or network path).
bool IsAcceptableOutputFolder(const std::string& path) {
    return !path.empty() && path.front() == Platform::kPathSeparator;
}

} // namespace

CDropverterDlg::CDropverterDlg(CDropverterApp& app, fw::CDialog* parent)
    : CDialog(res::GetDialogTemplate(res::IDD_DROPVERTER_DIALOG), parent), m_app(app),
      m_launcher(app.Lock()), m_icon(res::IDR_MAINFRAME) {
    MapCommand(res::IDC_SETTINGS, &CDropverterDlg::OnSettings);
    MapCommand(res::IDC_BROWSE, &CDropverterDlg::OnBrowse);
    MapCommand(res::IDC_SAME_FOLDER, &CDropverterDlg::OnSameFolder);
    MapCommand(res::IDC_SPECIFIED_FOLDER, &CDropverterDlg::OnSpecifiedFolder);
    MapCommand(res::ID_HELP, &CDropverterDlg::OnHelp);
    MapCommand(res::IDC_EXIT, &CDropverterDlg::OnExitButton);
}

CDropverterDlg::~CDropverterDlg() {
    // A run that outlived the window (DoModal never ran its destroy step) is ended here; the
    // thread must not be left joinable.
    m_closing = true;
    m_launcher.Shutdown();
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

void CDropverterDlg::OnCreate() {
    ModifyStyle(0, fw::wstyle::MinimizeBox);
}

void CDropverterDlg::OnSysCommand(int command) {
    if ((command & 0xFFF0) == res::IDM_ABOUTBOX) {
        CVersionDialog about(m_app, this);
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(command);
}

bool CDropverterDlg::PreTranslateMessage(const fw::KeyMessage& message) {
    if (message.key == fw::Key::Enter) {
        switch (message.targetId) {
        case res::IDC_EXIT:
        case res::IDC_SETTINGS:
        case res::ID_HELP:
        case res::IDC_BROWSE:
            return false;
        default:
            return true;
        }
    }
    return message.key == fw::Key::Escape;
}

void CDropverterDlg::OnSettings() {
    CReadPDFCondition readPage(m_app);
    CWriteWORDCondition wordPage(m_app);
    CWriteTEXTCondition textPage(m_app);
    CConditionSheet sheet(m_app, std::string(kSheetCaption));
    sheet.AddPage(readPage);
    sheet.AddPage(wordPage);
    sheet.AddPage(textPage);
    m_optionSheetOpen = 1;
    sheet.DoModal();
    m_optionSheetOpen = 0;
}

void CDropverterDlg::OnHelp() {
    // Help asked for inside the option sheet opens the sheet's page only.
    if (m_optionSheetOpen != 0) {
        return;
    }
    OpenManualPage(m_installFolder, res::IDS_HELP_CONTROL);
}

void CDropverterDlg::OnSameFolder() {
    EnableDlgItem(res::IDC_FOLDER_LIST, false);
    EnableDlgItem(res::IDC_BROWSE, false);
}

void CDropverterDlg::OnSpecifiedFolder() {
    EnableDlgItem(res::IDC_FOLDER_LIST, true);
    EnableDlgItem(res::IDC_BROWSE, true);
}

void CDropverterDlg::OnBrowse() {
    // Browsing chooses specified-folder mode; the folder list keeps its enabled state.
    CheckDlgButton(res::IDC_SPECIFIED_FOLDER, 1);
    CheckDlgButton(res::IDC_SAME_FOLDER, 0);
    std::string start = GetDlgItemText(res::IDC_FOLDER_LIST);
    Platform::StripBackslash(start);
    fw::FolderRequest request;
    request.title = std::string(res::LoadString(res::IDS_BROWSE_TITLE));
    request.startFolder = start;
    request.acceptable = IsAcceptableOutputFolder;
    if (std::optional<std::string> chosen = fw::ChooseFolder(request)) {
        Platform::AppendBackslash(*chosen);
        AddFolderToHistory(*chosen);
    }
    RebuildFolderList();
}

void CDropverterDlg::OnExitButton() {
    // During a run the button reads "中止": it stops the run (the converter at work, or the
    // run between two files) and the window stays open.
    if (IsRunActive()) {
        StopRun();
        return;
    }
    if (m_launcher.RequestStop()) {
        return; // a converter started outside a run
    }
    StopAndJoinRun();
    EndDialog(fw::IDOK);
}

void CDropverterDlg::OnClose() {
    if (m_closeInProgress) {
        return; // a second close while the first one waits for the worker
    }
    m_closeInProgress = true;
    StopAndJoinRun();
    m_closeInProgress = false;
    CDialog::OnClose();
}

bool CDropverterDlg::CloseFromOutside() {
    if (!IsOpen() || HasEnded() || m_closeInProgress) {
        return true;
    }
    // Closing from now on: the worker skips its prompts and no converter starts any more.
    m_closing = true;
    m_launcher.Shutdown();
    if (CDialog* top = fw::TopModalDialog(); top != nullptr && top != this) {
        // A prompt or sheet above the window ends first; the caller asks again once its
        // modal loop has returned.
        top->UserClose();
        return false;
    }
    UserClose();
    return true;
}

void CDropverterDlg::OnDestroy() {
    StopAndJoinRun();
    if (m_initialised == 0) {
        return;
    }
    SaveSettings();
    RemoveTempFolder();
}
