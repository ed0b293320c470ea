#pragma once

#include <string>

namespace demo {

// The TrueType font the demonstration embeds for its Japanese text.
inline const char* const DEFAULT_JAPANESE_FONT = JAPANESE_FONT_FILE;

// Draws the demonstration document (a portrait A4 page of line styles, dashes, fill rules,
// clipping and transformations, a landscape page drawn through the rotation prefix, and a page
// with an embedded Japanese font, an image, links and an outline) and saves it to path,
// compressed. Throws std::exception subclasses on failure.
void writeDemonstration(const std::string& path,
                        const std::string& japaneseFont = DEFAULT_JAPANESE_FONT);

} // namespace demo
