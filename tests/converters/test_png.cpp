/*
 * Builds an in-memory PNG of one solid colour for tests. solidPng packs width and height into the
 * IHDR data and lays out one unfiltered RGB scanline per row. It deflates all rows with zlib in
 * one call and appends the header, data and empty end chunks after the PNG signature. putChunk
 * frames each chunk as a big-endian length, the type, the data, then a CRC-32.
 */
#include "test_png.h"

#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

// Writes the most significant byte first, as PNG requires; e.g. 300 gives the bytes 00 00 01 2C.
void putBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type) + data;
    out += typed;
    const auto* bytes = reinterpret_cast<const Bytef*>(typed.data());
    // The CRC covers type plus data but not the length, which is why typed joins them; crc32(0,
    // nullptr, 0) yields zlib's starting value.
    putBigEndian(out, static_cast<std::uint32_t>(
                          crc32(crc32(0, nullptr, 0), bytes, static_cast<uInt>(typed.size()))));
}

} // namespace

std::string solidPng(int width, int height, unsigned colour) {
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter/interlace
    std::string rows;
    for (int y = 0; y < height; ++y) {
        rows += '\0'; // filter type none
        for (int x = 0; x < width; ++x) {
            rows += static_cast<char>(colour >> 16 & 0xFF);
            rows += static_cast<char>(colour >> 8 & 0xFF);
            rows += static_cast<char>(colour & 0xFF);
        }
    }
    // compressBound gives the worst-case output size, and compress overwrites packedSize with the
    // real length that the IDAT chunk uses.
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    if (compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
                 static_cast<uLong>(rows.size())) != Z_OK) {
        throw std::runtime_error("zlib could not compress the picture");
    }
    std::string png = "\x89PNG\r\n\x1a\n";
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
    putChunk(png, "IEND", "");
    return png;
}
