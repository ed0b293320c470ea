#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace Converter::Xls {

// Appends integers and doubles to a byte string in little-endian order, as both the compound
// file and the workbook records store them.
inline void putU8(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
}

inline void putU16(std::string& out, std::uint32_t value) {
    putU8(out, value);
    putU8(out, value >> 8);
}

inline void putU32(std::string& out, std::uint32_t value) {
    putU16(out, value);
    putU16(out, value >> 16);
}

inline void putF64(std::string& out, double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    putU32(out, static_cast<std::uint32_t>(bits));
    putU32(out, static_cast<std::uint32_t>(bits >> 32));
}

inline void patchU32(std::string& out, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

} // namespace Converter::Xls
