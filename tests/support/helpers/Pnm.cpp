/*
 * Turns the bytes of a binary PGM or PPM image into a PnmImage and reads single samples back out
 * of it. readPnm loads the file with readFile and hands it to parsePnm. parsePnm reads the text
 * header with a stream, checks it and copies exactly the pixel bytes that follow.
 */
#include "Pnm.h"

#include "TempDir.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

namespace TestSupport {

unsigned PnmImage::sample(int x, int y, int channel) const {
    if (x < 0 || y < 0 || x >= width || y >= height || channel < 0 || channel >= channels)
        throw std::out_of_range("no sample at " + std::to_string(x) + ", " + std::to_string(y));
    // Samples are stored row by row with channels interleaved: in a 4-pixel-wide P6 image, x 1, y
    // 2, channel 2 lies at (2*4+1)*3+2 = 29.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) *
                               static_cast<std::size_t>(channels) +
                           static_cast<std::size_t>(channel);
    // Going through unsigned char makes bytes above 127 come back as 128 to 255 rather than as
    // negative values.
    return static_cast<unsigned char>(pixels[at]);
}

PnmImage parsePnm(const std::string& bytes, const std::string& what) {
    std::istringstream header(bytes);
    std::string magic;
    int maximum = 0;
    PnmImage image;
    header >> magic >> image.width >> image.height >> maximum;
    // One white-space byte ends the header.
    if (!header || !std::isspace(header.get()) || maximum != 255 || image.width <= 0 ||
        image.height <= 0 || (magic != "P5" && magic != "P6"))
        throw std::runtime_error(what + " is no 8-bit binary PGM or PPM image");
    image.channels = magic == "P5" ? 1 : 3;
    // After the single white-space byte has been read, tellg is where the pixel data starts; any
    // bytes past the last pixel are ignored.
    const std::size_t start = static_cast<std::size_t>(header.tellg());
    const std::size_t size = static_cast<std::size_t>(image.width) *
                             static_cast<std::size_t>(image.height) *
                             static_cast<std::size_t>(image.channels);
    if (bytes.size() < start + size)
        throw std::runtime_error(what + " ends before its last pixel");
    image.pixels = bytes.substr(start, size);
    return image;
}

PnmImage readPnm(const std::string& path) {
    return parsePnm(readFile(path), path);
}

} // namespace TestSupport
