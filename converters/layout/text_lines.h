#pragma once

#include "page_objects.h"

#include <vector>

namespace Layout {

// A text line being analysed, with its extent in the frame of its writing direction: u runs
// along the line (reading direction), v across it (growing towards the next line).
struct LineDraft {
    TextLine line;
    int frame = 0;   // lines of one frame share writing direction and rotation
    int cluster = 0; // lines of one frame and cluster share a baseline
    double u0 = 0;
    double u1 = 0;
    double v = 0;
    double size = 0;         // the largest glyph size
    std::vector<int> glyphs; // into the glyph list, in reading order
};

// Groups glyphs (indices into glyphs) into lines: per writing direction and angle, glyphs on
// one baseline in reading order, split where the gap is wide enough to part columns or cells.
// A blank is inserted between words unless both sides are Japanese. Upright glyphs stacked in
// a column more tightly than they sit side by side read as vertical text.
std::vector<LineDraft> buildLines(const std::vector<PageGlyph>& glyphs,
                                  const std::vector<int>& indices);

// Glyph size multiples that decide the splits.
inline constexpr double kWordGap = 0.18;    // a wider gap is a blank between words
inline constexpr double kSetBlankGap = 0.1; // a blank the document sets needs this much room
inline constexpr double kSegmentGap = 1.0;  // a wider gap parts two lines on one baseline

} // namespace Layout
