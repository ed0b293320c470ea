#pragma once

#include "page_layout.h"

namespace Layout {

// Lays the page's blocks and tables out in bands of columns and sets page.bands,
// page.readingOrder and each item's band and column. Items that overlap vertically share a
// band; a band's columns are the horizontal extents its items do not bridge; consecutive bands
// whose columns match one to one are one band. Reading goes band by band from the top, column
// by column from the left (from the right where most of a band is vertical text), and top to
// bottom within a column.
void arrangeReadingOrder(PageLayout& page);

} // namespace Layout
