/*
 * Draws rectangle frames into the page's content. rectangle(const Rectangle&) puts the corners in
 * order and fills any background colour. It then hands border drawing to variableRectangle for
 * per-side widths and colours, or strokes a uniform border as a box or as the chosen sides in one
 * path. variableRectangle paints top, bottom, right, then left, keeping each band inside the box
 * and filling triangular corner pieces where neighbouring colours differ. drawTextField strokes a
 * fixed bevelled frame with hard-coded colours and widths.
 */
#include "inkwright26/PDFContentByte.h"
#include "keelson/Color.h"
#include "keelson/Rectangle.h"

#include <optional>
#include <utility>

namespace Keelson {

void PDFContentByte::rectangle(const Rectangle& r) {
    // Corners are swapped into order so that x1 <= x2 and y1 <= y2, whichever way round the
    // Rectangle stores them.
    float x1 = r.left;
    float y1 = r.bottom;
    float x2 = r.right;
    float y2 = r.top;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);

    const Color& background = r.getBackgroundColor();
    // Background is drawn only when a colour is set, and the fill colour is reset right after.
    if (!background.isNULL()) {
        setColorFill(background);
        rectangle(x1, y1, x2 - x1, y2 - y1);
        fill();
        resetRGBColorFill();
    }
    if (!r.hasBorders())
        return;
    // Variable borders take over all border drawing, bypassing the uniform width and colour below.
    if (r.isUseVariableBorders()) {
        variableRectangle(r);
        return;
    }

    // With an undefined border width, the current line width is used.
    if (r.getBorderWidth() != Rectangle::UNDEFINED)
        setLineWidth(r.getBorderWidth());
    const Color& color = r.getBorderColor();
    if (!color.isNULL())
        setColorStroke(color);
    // BOX draws the full outline and takes precedence over the single-side flags. Otherwise each
    // chosen side is a separate subpath, all painted by the one stroke below.
    if (r.hasBorder(Rectangle::BOX)) {
        rectangle(x1, y1, x2 - x1, y2 - y1);
    } else {
        if (r.hasBorder(Rectangle::RIGHT)) {
            moveTo(x2, y1);
            lineTo(x2, y2);
        }
        if (r.hasBorder(Rectangle::LEFT)) {
            moveTo(x1, y1);
            lineTo(x1, y2);
        }
        if (r.hasBorder(Rectangle::BOTTOM)) {
            moveTo(x1, y1);
            lineTo(x2, y1);
        }
        if (r.hasBorder(Rectangle::TOP)) {
            moveTo(x1, y2);
            lineTo(x2, y2);
        }
    }
    stroke();
    // The stroke colour is reset only when this call set one.
    if (!color.isNULL())
        resetRGBColorStroke();
}

