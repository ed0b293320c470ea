#pragma once

#include "keelson/Color.h"

namespace Keelson {

// A rectangle of a page with the drawing attributes of a bordered box, and the page rotation
// it belongs to. Coordinates are in points. All members are inline.
class Rectangle {
public:
    // Sides of the border flags.
    static constexpr int TOP = 1;
    static constexpr int BOTTOM = 2;
    static constexpr int LEFT = 4;
    static constexpr int RIGHT = 8;
    static constexpr int BOX = TOP | BOTTOM | LEFT | RIGHT;
    static constexpr int UNDEFINED = -1;

    Rectangle() = default;
    Rectangle(float llx, float lly, float urx, float ury, int rotationDegrees = 0)
        : left(llx), bottom(lly), right(urx), top(ury), rotation(rotationDegrees) {}

    float getLeft() const { return left; }
    float getBottom() const { return bottom; }
    float getRight() const { return right; }
    float getTop() const { return top; }
    float getWidth() const { return right - left; }
    float getHeight() const { return top - bottom; }
    void setLeft(float value) { left = value; }
    void setBottom(float value) { bottom = value; }
    void setRight(float value) { right = value; }
    void setTop(float value) { top = value; }

    int getRotation() const { return rotation; }
    void setRotation(int degrees) { rotation = degrees; }

    int getBorder() const { return border; }
    void setBorder(int flags) { border = flags; }
    float getBorderWidth() const { return borderWidth; }
    void setBorderWidth(float width) { borderWidth = width; }
    const Color& getBorderColor() const { return borderColor; }
    void setBorderColor(const Color& color) { borderColor = color; }

    const Color& getBorderColorLeft() const { return borderColorLeft; }
    const Color& getBorderColorRight() const { return borderColorRight; }
    const Color& getBorderColorTop() const { return borderColorTop; }
    const Color& getBorderColorBottom() const { return borderColorBottom; }
    void setBorderColorLeft(const Color& color) { borderColorLeft = color; }
    void setBorderColorRight(const Color& color) { borderColorRight = color; }
    void setBorderColorTop(const Color& color) { borderColorTop = color; }
    void setBorderColorBottom(const Color& color) { borderColorBottom = color; }

    // Per-side widths as stored; -1 means that the border width applies.
    float getBorderWidthLeftRaw() const { return borderWidthLeft; }
    float getBorderWidthRightRaw() const { return borderWidthRight; }
    float getBorderWidthTopRaw() const { return borderWidthTop; }
    float getBorderWidthBottomRaw() const { return borderWidthBottom; }
    void setBorderWidthLeft(float width) { borderWidthLeft = width; }
    void setBorderWidthRight(float width) { borderWidthRight = width; }
    void setBorderWidthTop(float width) { borderWidthTop = width; }
    void setBorderWidthBottom(float width) { borderWidthBottom = width; }

    bool isUseVariableBorders() const { return useVariableBorders; }
    void setUseVariableBorders(bool variable) { useVariableBorders = variable; }

    const Color& getBackgroundColor() const { return backgroundColor; }
    void setBackgroundColor(const Color& color) { backgroundColor = color; }

    // True when some side is flagged and some width (border or per side) is positive.
    bool hasBorders() const {
        return border > 0 && (borderWidth > 0 || borderWidthLeft > 0 || borderWidthRight > 0 ||
                              borderWidthTop > 0 || borderWidthBottom > 0);
    }
    // True when the flags are defined and contain every bit of sides.
    bool hasBorder(int sides) const { return border != UNDEFINED && (border & sides) == sides; }

    // Width a side is drawn with: 0 when its flag is not set, else its own width, or the border
    // width when its own is -1.
    float getBorderWidthLeft() const { return sideWidth(LEFT, borderWidthLeft); }
    float getBorderWidthRight() const { return sideWidth(RIGHT, borderWidthRight); }
    float getBorderWidthTop() const { return sideWidth(TOP, borderWidthTop); }
    float getBorderWidthBottom() const { return sideWidth(BOTTOM, borderWidthBottom); }

    // Fields in record order.
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    int border = UNDEFINED;
    float borderWidth = UNDEFINED;
    Color borderColor;
    Color borderColorLeft;
    Color borderColorRight;
    Color borderColorTop;
    Color borderColorBottom;
    float borderWidthLeft = UNDEFINED;
    float borderWidthRight = UNDEFINED;
    float borderWidthTop = UNDEFINED;
    float borderWidthBottom = UNDEFINED;
    bool useVariableBorders = false;
    Color backgroundColor;
    int rotation = 0;

private:
    float sideWidth(int side, float own) const {
        if (!hasBorder(side))
            return 0;
        return own == UNDEFINED ? borderWidth : own;
    }
};

} // namespace Keelson
