#pragma once

#include "page_layout.h"
#include "workbook.h"

namespace Converter::Xls {

struct PageSheetResult {
    int sheets = 0;       // the page's own and the further ones it ran on to
    int linesLeftOut = 0; // rows of a table taller than a whole sheet
};

// Adds a worksheet "Page N" for an analysed page: every table as cells (spans merged, numbers
// stored as numbers with their format, ruled cells with borders), the text outside tables one
// line per row, all in the page's reading order with an empty row where the page leaves a gap.
// The sheet's columns follow the tables' column edges and take their widths. A page longer than
// a sheet goes on in further sheets "Page N (2)", ... .
PageSheetResult addPageSheet(Workbook& book, const Layout::PageLayout& page);

} // namespace Converter::Xls
