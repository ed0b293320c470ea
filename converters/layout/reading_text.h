#pragma once

#include "page_layout.h"

#include <string>
#include <vector>

namespace Layout {

// The page's text as plain lines in reading order: each line of each block, and each table row
// as one line of its cells separated by tabs (a cell of several lines joined by blanks, with
// no blank between Japanese characters).
std::vector<std::u16string> readingOrderLines(const PageLayout& page);

} // namespace Layout
