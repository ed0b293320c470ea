/*
 * Builds a PNG file in memory: the signature, an IHDR chunk describing size and colour type, one
 * IDAT chunk of zlib-compressed rows and an empty IEND chunk. Each chunk is its big-endian length,
 * four type bytes, the data and a CRC-32 of type plus data. Rows are stored without prediction and
 * compressed at zlib's fastest level.
 */
#include "png_encoder.h"

#include <zlib.h>

#include <stdexcept>

namespace Layout {
namespace {

void appendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// The CRC covers the type and the data but not the length, which is why they are joined into typed
// before hashing.
void appendChunk(std::string& out, const char* type, const std::string& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(typed.data()),
                            static_cast<uInt>(typed.size()));
    appendBigEndian(out, static_cast<std::uint32_t>(crc));
}

std::string deflateRows(int width, int height, int channels,
                        const std::vector<std::uint8_t>& pixels) {
    const std::size_t rowBytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    std::string filtered;
    filtered.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Each row starts with its filter byte, so a 2-pixel RGB row takes 1 + 6 = 7 bytes.
        filtered += '\0'; // filter type None
        const auto* row = pixels.data() + rowBytes * static_cast<std::size_t>(y);
        filtered.append(reinterpret_cast<const char*>(row), rowBytes);
    }
    // compressBound gives the largest output compress2 can need, so the buffer is sized once and
    // then cut to the length actually written.
    uLongf size = compressBound(static_cast<uLong>(filtered.size()));
    std::string compressed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(compressed.data()), &size,
                  reinterpret_cast<const Bytef*>(filtered.data()),
                  static_cast<uLong>(filtered.size()), Z_BEST_SPEED) != Z_OK) {
        throw std::runtime_error("PNG compression failed");
    }
    compressed.resize(size);
    return compressed;
}

} // namespace

std::string encodePng(int width, int height, int channels,
                      const std::vector<std::uint8_t>& pixels) {
    if (width <= 0 || height <= 0 || (channels != 1 && channels != 3 && channels != 4) ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                            static_cast<std::size_t>(channels)) {
        throw std::invalid_argument("encodePng: size and pixels do not match");
    }
    std::string png("\x89PNG\r\n\x1A\n", 8);
    std::string header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header += '\x08'; // bit depth
    // PNG colour types: 0 for grey, 2 for RGB, 6 for RGBA, matching channels 1, 3 and 4 checked
    // above.
    header += static_cast<char>(channels == 1 ? 0 : channels == 3 ? 2 : 6);
    header += std::string(3, '\0'); // deflate, adaptive filtering, no interlace
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", deflateRows(width, height, channels, pixels));
    appendChunk(png, "IEND", "");
    return png;
}

} // namespace Layout
