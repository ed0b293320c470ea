#pragma once

// Length limits of edits on UTF-8 text: counted in characters or in bytes, cut only at a
// character boundary.

#include "framework/Types.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace fw {

std::size_t Utf8CharacterCount(std::string_view text);
// The longest prefix of text within limit (limit <= 0: no limit).
std::string TruncateToLimit(std::string_view text, int limit, TextLimit unit);
bool ExceedsLimit(std::string_view text, int limit, TextLimit unit);

} // namespace fw
