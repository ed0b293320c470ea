#include "conversion/PasswordOption.h"

#include "options/OptionRecords.h"
#include "settings/SettingsKeys.h"

#include <platform/registry.h>

#include <algorithm>
#include <string>
#include <vector>

bool StorePasswordOption(const CDropverterApp& app, const PasswordHandOver& handOver) {
    // The stored record, not the built-in one: only the password field changes.
    ReadOptionBlock record = LoadReadOptionBlock(app);
    auto field = record.bytes.begin() + ReadOptionBlock::kPassword;
    std::fill_n(field, ReadOptionBlock::kPasswordField, std::uint8_t{0});
    const std::string_view password = handOver.Get();
    std::copy(password.begin(), password.end(), field);
    return StoreReadOptionBlock(app, record);
}

bool ClearPasswordOption(const CDropverterApp& app) {
    if (!StorePasswordOption(app, PasswordHandOver{}))
        return false;
    // The record written with the password is still in the hive's log until it is emptied.
    return Platform::regTruncateLog(Platform::HiveRoot::CurrentUser) ==
           Platform::RegResult::Success;
}

bool StoredPasswordIsEmpty(const CDropverterApp&) {
    // Read without the settings helpers, which would create the keys they open.
    using namespace Platform;
    RegKey key;
    const std::string path =
        std::string(SettingsKeys::kProductKeyPath) + "\\" + SettingsKeys::kReadOptionKey;
    if (regOpenKey(HiveRoot::CurrentUser, path, RegAccess::Read, key) != RegResult::Success)
        return true;
    const RegValue stored = regReadValue(key, SettingsKeys::kReadOptionValue);
    if (stored.result != RegResult::Success)
        return true;
    const std::vector<std::uint8_t>& record = stored.data;
    const std::size_t end = std::min<std::size_t>(
        record.size(), ReadOptionBlock::kPassword + ReadOptionBlock::kPasswordField);
    for (std::size_t i = ReadOptionBlock::kPassword; i < end; ++i) {
        if (record[i] != 0)
            return false;
    }
    return true;
}
