#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace Keelson {

// The glyphs a document shows with one embedded font, each with the text it stands for: what
// the font program is cut down to and what the "/ToUnicode" map gives back.
struct GlyphUsage {
    std::map<std::uint16_t, std::u16string> textOf;
    // Grows with every new glyph, so that work done for an earlier state can be recognised.
    std::size_t version = 0;

    void record(std::uint16_t glyph, std::u16string text) {
        if (textOf.emplace(glyph, std::move(text)).second)
            ++version;
    }
};

} // namespace Keelson
