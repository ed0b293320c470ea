#include "conversion/PasswordOption.h"

#include "options/OptionRecords.h"

#include <platform/registry.h>

#include <algorithm>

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

bool StoredPasswordIsEmpty(const CDropverterApp& app) {
    const ReadOptionBlock record = LoadReadOptionBlock(app);
    const auto field = record.bytes.begin() + ReadOptionBlock::kPassword;
    return std::all_of(field, field + ReadOptionBlock::kPasswordField,
                       [](std::uint8_t byte) { return byte == 0; });
}
