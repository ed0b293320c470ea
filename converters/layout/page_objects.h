#pragma once

// What a PDF page draws, as the page analysis reads it: glyphs, painted paths and images, in
// the coordinates of page_layout.h (points, top-left origin, y down).

#include "page_layout.h"

#include <string>
#include <vector>

namespace Layout {

struct PageGlyph {
    std::u16string text; // its Unicode text (a ligature may give several characters)
    Point origin;        // where the pen stood when the glyph was drawn
    double advance = 0;  // pen movement along the writing direction, in points (>= 0)
    double size = 0;     // font size as drawn, in points
    Rect box;            // bounding box on the page
    int styleIndex = 0;  // into PageObjects::styles
    WritingDirection direction = WritingDirection::Horizontal;
    double rotation = 0; // baseline angle in degrees, counter-clockwise as shown
    // A blank character drawn right after this glyph (' ' or U+3000), 0 when none: a blank the
    // document itself sets is kept even between Japanese characters.
    char16_t blankAfter = 0;
};

struct Subpath {
    std::vector<Point> points; // curves already flattened
    bool closed = false;
};

struct PagePath {
    std::vector<Subpath> subpaths;
    std::optional<Color> stroke;
    std::optional<Color> fill;
    double strokeWidth = 0;
};

struct PageObjects {
    int index = 0;
    double width = 0;
    double height = 0;
    int rotation = 0;
    Rect mediaBox;
    std::vector<TextStyle> styles;
    std::vector<PageGlyph> glyphs; // in drawing order
    std::vector<PagePath> paths;   // in drawing order
    std::vector<Image> images;     // in drawing order

    // Index of style in styles, appended when new.
    int styleIndex(const TextStyle& style);
};

inline int PageObjects::styleIndex(const TextStyle& style) {
    for (std::size_t k = 0; k < styles.size(); ++k) {
        if (styles[k] == style) {
            return static_cast<int>(k);
        }
    }
    styles.push_back(style);
    return static_cast<int>(styles.size()) - 1;
}

} // namespace Layout
