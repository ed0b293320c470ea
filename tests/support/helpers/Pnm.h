#pragma once

// Reading the binary PGM and PPM images that pdftoppm writes.

#include <cstddef>
#include <string>

namespace TestSupport {

struct PnmImage {
    int width = 0;
    int height = 0;
    int channels = 0;   // 1 for gray (P5), 3 for colour (P6)
    std::string pixels; // rows from the top, channels interleaved, one byte each

    // The sample of channel at column x, row y counted from the top.
    unsigned sample(int x, int y, int channel = 0) const;
};

// Parses a P5 or P6 image with 8-bit samples; throws std::runtime_error naming what when the
// bytes are something else or too short.
PnmImage parsePnm(const std::string& bytes, const std::string& what);
// Reads and parses the image file at path.
PnmImage readPnm(const std::string& path);

} // namespace TestSupport
