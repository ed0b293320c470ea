#pragma once

#include <cstddef>
#include <string>

namespace Keelson::detail {

// The bytes compressed in the zlib format that the PDF filter FlateDecode reads, at level 1
// (fastest) to 12 (smallest); levels outside are brought to the nearest end. Throws
// std::runtime_error when memory runs out.
std::string deflate(const char* data, std::size_t length, int level);

} // namespace Keelson::detail
