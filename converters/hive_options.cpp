// The option records come from the per-user hive, where the front end writes them before it
// starts a converter.
#include "options.h"

#include <platform/registry.h>

namespace Converter {
namespace {

constexpr const char* kOptionKey = "Software\\Tessaline\\TextorraDD\\3.0\\ENGOPTION\\";

std::optional<Record> readBinary(const char* subkey, const char* valueName) {
    Platform::RegKey key;
    if (Platform::regOpenKey(Platform::HiveRoot::CurrentUser, std::string(kOptionKey) + subkey,
                             Platform::RegAccess::Read, key) != Platform::RegResult::Success) {
        return std::nullopt;
    }
    // The value may change size between the two queries; retry on MoreData.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::uint32_t size = 0;
        if (Platform::regQueryValue(key, valueName, nullptr, nullptr, &size) !=
            Platform::RegResult::Success) {
            return std::nullopt;
        }
        Record data(size);
        const Platform::RegResult result =
            Platform::regQueryValue(key, valueName, nullptr, data.data(), &size);
        if (result == Platform::RegResult::Success) {
            data.resize(size);
            return data;
        }
        if (result != Platform::RegResult::MoreData) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

ConverterOptions readOptionsFromHive() {
    return optionsFromRecords(readBinary("PD0000R", "ReadOption"),
                              readBinary("T_0001R", "WriteOption"),
                              readBinary("VB0001R", "WriteOption"));
}

} // namespace Converter
