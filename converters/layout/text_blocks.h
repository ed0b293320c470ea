#pragma once

#include "text_lines.h"

#include <vector>

namespace Layout {

// Groups lines into blocks (lines of one frame stacked at a steady leading, overlapping along
// the line, of a similar size) and splits each block into paragraphs at wider gaps, first-line
// indents and lines that end short. Blocks come out in no particular order.
std::vector<TextBlock> buildBlocks(const std::vector<LineDraft>& lines);

} // namespace Layout
