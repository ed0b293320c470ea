#pragma once

#include <string>
#include <vector>

namespace Converter::Xls {

// One stream at the top level of a compound file.
struct CompoundStream {
    std::string name; // ASCII, at most 31 characters
    std::string data; // at least kMinimumStreamSize bytes
};

// Streams below this size would belong in the mini stream, which this writer does not build;
// callers pad their streams up to it.
inline constexpr std::size_t kMinimumStreamSize = 4096;

// The bytes of a compound file (version 3, 512-byte sectors) holding the streams in its root
// storage. Throws std::invalid_argument for a bad name or a stream below the minimum size.
std::string buildCompoundFile(const std::vector<CompoundStream>& streams);

} // namespace Converter::Xls
