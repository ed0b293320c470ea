// Start-up and the exit step's settings save of the main window.

#include "mainwindow/DropverterDlg.h"

#include "conversion/PasswordOption.h"
#include "framework/Backend.h"
#include "framework/ScreenFit.h"
#include "resources/Resources.h"
#include "settings/SettingsKeys.h"

#include <platform/file_search.h>
#include <platform/temp_folder.h>

namespace {

constexpr int kBlankLinesAboveInvitation = 6;
constexpr std::string_view kIdeographicSpace = "\u3000";

} // namespace

bool CDropverterDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (const std::string_view about = res::LoadString(res::IDS_ABOUTBOX); !about.empty()) {
        AppendSystemMenuSeparator();
        AppendSystemMenu(res::IDM_ABOUTBOX, about);
    }
    SetIcon(m_icon);
    if (m_app.OwnsInstanceMutex()) {
        CleanUpAfterDeadRun();
    }
    if (!FindInstallFolder()) {
        MessageBox(res::LoadString(res::IDS_NOT_INSTALLED), res::LoadString(res::IDS_APP_TITLE));
        EndDialog(fw::IDCANCEL);
        return false;
    }
    m_app.SetInstallFolder(m_installFolder);
    // The converters' variables (table folders, temporary folder) travel in the environment
    // block the launcher builds for each child; this process's environment stays as it is.
    m_launcher.SetInstallFolder(m_installFolder);
    m_tempFolder = Platform::createPrivateTempFolder();
    if (m_app.OwnsInstanceMutex() && !m_tempFolder.empty()) {
        m_app.InstanceTempFolderRecord().remember(m_tempFolder);
    }
    m_launcher.SetTempFolder(m_tempFolder);
    FillFormatList();
    RestoreControlStates();
    LoadFolderHistory();
    FillProgressInvitation();
    m_optionSheetOpen = 0;
    RestoreWindowPosition();
    m_initialised = 1;
    return true;
}

void CDropverterDlg::CleanUpAfterDeadRun() {
    // Only one instance runs at a time: what a run left here belongs to one that died.
    if (!StoredPasswordIsEmpty(m_app)) {
        ClearPasswordOption(m_app);
    }
    m_app.InstanceTempFolderRecord().removeLeftover();
}

void CDropverterDlg::RemoveTempFolder() {
    if (m_tempFolder.empty()) {
        return;
    }
    Platform::RemoveDirectoryTree(m_tempFolder);
    if (m_app.OwnsInstanceMutex()) {
        m_app.InstanceTempFolderRecord().forget();
    }
}

bool CDropverterDlg::FindInstallFolder() {
    return m_app.LookupInstallFolder(m_installFolder);
}

void CDropverterDlg::FillFormatList() {
    for (std::size_t row = 0; row < ConvertFormatCount(); ++row) {
        AddString(res::IDC_FORMAT_LIST, ConvertFormatTable[row].displayName);
    }
}

void CDropverterDlg::RestoreControlStates() {
    using namespace SettingsKeys;
    // A stored index without a row (-1 when nothing is stored) selects the first format.
    int format = m_app.ReadSettingInt(kOutputFormat, kOutputFormatMode, -1);
    if (format < 0 || format >= GetCount(res::IDC_FORMAT_LIST)) {
        format = 0;
    }
    SetCurSel(res::IDC_FORMAT_LIST, format);

    const int ask = m_app.ReadSettingInt(kCheckSameFile, kCheckSameFileOn, -1);
    CheckDlgButton(res::IDC_ASK_SAME_NAME, ask == 0 ? 0 : 1);

    const int same = m_app.ReadSettingInt(kSaveFolder, kSaveFolderSame, -1);
    if (same == 0 || same == -1) {
        CheckDlgButton(res::IDC_SAME_FOLDER, 1);
        CheckDlgButton(res::IDC_SPECIFIED_FOLDER, 0);
        EnableDlgItem(res::IDC_SAME_FOLDER, true);
        EnableDlgItem(res::IDC_BROWSE, false);
        EnableDlgItem(res::IDC_FOLDER_LIST, false);
    } else {
        CheckDlgButton(res::IDC_SAME_FOLDER, 0);
        CheckDlgButton(res::IDC_SPECIFIED_FOLDER, 1);
        EnableDlgItem(res::IDC_SPECIFIED_FOLDER, true);
        EnableDlgItem(res::IDC_BROWSE, true);
    }
}

void CDropverterDlg::FillProgressInvitation() {
    for (int i = 0; i < kBlankLinesAboveInvitation; ++i) {
        AddString(res::IDC_PROGRESS_LIST, kIdeographicSpace);
    }
    AddString(res::IDC_PROGRESS_LIST, res::LoadString(res::IDS_DROP_INVITATION));
}

void CDropverterDlg::RestoreWindowPosition() {
    using namespace SettingsKeys;
    const int top = m_app.ReadSettingInt(kDialogPosition, "top", -1);
    const int left = m_app.ReadSettingInt(kDialogPosition, "left", -1);
    const int bottom = m_app.ReadSettingInt(kDialogPosition, "bottom", -1);
    const int right = m_app.ReadSettingInt(kDialogPosition, "right", -1);
    if (top == bottom || left == right) {
        return;
    }
    // Only the normal rectangle is restored; the window keeps its show state. A rectangle
    // that lies off every screen is brought onto the nearest one.
    fw::WindowPlacement placement = GetWindowPlacement();
    placement.normal = fw::FitOnScreens(fw::Rect{left, top, right, bottom}, fw::ScreenAreas());
    SetWindowPlacement(placement);
}

void CDropverterDlg::SaveSettings() {
    using namespace SettingsKeys;
    m_app.SaveFolderHistory(m_folderHistory);
    m_app.WriteSettingInt(kOutputFormat, kOutputFormatMode, GetCurSel(res::IDC_FORMAT_LIST));
    m_app.WriteSettingInt(kCheckSameFile, kCheckSameFileOn,
                          IsDlgButtonChecked(res::IDC_ASK_SAME_NAME) != 0 ? 1 : 0);
    m_app.WriteSettingInt(kSaveFolder, kSaveFolderSame,
                          IsDlgButtonChecked(res::IDC_SAME_FOLDER) != 0 ? 0 : 1);
    // The normal rectangle, also when the window is minimised or maximised.
    const fw::Rect normal = GetWindowPlacement().normal;
    m_app.WriteSettingInt(kDialogPosition, "top", normal.top);
    m_app.WriteSettingInt(kDialogPosition, "left", normal.left);
    m_app.WriteSettingInt(kDialogPosition, "bottom", normal.bottom);
    m_app.WriteSettingInt(kDialogPosition, "right", normal.right);
}
