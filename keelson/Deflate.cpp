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
    std::string compressed(libdeflate_zlib_compress_bound(compressor, length), '\0');
    std::size_t size =
        libdeflate_zlib_compress(compressor, data, length, compressed.data(), compressed.size());
    if (size == 0)
        throw std::runtime_error("Cannot compress a stream.");
    compressed.resize(size);
    return compressed;
}

} // namespace Keelson::detail
