#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Keelson {

// What a PDF reader needs from a CFF font program to find its glyphs: whether it is
// CID-keyed and, if so, the CID of every glyph (from the program's charset).
struct CffCharset {
    bool cidKeyed = false;
    std::vector<std::uint16_t> cidOfGlyph; // empty when the program is not CID-keyed
};

// Reads the charset of the first font of a CFF program; throws std::runtime_error when the
// program is malformed.
CffCharset readCffCharset(std::string_view cff);

} // namespace Keelson
