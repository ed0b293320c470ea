/*
 * Writes PDF colour operators: each component is clamped to the range 0 to 1 and written as an
 * operand, then the operator goes out through writeOperator. Integer components are masked to 8
 * bits and divided by 255 first. An RGB triple whose three clamped components are equal is written
 * as one gray value with the gray operator instead. Reset methods write fixed operand text as part
 * of the operator string, and colours of the object model are all handled as RGB.
 */
#include "Operands.h"
#include "inkwright26/PDFContentByte.h"
#include "keelson/Color.h"

#include <cmath>
#include <stdexcept>

namespace Keelson {
namespace {

// The one colour type the builder knows: every Color of the object model is plain RGB.
constexpr int COLOR_TYPE_RGB = 0;

// The argument is ignored, so the type check in outputColorNumbers never throws.
int colorTypeOf(const Color& /*color*/) {
    return COLOR_TYPE_RGB;
}

// A component below 0 becomes 0, above 1 becomes 1, and one that is not a number becomes 0.
float clampComponent(float value) {
    if (value < 0)
        return 0;
    if (value > 1)
        return 1;
    // Not-a-number fails both comparisons above and is caught only here.
    if (std::isnan(value))
        return 0;
    return value;
}

// An integer component reduced to its low 8 bits, on the 0 to 1 scale.
float maskedComponent(int value) {
    // 300 becomes 300 & 0xFF = 44, that is 44/255 ≈ 0.1725; -1 becomes 255, that is 1.
    return static_cast<float>(value & 0xFF) / 255;
}

} // namespace

void PDFContentByte::setColorFill(const Color& color) {
    // The Color components take the integer path, so they are masked to 8 bits.
    setRGBColorFill(color.getRed(), color.getGreen(), color.getBlue());
}

void PDFContentByte::setColorStroke(const Color& color) {
    setRGBColorStroke(color.getRed(), color.getGreen(), color.getBlue());
}

void PDFContentByte::setRGBColorFill(int red, int green, int blue) {
    setRGBColorFillF(maskedComponent(red), maskedComponent(green), maskedComponent(blue));
}

void PDFContentByte::setRGBColorStroke(int red, int green, int blue) {
    setRGBColorStrokeF(maskedComponent(red), maskedComponent(green), maskedComponent(blue));
}

void PDFContentByte::setRGBColorFillF(float red, float green, float blue) {
    // (0.5, 0.5, 0.5) writes " 0.5" and then " g"; (1, 0, 0) writes three operands and then " rg".
    writeOperator(HelperRGB(red, green, blue) ? " rg" : " g");
}

void PDFContentByte::setRGBColorStrokeF(float red, float green, float blue) {
    writeOperator(HelperRGB(red, green, blue) ? " RG" : " G");
}

void PDFContentByte::setGrayFill(float gray) {
    // Unlike HelperRGB, the gray value is not clamped.
    content.append(gray);
    writeOperator(" g");
}

void PDFContentByte::setGrayStroke(float gray) {
    content.append(gray);
    writeOperator(" G");
}

void PDFContentByte::setCMYKColorFillF(float cyan, float magenta, float yellow, float black) {
    HelperCMYK(cyan, magenta, yellow, black);
    writeOperator(" k");
}

void PDFContentByte::setCMYKColorStrokeF(float cyan, float magenta, float yellow, float black) {
    HelperCMYK(cyan, magenta, yellow, black);
    writeOperator(" K");
}

void PDFContentByte::resetGrayFill() {
    writeOperator("0 g");
}

void PDFContentByte::resetGrayStroke() {
    writeOperator("0 G");
}

void PDFContentByte::resetRGBColorFill() {
    // The RGB reset writes the same black gray operator as resetGrayFill.
    writeOperator("0 g");
}

void PDFContentByte::resetRGBColorStroke() {
    writeOperator("0 G");
}

void PDFContentByte::resetCMYKColorFill() {
    writeOperator("0 0 0 1 k");
}

void PDFContentByte::resetCMYKColorStroke() {
    writeOperator("0 0 0 1 K");
}

bool PDFContentByte::HelperRGB(float red, float green, float blue) {
    red = clampComponent(red);
    green = clampComponent(green);
    blue = clampComponent(blue);
    // The comparison comes after clamping, so (1.2, 1, 5) turns into three 1s and is written as
    // gray.
    if (red == green && red == blue) {
        content.append(red);
        return false;
    }
    appendOperands(content, {red, green, blue});
    return true;
}

void PDFContentByte::HelperCMYK(float cyan, float magenta, float yellow, float black) {
    appendOperands(content, {clampComponent(cyan), clampComponent(magenta), clampComponent(yellow),
                             clampComponent(black)});
}

void PDFContentByte::outputColorNumbers(const Color& color, float /*tint*/) {
    if (colorTypeOf(color) != COLOR_TYPE_RGB)
        throw std::runtime_error("Invalid color type.");
    // These components are divided by 255 without the 8-bit mask, and the tint plays no part.
    appendOperands(content, {static_cast<float>(color.getRed()) / 255,
                             static_cast<float>(color.getGreen()) / 255,
                             static_cast<float>(color.getBlue()) / 255});
}

bool PDFContentByte::compareColors(const Color& first, const Color& second) const {
    // Equality is decided by Color::equals, called on the second colour.
    return second.equals(first);
}

} // namespace Keelson
