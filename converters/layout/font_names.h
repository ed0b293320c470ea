#pragma once

#include "page_layout.h"

#include <string>

namespace Layout {

// What a PDF font's base name (subset prefix removed) says about the typeface.
struct FontNameTraits {
    FontKind kind = FontKind::Serif;
    bool bold = false;
    bool italic = false;
    bool japanese = false;
};
FontNameTraits traitsFromFontName(const std::string& name);

// The base name without a subset prefix: "ABCDEF+Ryumin-Light" -> "Ryumin-Light".
std::string withoutSubsetPrefix(const std::string& name);

} // namespace Layout
