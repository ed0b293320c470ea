#pragma once

#include "page_layout.h"
#include "rtf_document.h"

#include <vector>

namespace Converter {

// What the reading options and the Word record ask of Word and Ichitaro output.
struct RtfPageOptions {
    bool columns = true;       // reproduce column layouts as section columns
    bool tablesAsCells = true; // tables become RTF tables
    bool lineArt = true;       // rules, rectangles and paths become drawing objects
    // Every text block in a text box at its exact place; the three options above then do
    // not apply.
    bool layoutPriority = false;
    bool verticalWriting = false; // a vertically set page becomes a vertical section
};

// The sections of one analysed page: the first starts a new page of the PDF page's size, the
// others (bands of columns further down) continue it.
std::vector<Rtf::Section> buildRtfPage(const Layout::PageLayout& page,
                                       const RtfPageOptions& options);

// Word's faces for a PDF font: Mincho or Gothic for Japanese text; Century, Times New Roman,
// Arial or Courier New for Latin text; with the style's size, weight, slant and colour.
Rtf::CharacterFormat characterFormat(const Layout::TextStyle& style);

} // namespace Converter
