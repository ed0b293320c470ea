/*
 * Reads and writes the program's settings in the registry, below a product key under the current
 * user's or the machine's software key. OpenProductKey reaches or builds that key, and
 * OpenSettingsKey goes one named subkey further. Each read and write method opens its keys afresh
 * for one value, so no key stays open between calls. Per-user access creates missing keys along
 * the way, while machine-wide access only opens them for reading. Readers fall back to the
 * caller's default, or to false, when a key or value cannot be read.
 */
#include "app/DropverterApp.h"
#include "settings/SettingsKeys.h"

#include <algorithm>
#include <cstring>
#include <utility>

using namespace Platform;

namespace {

std::string readString(const RegKey& key, std::string_view value, std::string_view defaultText) {
    if (!key.isOpen())
        return std::string(defaultText);
    const RegValue stored = regReadValue(key, value);
    if (stored.result != RegResult::Success)
        return std::string(defaultText);
    // The stored bytes are cut at the first NUL, so a terminated string loses its terminator, and
    // text with no NUL is taken whole.
    const auto end = std::find(stored.data.begin(), stored.data.end(), std::uint8_t{0});
    return std::string(stored.data.begin(), end);
}

} // namespace

RegKey CDropverterApp::OpenProductKey(bool machineWide) const {
    RegKey key;
    if (machineWide) {
        // Machine-wide, the full path is opened read-only, and nothing is created.
        regOpenKey(HiveRoot::LocalMachine, SettingsKeys::kProductKeyPath, RegAccess::Read, key);
        return key;
    }
    // "Software" is opened, never created; the product's own levels are created.
    if (regOpenKey(HiveRoot::CurrentUser, SettingsKeys::kSoftware, RegAccess::ReadWrite, key) !=
        RegResult::Success)
        return RegKey();
    // Each level is created or opened below the previous one, in the order of kProductLevels. A
    // failure at any level returns a closed key.
    for (const char* level : SettingsKeys::kProductLevels) {
        RegKey next;
        if (regCreateKey(key, level, next) != RegResult::Success)
            return RegKey();
        key = std::move(next);
    }
    return key;
}

RegKey CDropverterApp::OpenSettingsKey(std::string_view subkey, bool machineWide) const {
    const RegKey product = OpenProductKey(machineWide);
    RegKey key;
    if (!product.isOpen())
        return key;
    // Below the machine key a subkey is only opened. Below the user key it is created when
    // missing, so even a per-user read can leave an empty subkey behind.
    if (machineWide)
        regOpenKey(product, subkey, RegAccess::Read, key);
    else
        regCreateKey(product, subkey, key);
    return key;
}

int CDropverterApp::ReadSettingInt(std::string_view subkey, std::string_view value,
                                   int defaultValue) const {
    const RegKey key = OpenSettingsKey(subkey, false);
    if (!key.isOpen())
        return defaultValue;
    const RegValue stored = regReadValue(key, value);
    // Any type is read; a value that is not exactly 4 bytes long counts as absent.
    if (stored.result != RegResult::Success || stored.data.size() != 4)
        return defaultValue;
    const std::vector<std::uint8_t>& bytes = stored.data;
    // The bytes are taken little-endian. For example, FE FF FF FF gives 0xFFFFFFFE, which the cast
    // turns into -2.
    const std::uint32_t word = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                               (static_cast<std::uint32_t>(bytes[3]) << 24);
    return static_cast<std::int32_t>(word);
}

std::string CDropverterApp::ReadSettingString(std::string_view subkey, std::string_view value,
                                              std::string_view defaultText) const {
    return readString(OpenSettingsKey(subkey, false), value, defaultText);
}

std::string CDropverterApp::ReadMachineSettingString(std::string_view subkey,
                                                     std::string_view value,
                                                     std::string_view defaultText) const {
    return readString(OpenSettingsKey(subkey, true), value, defaultText);
}

bool CDropverterApp::ReadSettingBinary(std::string_view subkey, std::string_view value,
                                       std::vector<std::uint8_t>& block) const {
    block.clear();
    const RegKey key = OpenSettingsKey(subkey, false);
    if (!key.isOpen())
        return false;
    RegValue stored = regReadValue(key, value);
    if (stored.result != RegResult::Success)
        return false;
    block = std::move(stored.data);
    return true;
}

bool CDropverterApp::ReadSettingRecord(std::string_view subkey, std::string_view value,
                                       std::span<std::uint8_t> record) const {
    std::vector<std::uint8_t> stored;
    if (!ReadSettingBinary(subkey, value, stored))
        return false;
    // Copies at most record.size() bytes. A shorter stored value fills only the front of record
    // and leaves the rest unchanged, and a longer one is cut. Both cases return true.
    std::copy_n(stored.begin(), std::min(stored.size(), record.size()), record.begin());
    return true;
}

bool CDropverterApp::WriteSettingInt(std::string_view subkey, std::string_view value,
                                     std::int32_t number) const {
    const RegKey key = OpenSettingsKey(subkey, false);
    if (!key.isOpen())
        return false;
    // Written in the little-endian order that ReadSettingInt reads back, so -2 is stored as FE FF
    // FF FF.
    const auto word = static_cast<std::uint32_t>(number);
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
        static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
    return regSetValue(key, value, RegDword, bytes, 4) == RegResult::Success;
}

bool CDropverterApp::WriteSettingString(std::string_view subkey, const char* valueName,
                                        const char* text) const {
    // A null value name deletes the whole subkey under the product key, not one value.
    // SaveFolderHistory relies on this to clear the history before rewriting it.
    if (valueName == nullptr) {
        const RegKey product = OpenProductKey(false);
        return product.isOpen() && regDeleteKey(product, subkey) == RegResult::Success;
    }
    const RegKey key = OpenSettingsKey(subkey, false);
    if (!key.isOpen())
        return false;
    if (text == nullptr)
        return regDeleteValue(key, valueName) == RegResult::Success;
    // The size counts the terminating NUL, which readString cuts off again when it reads the
    // value.
    return regSetValue(key, valueName, RegSz, reinterpret_cast<const std::uint8_t*>(text),
                       static_cast<std::uint32_t>(std::strlen(text) + 1)) == RegResult::Success;
}

bool CDropverterApp::WriteSettingBinary(std::string_view subkey, std::string_view value,
                                        const void* data, std::uint32_t size) const {
    const RegKey key = OpenSettingsKey(subkey, false);
    return key.isOpen() &&
           regSetValue(key, value, RegBinary, static_cast<const std::uint8_t*>(data), size) ==
               RegResult::Success;
}
