#pragma once

// The application object: the settings store over the registry hives, the lock shared by the
// main window and the conversion worker, and a copy of the installation folder.

#include <platform/registry.h>

#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CDropverterApp {
public:
    CDropverterApp() = default;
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

private:
    std::recursive_mutex m_lock;
    std::string m_installFolder;
};
