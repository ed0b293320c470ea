#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Keelson {

// The code-to-CID mapping of a two-byte Unicode CMap (such as UniJIS-UCS2-H): the CID of every
// UTF-16 code unit, 0 where the CMap maps none.
struct UnicodeCMap {
    std::vector<std::uint16_t> cidOf = std::vector<std::uint16_t>(0x10000, 0);
    int supplement = 0;
};

// Reads a CMap file. Throws std::runtime_error naming the file when it cannot be read or maps
// no code.
UnicodeCMap readUnicodeCMap(const std::string& path);

// Parses the text of a CMap; source names it in error messages.
UnicodeCMap parseUnicodeCMap(const std::string& text, const std::string& source);

} // namespace Keelson
