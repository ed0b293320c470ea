// The option records come from the per-user hive, where the front end writes them before it
// starts a converter.
#include "options.h"

#include <platform/registry.h>

#include <utility>

namespace Converter {
namespace {

constexpr const char* kOptionKey = "Software\\Tessaline\\TextorraDD\\3.0\\ENGOPTION\\";

std::optional<Record> readBinary(const char* subkey, const char* valueName) {
    Platform::RegKey key;
    if (Platform::regOpenKey(Platform::HiveRoot::CurrentUser, std::string(kOptionKey) + subkey,
                             Platform::RegAccess::Read, key) != Platform::RegResult::Success) {
        return std::nullopt;
    }
    Platform::RegValue value = Platform::regReadValue(key, valueName);
    if (value.result != Platform::RegResult::Success) {
        return std::nullopt;
    }
    return Record(std::move(value.data));
}

} // namespace

ConverterOptions readOptionsFromHive() {
    return optionsFromRecords(readBinary("PD0000R", "ReadOption"),
                              readBinary("T_0001R", "WriteOption"),
                              readBinary("VB0001R", "WriteOption"));
}

} // namespace Converter
