#include "conversion/PasswordOption.h"

#include "options/OptionRecords.h"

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
    return StorePasswordOption(app, PasswordHandOver{});
}
