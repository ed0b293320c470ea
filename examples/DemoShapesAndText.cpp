/*
 * Draws the landscape page's contents in its upright coordinates: left, centred, right and rotated
 * text in one text object, then circle, ellipse and rounded rectangle filled in RGB, gray and
 * CMYK, bordered rectangles, a text field, Bezier curves and colour swatches. drawShapesAndText
 * makes a Heisei Kaku Gothic font and two Font objects and calls the helpers in order on the
 * caller's contents. The circle, ellipse, rounded rectangle and uniform rectangle are centred on
 * the FilledShapeSpots points, so a test finds their colours there.
 */
#include "DemoShapesAndText.h"

#include <keelson/Color.h>
#include <keelson/Font.h>
#include <keelson/Rectangle.h>

using namespace Keelson;

namespace demo {

namespace {

using Spots = FilledShapeSpots;

icu::UnicodeString text(const char* utf8) {
    return icu::UnicodeString::fromUTF8(utf8);
}

const char* const JAPANESE = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3"
                             "\x82\xAD\xE3\x82\xB9\xE3\x83\x88"; // 日本語のテキスト

// Left, centred and right-aligned lines, a Japanese line and rotated text.
void drawText(PDFContents& page, Font& latin, Font& japanese) {
    // All strings share one text object; showTextAligned places each string itself, so no text
    // matrix is set.
    page.beginText();
    page.setFont(&latin);
    page.showTextAligned(PDFContentByte::ALIGN_LEFT, text("Inkwright26: aligned left"), 60, 490, 0);
    page.showTextAligned(PDFContentByte::ALIGN_CENTER, text("Inkwright26: centred"), 370, 468, 0);
    // Right alignment makes the string end at x 680, as centring puts the line above on x 370.
    page.showTextAligned(PDFContentByte::ALIGN_RIGHT, text("Inkwright26: aligned right"), 680, 446,
                         0);
    page.setFont(&japanese);
    page.showTextAligned(PDFContentByte::ALIGN_LEFT, text(JAPANESE), 60, 415, 0);
    page.setRGBColorFill(160, 30, 30);
    page.setFont(&latin);
    // The last argument is the rotation in degrees: 30 here, and 90 for the Japanese line below.
    page.showTextAligned(PDFContentByte::ALIGN_CENTER, text("Inkwright26 rotated"), 640, 250, 30);
    page.setFont(&japanese);
    page.showTextAligned(PDFContentByte::ALIGN_LEFT, text(JAPANESE), 770, 140, 90);
    // The red fill covers only the two rotated strings.
    page.resetRGBColorFill();
    page.endText();
}

// A circle in RGB, an ellipse in gray, a rounded rectangle in CMYK, a stroked arc.
void drawCurvedShapes(PDFContents& page) {
    page.setRGBColorFill(240, 90, 30);
    page.circle(Spots::RGB_CIRCLE_X, Spots::RGB_CIRCLE_Y, 35);
    page.fill();
    page.setGrayFill(0.5f);
    // The ellipse is given by its bounding box, centred at (190, 345), the gray spot.
    page.ellipse(145, 315, 235, 375);
    page.fill();
    page.setCMYKColorFillF(1, 0, 0, 0);
    page.roundRectangle(260, 310, 90, 70, 14);
    page.fill();
    page.resetCMYKColorFill();

    page.setLineWidth(3);
    page.setLineCap(1);
    page.setRGBColorStroke(40, 90, 160);
    // The arc lies in the box 370..450 × 310..390, starting at 30° and sweeping 240°.
    page.arc(370, 310, 450, 390, 30, 240);
    page.stroke();
    page.setLineCap(0);
}

// Uniform and per-side borders, and a text field.
void drawBorderedRectangles(PDFContents& page) {
    Rectangle uniform(60, 190, 150, 260);
    uniform.setBackgroundColor(Color(255, 220, 0));
    uniform.setBorder(Rectangle::BOX);
    uniform.setBorderWidth(3);
    uniform.setBorderColor(Color(200, 0, 0));
    page.rectangle(uniform);

    Rectangle perSide(170, 190, 265, 260);
    perSide.setBorder(Rectangle::BOX);
    perSide.setBorderWidth(6);
    // With variable borders, each side has its own colour; the left side is widened to 10 while
    // the others keep 6.
    perSide.setUseVariableBorders(true);
    perSide.setBorderColorTop(Color(0, 120, 200));
    perSide.setBorderColorBottom(Color(0, 120, 200));
    perSide.setBorderColorLeft(Color(220, 40, 120));
    perSide.setBorderColorRight(Color(40, 160, 60));
    perSide.setBorderWidthLeft(10);
    page.rectangle(perSide);

    page.drawTextField(540, 90, 760, 115);
}

// Bezier curves in their three forms and CMYK and gray swatches, dashed outline.
void drawCurvesAndSwatches(PDFContents& page) {
    page.setLineWidth(2);
    page.setCMYKColorStrokeF(0, 0.8f, 0.9f, 0);
    page.moveTo(540, 150);
    // With three points curveTo is a full cubic, with two the current point serves as the first
    // control point, and curveFromTo uses its end point as the second control point.
    page.curveTo(570, 240, 630, 90, 660, 170);
    page.curveTo(700, 250, 740, 160);
    page.curveFromTo(760, 120, 780, 180);
    page.stroke();
    page.resetCMYKColorStroke();

    const float cmyk[][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    float x = 560;
    for (const auto& ink : cmyk) {
        page.setCMYKColorFillF(ink[0], ink[1], ink[2], ink[3]);
        page.rectangle(x, 62, 20, 20);
        page.fill();
        // Steps of 28 points: four CMYK inks and then three grays leave x at 560 + 7·28 = 756.
        x += 28;
    }
    for (float gray : {0.25f, 0.5f, 0.75f}) {
        page.setGrayFill(gray);
        page.rectangle(x, 62, 20, 20);
        page.fill();
        x += 28;
    }
    page.resetGrayFill();
    page.setLineDash(4, 2, 0);
    page.setLineWidth(1);
    // The outline's width, x − 552 = 204, follows from the final x, so it grows with the number of
    // swatches.
    page.rectangle(552, 56, x - 552, 32);
    page.stroke();
    page.setLineDash(0.0f);
}

} // namespace

void drawShapesAndText(PDFDocument& document, PDFContents& contents,
                       const std::shared_ptr<FontDetails>& latin) {
    auto gothic = FontDetails::create(&document, "HeiseiKakuGo-W5");
    Font latinFont({latin}, 14);
    Font japaneseFont({gothic, latin}, 16);
    drawText(contents, latinFont, japaneseFont);
    drawCurvedShapes(contents);
    drawBorderedRectangles(contents);
    drawCurvesAndSwatches(contents);
}

} // namespace demo
