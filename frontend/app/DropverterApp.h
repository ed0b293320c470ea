#pragma once

// The application object: the settings store over the registry hives, the lock shared by the
// main window and the conversion worker, and a copy of the installation folder.
//
// Life of the program: InitInstance() takes the single-instance mutex (a second instance ends
// there, silently), then runs the main window modally; ExitInstance() releases the mutex.
// A dialog backend must be installed before InitInstance() (see framework/Backend.h).

#include <platform/named_mutex.h>
#include <platform/registry.h>
#include <platform/temp_folder_record.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CDropverterDlg;

class CDropverterApp {
public:
    static constexpr const char* kSingleInstanceMutexName = "DropverterApp_PDF3";

    CDropverterApp();
    ~CDropverterApp();
    CDropverterApp(const CDropverterApp&) = delete;
    CDropverterApp& operator=(const CDropverterApp&) = delete;

    // Settings store. Every call opens and closes its keys; nothing is cached. Only
    // ReadMachineSettingString reads the machine-wide product key; all others use the
    // per-user one, whose subkeys are created when missing.
    Platform::RegKey OpenProductKey(bool machineWide) const;
    Platform::RegKey OpenSettingsKey(std::string_view subkey, bool machineWide) const;

    // The stored 32-bit integer; the default when the value is absent or not 4 bytes long.
    int ReadSettingInt(std::string_view subkey, std::string_view value, int defaultValue) const;
    // The stored text up to its first NUL, or the default.
    std::string ReadSettingString(std::string_view subkey, std::string_view value,
                                  std::string_view defaultText) const;
    std::string ReadMachineSettingString(std::string_view subkey, std::string_view value,
                                         std::string_view defaultText) const;
    // The stored bytes; false with an empty block when they cannot be read.
    bool ReadSettingBinary(std::string_view subkey, std::string_view value,
                           std::vector<std::uint8_t>& block) const;
    // Lays a stored fixed-size record over record, which holds the built-in record: a shorter
    // stored value keeps the built-in tail, bytes beyond the record's size are ignored.
    // False (record untouched) when nothing could be read.
    bool ReadSettingRecord(std::string_view subkey, std::string_view value,
                           std::span<std::uint8_t> record) const;

    bool WriteSettingInt(std::string_view subkey, std::string_view value,
                         std::int32_t number) const;
    // valueName null: delete the subkey with its values (not when it has subkeys);
    // text null: delete the value; otherwise store the text as REG_SZ with its NUL.
    bool WriteSettingString(std::string_view subkey, const char* valueName, const char* text) const;
    bool WriteSettingBinary(std::string_view subkey, std::string_view value, const void* data,
                            std::uint32_t size) const;

    // The output-folder history, most recent first: the subkey is rewritten as one
    // transaction, so an interrupted save leaves the previous history in place.
    bool SaveFolderHistory(const std::vector<std::string>& history) const;
    // The stored entries outpath-0 to outpath-9 in index order, skipping absent ones and those
    // equal to the sentinel. The history load adds them from the last to the first.
    std::vector<std::string> LoadFolderHistory() const;

    // The one lock; it guards the main window's converter-running flag. Re-entrant.
    std::recursive_mutex& Lock() { return m_lock; }

    const std::string& InstallFolder() const { return m_installFolder; }
    void SetInstallFolder(std::string folder) { m_installFolder = std::move(folder); }

    // Start: false in every case, since the program ends when the main window closes. A
    // second instance returns at once, without a window or a message.
    bool InitInstance();
    // Exit: releases the single-instance mutex; returns the process exit code (0).
    int ExitInstance();
    // InitInstance() then ExitInstance(): the whole life of the program.
    int Run();

    // Takes the single-instance mutex (InitInstance does; dropconv calls it itself) and tells
    // how that went.
    Platform::NamedMutex::State AcquireInstanceMutex();
    // The record beside the single-instance lock that names the running instance's temporary
    // folder; meaningful only while this instance owns the mutex.
    Platform::TempFolderRecord InstanceTempFolderRecord() const;

    // Whether this instance owns the single-instance mutex (between InitInstance and
    // ExitInstance); false for a second instance.
    bool OwnsInstanceMutex() const { return m_instanceMutex && m_instanceMutex->isOwned(); }
    // The main window while it runs, else null.
    CDropverterDlg* MainWindow() const { return m_mainWindow; }

    // The installation folder from the machine-wide key, ending in a separator; false when
    // the program is not installed (value absent, equal to its sentinel, or not an absolute
    // path).
    bool LookupInstallFolder(std::string& folder) const;

private:
    std::recursive_mutex m_lock;
    std::string m_installFolder;
    std::unique_ptr<Platform::NamedMutex> m_instanceMutex;
    CDropverterDlg* m_mainWindow = nullptr;
};
