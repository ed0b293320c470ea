#pragma once

#include <platform/registry.h>

#include <optional>
#include <string>
#include <string_view>

namespace RegTool {

struct KeyPath {
    Platform::HiveRoot root;
    std::string subkey; // below the root, without leading or trailing backslash
    std::string display() const;
};

// "HKCU\..." / "HKEY_CURRENT_USER\..." / "HKLM\..." / "HKEY_LOCAL_MACHINE\...", any case.
std::optional<KeyPath> parseKeyPath(std::string_view text);

} // namespace RegTool
