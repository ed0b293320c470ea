#pragma once

#include "page_objects.h"

#include <vector>

namespace Layout {

// The glyphs without the copies drawn over them for a faux-bold (or shadow) effect: the same
// text at the same size drawn again within a small fraction of its size. A glyph that had such
// copies keeps a bold style (added to styles when needed). Drawing order is kept.
std::vector<PageGlyph> withoutOverdrawnCopies(const std::vector<PageGlyph>& glyphs,
                                              std::vector<TextStyle>& styles);

} // namespace Layout
