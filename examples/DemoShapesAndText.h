#pragma once

#include <inkwright26/PDFContents.h>
#include <keelson/FontDetails.h>

#include <memory>

namespace demo {

// Where the shapes of the landscape page are filled, in its upright coordinates (842 x 595),
// so that a test can look at the rendered colours.
struct FilledShapeSpots {
    static constexpr float RGB_CIRCLE_X = 95, RGB_CIRCLE_Y = 345;        // red-orange
    static constexpr float GRAY_ELLIPSE_X = 190, GRAY_ELLIPSE_Y = 345;   // 50 % gray
    static constexpr float CMYK_ROUND_X = 305, CMYK_ROUND_Y = 345;       // cyan ink
    static constexpr float BORDERED_FILL_X = 105, BORDERED_FILL_Y = 225; // yellow background
};

// Curves, arcs, an ellipse, circles, rounded rectangles, bordered rectangles (uniform and per
// side), a text field, and Latin and Japanese text aligned left, centre and right and rotated,
// drawn on the landscape page of the demonstration in gray, RGB and CMYK colours.
void drawShapesAndText(Keelson::PDFDocument& document, Keelson::PDFContents& contents,
                       const std::shared_ptr<Keelson::FontDetails>& latin);

} // namespace demo
