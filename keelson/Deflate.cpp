#include "Deflate.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

namespace Keelson::detail {
namespace {

struct CompressorDeleter {
    void operator()(libdeflate_compressor* compressor) const {
        libdeflate_free_compressor(compressor);
    }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

// A compressor holds sizeable tables: each thread keeps one per level once made.
libdeflate_compressor* compressorFor(int level) {
    thread_local std::array<Compressor, 13> compressors;
    auto& compressor = compressors[static_cast<std::size_t>(level)];
    if (!compressor)
        compressor.reset(libdeflate_alloc_compressor(level));
    if (!compressor)
        throw std::runtime_error("Cannot compress a stream: out of memory.");
    return compressor.get();
}

} // namespace

std::string deflate(const char* data, std::size_t length, int level) {
    libdeflate_compressor* compressor = compressorFor(std::clamp(level, 1, 12));
    // Most streams shrink to well under a quarter: a buffer of that size is tried first, so
    // that a large stream does not need a second buffer as large as itself.
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, length);
    for (std::size_t room : {std::min(bound, length / 4 + 1024), bound}) {
        std::string compressed(room, '\0');
        std::size_t size =
            libdeflate_zlib_compress(compressor, data, length, compressed.data(), room);
        if (size != 0) {
            compressed.resize(size);
            return compressed;
        }
    }
    throw std::runtime_error("Cannot compress a stream.");
}

} // namespace Keelson::detail
