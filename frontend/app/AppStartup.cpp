#include "app/DropverterApp.h"

#include "mainwindow/DropverterDlg.h"
#include "settings/SettingsKeys.h"

#include <platform/path_helpers.h>

CDropverterApp::CDropverterApp() = default;

CDropverterApp::~CDropverterApp() = default;

bool CDropverterApp::InitInstance() {
    m_instanceMutex = std::make_unique<Platform::NamedMutex>(kSingleInstanceMutexName);
    if (m_instanceMutex->state() == Platform::NamedMutex::State::AlreadyExists) {
        m_instanceMutex.reset();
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
