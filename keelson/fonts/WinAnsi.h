#pragma once

#include <cstdint>
#include <optional>

namespace Keelson::WinAnsi {

// The WinAnsi code of a UTF-16 code unit, if the encoding has one.
std::optional<std::uint8_t> encode(std::uint16_t unit);

// The glyph name of a WinAnsi code, or nullptr for a code without a character.
const char* glyphName(std::uint8_t code);

} // namespace Keelson::WinAnsi
