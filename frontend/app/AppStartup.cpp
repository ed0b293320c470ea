#include "app/DropverterApp.h"

#include "mainwindow/DropverterDlg.h"
#include "settings/SettingsKeys.h"

#include <platform/path_helpers.h>

CDropverterApp::CDropverterApp() = default;

CDropverterApp::~CDropverterApp() = default;

Platform::NamedMutex::State CDropverterApp::AcquireInstanceMutex() {
    m_instanceMutex = std::make_unique<Platform::NamedMutex>(kSingleInstanceMutexName);
    const Platform::NamedMutex::State state = m_instanceMutex->state();
    if (state == Platform::NamedMutex::State::AlreadyExists) {
        m_instanceMutex.reset();
    }
    return state;
}

Platform::TempFolderRecord CDropverterApp::InstanceTempFolderRecord() const {
    const std::string lock = Platform::NamedMutex::lockFilePath(kSingleInstanceMutexName);
    if (lock.empty()) {
        return Platform::TempFolderRecord(std::string());
    }
    return Platform::TempFolderRecord(lock.substr(0, lock.rfind('.')) + ".tmpfolder");
}

bool CDropverterApp::InitInstance() {
    if (AcquireInstanceMutex() == Platform::NamedMutex::State::AlreadyExists) {
        return false;
    }
    // A mutex that could not be made at all (no lock file) does not keep the program from
    // running: only a running instance does.
    CDropverterDlg mainWindow(*this);
    m_mainWindow = &mainWindow;
    mainWindow.DoModal();
    m_mainWindow = nullptr;
    return false;
}

int CDropverterApp::ExitInstance() {
    if (m_instanceMutex) {
        m_instanceMutex->release();
        m_instanceMutex.reset();
    }
    return 0;
}

int CDropverterApp::Run() {
    InitInstance();
    return ExitInstance();
}

bool CDropverterApp::LookupInstallFolder(std::string& folder) const {
    std::string stored = ReadMachineSettingString(SettingsKeys::kAppId, SettingsKeys::kAppPath,
                                                  SettingsKeys::kInvalidStringSentinel);
    if (stored == SettingsKeys::kInvalidStringSentinel) {
        return false;
    }
    // An empty or relative folder would have the converters looked up relative to the
    // current folder: only an absolute path counts as an installation.
    if (stored.empty() || stored.front() != Platform::kPathSeparator) {
        return false;
    }
    Platform::AppendBackslash(stored);
    folder = std::move(stored);
    return true;
}