void PDFContentByte::variableRectangle(const Rectangle& r) {
    // Corners in any order, as for a uniform border, so that every border lies inside the box.
    float left = r.left;
    float bottom = r.bottom;
    float right = r.right;
    float top = r.top;
    if (left > right)
        std::swap(left, right);
    if (bottom > top)
        std::swap(bottom, top);
    const float wt = r.getBorderWidthTop();
    const float wb = r.getBorderWidthBottom();
    const float wl = r.getBorderWidthLeft();
    const float wr = r.getBorderWidthRight();
    const Color& ct = r.getBorderColorTop();
    const Color& cb = r.getBorderColorBottom();
    const Color& cl = r.getBorderColorLeft();
    const Color& cr = r.getBorderColorRight();

    // Width and colours set within this call, so that each is written only when it changes.
    float lineWidth = 0;
    std::optional<Color> strokeColor;
    std::optional<Color> fillColor;
    auto setStroke = [&](const Color& c) {
        if (c.isNULL())
            resetRGBColorStroke();
        else
            setColorStroke(c);
        strokeColor = c;
    };
    auto setFill = [&](const Color& c) {
        if (c.isNULL())
            resetRGBColorFill();
        else
            setColorFill(c);
        fillColor = c;
    };
    // True when no colour has been set in this call yet, or when the tracked colour differs.
    auto strokeNeeds = [&](const Color& c) {
        return !strokeColor || !compareColors(*strokeColor, c);
    };
    auto fillNeeds = [&](const Color& c) { return !fillColor || !compareColors(*fillColor, c); };
    // lineWidth starts at 0 as "none set"; only widths above 0 reach useWidth, so its first call
    // always writes one.
    auto useWidth = [&](float width) {
        if (width != lineWidth) {
            setLineWidth(width);
            lineWidth = width;
        }
    };

    saveState();
    setLineCap(0);
    setLineJoin(0);
    // Top comes first, so its width and colour are set unconditionally. The stroke sits wt / 2
    // below top so its thickness fills top - wt..top: top 100 and wt 4 draw at y 98, covering
    // 96..100.
    if (wt > 0) {
        setLineWidth(wt);
        lineWidth = wt;
        setStroke(ct);
        moveTo(left, top - wt / 2);
        lineTo(right, top - wt / 2);
        stroke();
    }
    if (wb > 0) {
        useWidth(wb);
        if (strokeNeeds(cb))
            setStroke(cb);
        // Drawn wb / 2 above bottom, so the band lies inside the box.
        moveTo(right, bottom + wb / 2);
        lineTo(left, bottom + wb / 2);
        stroke();
    }
    if (wr > 0) {
        useWidth(wr);
        if (strokeNeeds(cr))
            setStroke(cr);
        bool sameTop = compareColors(ct, cr);
        bool sameBottom = compareColors(cb, cr);
        // Where the colour matches the neighbouring side, the vertical line runs the full height
        // over it. Otherwise it stops at that side's inner edge, leaving the corner square to the
        // horizontal band.
        moveTo(right - wr / 2, sameTop ? top : top - wt);
        lineTo(right - wr / 2, sameBottom ? bottom : bottom + wb);
        stroke();
        // Where colours differ, the triangle (right, top), (right, top - wt), (right - wr, top -
        // wt) repaints half of the corner square in the right side's colour. The corner is split
        // along its diagonal between the two colours.
        if (!sameTop || !sameBottom) {
            setFill(cr);
            if (!sameTop) {
                moveTo(right, top);
                lineTo(right, top - wt);
                lineTo(right - wr, top - wt);
                fill();
            }
            if (!sameBottom) {
                moveTo(right, bottom);
                lineTo(right, bottom + wb);
                lineTo(right - wr, bottom + wb);
                fill();
            }
        }
    }
    if (wl > 0) {
        useWidth(wl);
        if (strokeNeeds(cl))
            setStroke(cl);
        bool sameTop = compareColors(ct, cl);
        bool sameBottom = compareColors(cb, cl);
        // Mirrors the right side, with the line wl / 2 inside left.
        moveTo(left + wl / 2, sameTop ? top : top - wt);
        lineTo(left + wl / 2, sameBottom ? bottom : bottom + wb);
        stroke();
        if (!sameTop || !sameBottom) {
            // The fill colour changes only if the right side left a different one or none.
            if (fillNeeds(cl))
                setFill(cl);
            if (!sameTop) {
                moveTo(left, top);
                lineTo(left, top - wt);
                lineTo(left + wl, top - wt);
                fill();
            }
            if (!sameBottom) {
                moveTo(left, bottom);
                lineTo(left, bottom + wb);
                lineTo(left + wl, bottom + wb);
                fill();
            }
        }
    }
    // Every width, cap, join and colour change above lies between saveState and this call.
    restoreState();
}

void PDFContentByte::drawTextField(float llx, float lly, float urx, float ury) {
    // Corners are put in order, as in rectangle.
    if (llx > urx)
        std::swap(llx, urx);
    if (lly > ury)
        std::swap(lly, ury);
    // Outer frame: a 1-unit red stroke on the field's edge.
    setColorStroke(Color::RED);
    setLineWidth(1);
    setLineCap(0);
    rectangle(llx, lly, urx - llx, ury - lly);
    stroke();

    setLineWidth(1);
    setLineCap(0);
    setColorFill(Color::WHITE);
    // White interior inset by 0.5: for 0,0..100,20 it covers 0.5..99.5 by 0.5..19.5.
    rectangle(llx + 0.5f, lly + 0.5f, urx - llx - 1, ury - lly - 1);
    fill();

    setColorStroke(Color::GRAY);
    setLineWidth(1);
    setLineCap(0);
    moveTo(llx + 1, lly + 1.5f);
    lineTo(urx - 1.5f, lly + 1.5f);
    lineTo(urx - 1.5f, ury - 1);
    stroke();

    // The left and top edges, 1 inside, still in gray because the stroke colour is unchanged.
    setLineWidth(1);
    setLineCap(0);
    moveTo(llx + 1, lly + 1);
    lineTo(llx + 1, ury - 1);
    lineTo(urx - 1, ury - 1);
    stroke();

    setColorStroke(Color::BLACK);
    setLineWidth(1);
    setLineCap(0);
    moveTo(llx + 2, lly + 2);
    lineTo(llx + 2, ury - 2);
    lineTo(urx - 2, ury - 2);
    stroke();
}

} // namespace Keelson
