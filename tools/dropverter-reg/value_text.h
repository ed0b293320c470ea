#pragma once

// Value data as reg.exe shows it and as its command line gives it.

#include <platform/registry.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RegTool {

std::string typeName(Platform::RegType type);
std::optional<Platform::RegType> parseTypeName(std::string_view name);

// REG_SZ up to its first NUL, REG_DWORD as 0x... in lower-case hex, anything else as
// contiguous upper-case hex.
std::string formatData(Platform::RegType type, const std::vector<std::uint8_t>& data);

// REG_SZ with its terminating NUL, REG_DWORD from decimal or 0x hex (little endian),
// REG_BINARY from hex digits; nothing when the text does not fit the type.
std::optional<std::vector<std::uint8_t>> parseData(Platform::RegType type, std::string_view text);

} // namespace RegTool
