#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Layout {

// A PNG file of 8-bit pixels, rows top to bottom without padding: channels is 1 (grey), 3 (RGB)
// or 4 (RGBA). Compressed for speed rather than size.
std::string encodePng(int width, int height, int channels, const std::vector<std::uint8_t>& pixels);

} // namespace Layout
