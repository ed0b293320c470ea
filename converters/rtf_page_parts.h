#pragma once

// Pieces of an analysed page turned into the RTF model, shared by the flowing and the
// positioned page builders.

#include "page_layout.h"
#include "rtf_document.h"

#include <optional>
#include <vector>

namespace Converter::RtfParts {

Rtf::Colour colourOf(const Layout::Color& colour);
Rtf::Box boxOf(const Layout::Rect& rect);
Rtf::Alignment alignmentOf(Layout::Alignment alignment);

// The runs of the lines one after another, adjacent runs of one format merged. Lines are
// joined by a blank where both sides are Latin text, directly otherwise (Japanese text, a
// hyphen at the line's end).
std::vector<Rtf::Run> runsOf(const Layout::PageLayout& page,
                             const std::vector<Layout::TextLine>& lines);

// A paragraph with its lines joined into one flowing text.
Rtf::Paragraph flowingParagraph(const Layout::PageLayout& page, const Layout::Paragraph& paragraph);

// The page's line art as drawing objects, leaving out what lies inside a pictured region.
std::vector<Rtf::Anchored> lineArt(const Layout::PageLayout& page,
                                   const std::vector<Layout::Rect>& pictured = {});

// The page's images at their place; one that covers most of the page (a scan under its text
// layer) stands behind the text.
std::vector<Rtf::Anchored> pictures(const Layout::PageLayout& page);

// A region of the page rendered to PNG, when the page can be rendered.
std::optional<Rtf::Picture> regionPicture(const Layout::PageLayout& page,
                                          const Layout::Rect& region);

} // namespace Converter::RtfParts
