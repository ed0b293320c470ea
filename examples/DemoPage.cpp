/*
 * Writes the demonstration PDF. writeDemonstration makes a compressed document and two standard
 * Helvetica fonts, then adds a portrait A4 page of line styles, a landscape page and the features
 * page in that order, and saves it. Each page gets its own PDFContents, made with the page count
 * just after createPage and written out by outputContents. The drawing helpers share that one
 * graphics state, so each sets the line width it needs and returns caps, joins, dashes and colours
 * to their defaults, or wraps its changes in saveState/restoreState.
 */
#include "DemoPage.h"

#include "DemoDocumentFeatures.h"
#include "DemoShapesAndText.h"

#include <inkwright26/inkwright26.h>
#include <keelson/Font.h>
#include <keelson/FontDetails.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Keelson;

namespace demo {

namespace {

constexpr float PAGE_WIDTH = 595.28f;
constexpr float PAGE_HEIGHT = 841.89f;
constexpr float MARGIN = 50;

void label(PDFContents& page, const std::shared_ptr<FontDetails>& details, float size, float x,
           float y, const char* text) {
    // A new Font for each label carries that label's size.
    Font font({details}, size);
    page.beginText();
    page.setFont(&font);
    page.setTextMatrix(x, y);
    page.showText(icu::UnicodeString::fromUTF8(text));
    page.endText();
}

// Line widths from hairline to thick.
void drawLineWidths(PDFContents& page, float top) {
    float y = top;
    for (float width : {0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f}) {
        page.setLineWidth(width);
        page.moveTo(MARGIN, y);
        page.lineTo(MARGIN + 220, y);
        page.stroke();
        // 14-point steps: the six lines run from top down to top − 70.
        y -= 14;
    }
}

// Butt, round and square caps, with a thin guide line at the path ends.
void drawLineCaps(PDFContents& page, float top) {
    const float left = MARGIN + 280;
    // Cap values 0, 1 and 2 are the PDF butt, round and square caps.
    for (int cap = 0; cap <= 2; ++cap) {
        const float y = top - static_cast<float>(cap) * 26;
        page.setRGBColorStroke(40, 90, 160);
        page.setLineCap(cap);
        page.setLineWidth(14);
        page.moveTo(left, y);
        page.lineTo(left + 180, y);
        page.stroke();
    }
    // For the red guide lines: the round and square caps reach 7 points (half of 14) past these
    // verticals, while the butt cap ends on them.
    page.setLineCap(0);
    page.setRGBColorStroke(220, 60, 40);
    page.setLineWidth(0.5f);
    for (float x : {left, left + 180}) {
        page.moveTo(x, top + 12);
        // From top + 12 to top − 64 the guides cover all three lines at top, top − 26 and top −
        // 52, plus their 7-point half width.
        page.lineTo(x, top - 64);
        page.stroke();
    }
    page.resetRGBColorStroke();
}

// Miter, round and bevel joins on a sharp zigzag.
void drawLineJoins(PDFContents& page, float top) {
    page.setLineWidth(10);
    // Each zigzag tip has an angle of about 60°, so the miter ratio is 1/sin(30°) ≈ 2, under the
    // limit of 10, and join 0 shows a real miter rather than a bevel.
    page.setMiterLimit(10);
    for (int join = 0; join <= 2; ++join) {
        // 165-point steps keep the three 105-point-wide zigzags apart.
        const float left = MARGIN + static_cast<float>(join) * 165;
        page.setLineJoin(join);
        page.moveTo(left, top - 60);
        page.lineTo(left + 35, top);
        page.lineTo(left + 70, top - 60);
        page.lineTo(left + 105, top);
        page.stroke();
    }
    page.setLineJoin(0);
}

// The five dash forms.
void drawDashes(PDFContents& page, float top) {
    page.setLineWidth(3);
    float pattern[] = {12, 4, 2, 4};
    const std::vector<float> dashDot = {9, 3, 1.5f, 3};
    for (int form = 0; form < 5; ++form) {
        const float y = top - static_cast<float>(form) * 14;
        // Each form uses a different setLineDash overload: the last uses the array 12, 4, 2, 4
        // started 2 units into the pattern.
        switch (form) {
        case 0:
            page.setLineDash(0.0f);
            break;
        case 1:
            page.setLineDash(6.0f, 0.0f);
            break;
        case 2:
            page.setLineDash(10.0f, 3.0f, 0.0f);
            break;
        case 3:
            page.setLineDash(dashDot, 0.0f);
            break;
        default:
            page.setLineDash(pattern, 4, 2.0f);
            break;
        }
        page.moveTo(MARGIN, y);
        page.lineTo(PAGE_WIDTH - MARGIN, y);
        page.stroke();
    }
    // Back to solid, so later strokes on the page are not dashed.
    page.setLineDash(0.0f);
}

void starPath(PDFContents& page, float cx, float cy, float radius) {
    for (int point = 0; point < 5; ++point) {
        // Stepping by 4π/5 (144°) visits every second corner of a pentagon from the top, so the
        // path crosses itself as a pentagram; the centre pentagon has winding number 2, so nonzero
        // fills it and even-odd leaves it empty.
        const double angle = M_PI / 2 + point * 4 * M_PI / 5;
        const auto x = static_cast<float>(cx + radius * std::cos(angle));
        const auto y = static_cast<float>(cy + radius * std::sin(angle));
        if (point == 0)
            page.moveTo(x, y);
        else
            page.lineTo(x, y);
    }
    // closePath adds the fifth edge back to the top point.
    page.closePath();
}

// The same star filled with the nonzero and the even-odd rule.
void drawFillRules(PDFContents& page, float centreY) {
    page.setLineWidth(1.5f);
    page.setRGBColorFill(250, 190, 40);
    starPath(page, MARGIN + 70, centreY, 60);
    page.fillStroke();
    starPath(page, MARGIN + 220, centreY, 60);
    page.eoFillStroke();
    page.resetRGBColorFill();
}

// Rays clipped to a circle-like octagon.
void drawClipping(PDFContents& page, float centreY) {
    const float cx = MARGIN + 400;
    page.saveState();
    for (int corner = 0; corner < 8; ++corner) {
        // Corners at 22.5° + k·45°, with radius 62, make an octagon close to a circle.
        const double angle = M_PI / 8 + corner * M_PI / 4;
        const auto x = static_cast<float>(cx + 62 * std::cos(angle));
        const auto y = static_cast<float>(centreY + 62 * std::sin(angle));
        if (corner == 0)
            page.moveTo(x, y);
        else
            page.lineTo(x, y);
    }
    page.closePath();
    // The clip takes effect once the path is ended; newPath ends it without painting the octagon.
    page.clip();
    page.newPath();
    page.setLineWidth(2);
    page.setRGBColorStroke(30, 140, 90);
    // 25 diagonal rays, 8 points apart and 140 points long, wide enough to cross the whole
    // octagon.
    for (int ray = -12; ray <= 12; ++ray) {
        page.moveTo(cx + static_cast<float>(ray) * 8 - 70, centreY - 70);
        page.lineTo(cx + static_cast<float>(ray) * 8 + 70, centreY + 70);
        page.stroke();
    }
    // restoreState drops the clip, width and stroke colour, so later drawing is unclipped.
    page.restoreState();
}

// Squares turned step by step with concatCTM inside saved states.
void drawTransformations(PDFContents& page, float centreY) {
    const float cx = PAGE_WIDTH / 2;
    for (int step = 0; step < 12; ++step) {
        // Twelve steps of π/24 (7.5°) turn the squares from 0° to 82.5°.
        const double angle = step * M_PI / 24;
        const auto c = static_cast<float>(std::cos(angle));
        const auto s = static_cast<float>(std::sin(angle));
        page.saveState();
        // Rotation (c, s, −s, c) plus a translation, so the square drawn around (0, 0) is centred
        // at (cx, centreY); restoreState undoes it before the next step.
        page.concatCTM(c, s, -s, c, cx, centreY);
        // The colour shades from (0, 60, 200) at step 0 to (220, 60, 68) at step 11.
        page.setRGBColorStroke(20 * step, 60, 200 - 12 * step);
        page.setLineWidth(1);
        page.moveTo(-60, -60);
        page.lineTo(60, -60);
        page.lineTo(60, 60);
        page.lineTo(-60, 60);
        page.closePathStroke();
        page.restoreState();
    }
}

void drawPortraitPage(PDFDocument& document, const std::shared_ptr<FontDetails>& bold,
                      const std::shared_ptr<FontDetails>& regular) {
    PDFPage* page = document.createPage(Rectangle(0, 0, PAGE_WIDTH, PAGE_HEIGHT));
    PDFContents contents(&document, document.getPageCount(), page->getRectangle());
    label(contents, bold, 20, MARGIN, PAGE_HEIGHT - 60, "Inkwright26 demonstration");
    label(contents, regular, 10, MARGIN, PAGE_HEIGHT - 78,
          "Line widths, caps, joins, dashes, fill rules, clipping and transformations");

    // Each label sits above its drawing, at fixed heights from 730 down to 225 on the 842-point
    // page.
    label(contents, regular, 9, MARGIN, 730, "Line widths");
    drawLineWidths(contents, 712);
    label(contents, regular, 9, MARGIN + 280, 730, "Caps: butt, round, square");
    drawLineCaps(contents, 708);
    label(contents, regular, 9, MARGIN, 615, "Joins: miter, round, bevel");
    drawLineJoins(contents, 595);
    label(contents, regular, 9, MARGIN, 505, "Dash patterns");
    drawDashes(contents, 488);
    label(contents, regular, 9, MARGIN, 400, "Fill rules: nonzero, even-odd; clipping");
    // The fill rules and the clipping share centre height 320, side by side at x 120, 270 and 450.
    drawFillRules(contents, 320);
    drawClipping(contents, 320);
    label(contents, regular, 9, MARGIN, 225, "Transformations");
    drawTransformations(contents, 130);
    contents.outputContents();
}

// A landscape page (rotated 90 degrees): drawn in its own upright coordinates.
void drawLandscapePage(PDFDocument& document, const std::shared_ptr<FontDetails>& bold) {
    // The fifth argument turns the page by 90°; drawing uses its upright 842 × 595 coordinates, so
    // heights are measured against PAGE_WIDTH.
    PDFPage* page = document.createPage(Rectangle(0, 0, PAGE_WIDTH, PAGE_HEIGHT, 90));
    PDFContents contents(&document, document.getPageCount(), page->getRectangle());
    label(contents, bold, 18, MARGIN, PAGE_WIDTH - 60, "A rotated page drawn upright");
    // A frame along the edges of the turned page shows its upright coordinates.
    contents.saveState();
    contents.setLineWidth(2);
    contents.setRGBColorStroke(40, 90, 160);
    // The frame runs 20 points inside the upright page, which is PAGE_HEIGHT wide and PAGE_WIDTH
    // high.
    contents.moveTo(20, 20);
    contents.lineTo(PAGE_HEIGHT - 20, 20);
    contents.lineTo(PAGE_HEIGHT - 20, PAGE_WIDTH - 20);
    contents.lineTo(20, PAGE_WIDTH - 20);
    contents.closePathStroke();
    contents.restoreState();
    drawShapesAndText(document, contents, bold);
    contents.outputContents();
}

} // namespace

void writeDemonstration(const std::string& path, const std::string& japaneseFont) {
    PDFDocument document;
    document.setCompression(PDFDocument::DEFAULT_COMPRESSION);
    // Standard fonts are named rather than embedded, and are shared by the first two pages.
    std::shared_ptr<FontDetails> bold = FontDetails::create(&document, "Helvetica-Bold");
    std::shared_ptr<FontDetails> regular = FontDetails::create(&document, "Helvetica");
    drawPortraitPage(document, bold, regular);
    drawLandscapePage(document, bold);
    // This must come last: its outline names pages 1 and 2, and it reads its own page number from
    // the page count.
    addDocumentFeaturesPage(document, japaneseFont);
    document.save(path);
}

} // namespace demo
