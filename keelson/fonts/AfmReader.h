#pragma once

#include <string>
#include <unordered_map>

namespace Keelson {

// What the writer needs from an Adobe Font Metrics file: the font's name and the advance width
// of each named glyph, in thousandths of the font size.
struct AfmMetrics {
    std::string fontName;
    std::unordered_map<std::string, int> widths;
};

// Reads an AFM file. Throws std::runtime_error naming the file when it cannot be read or holds
// no character metrics.
AfmMetrics readAfm(const std::string& path);

// Parses the text of an AFM file; source names it in error messages.
AfmMetrics parseAfm(const std::string& text, const std::string& source);

} // namespace Keelson
