#pragma once

#include "page_layout.h"
#include "page_objects.h"

namespace Layout {

// The analysed page: a pure function of what the page draws. Glyphs drawn over themselves for
// a faux-bold effect are kept once; rules form ruled tables and their glyphs go to the cells;
// the other glyphs become lines, aligned lines unruled tables, the rest blocks of paragraphs in
// bands of columns with a reading order; the paths no table uses are line art.
PageLayout analysePage(const PageObjects& objects);

} // namespace Layout
