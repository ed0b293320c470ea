/*
 * Keeps the PDF text state in the shared `state` and writes the matching text-state and
 * positioning operators to `content`. Setters that take an operand append the number first and
 * then the operator with a leading space. They also record the value where showText and
 * getEffectiveStringWidth read it back. xTLM and yTLM follow the start of the current text line
 * through BT, Tm, Td, TD and T*, so getters can report it without parsing the stream. Setting a
 * Font only changes state; the Tf operator is written per run while text is shown.
 */
#include "Operands.h"
#include "inkwright26/PDFContentByte.h"
#include "keelson/Font.h"
#include "keelson/FontDetails.h"
#include "keelson/PageResources.h"

#include <stdexcept>

namespace Keelson {

void PDFContentByte::beginText() {
    // BT resets the text matrix to identity, so the tracked line start returns to the origin with
    // it.
    state.xTLM = 0;
    state.yTLM = 0;
    writeOperator("BT");
}

void PDFContentByte::endText() {
    writeOperator("ET");
}

void PDFContentByte::beginTextState() {
    // Opens a marked-content sequence tagged Tx; it needs a later endTextState to write the
    // closing EMC.
    writeOperator("/Tx BMC");
}

void PDFContentByte::endTextState() {
    writeOperator("EMC");
}

void PDFContentByte::setCharacterSpacing(float spacing) {
    // Stored because getEffectiveStringWidth adds it between characters. Only the stream records
    // the rendering mode and rise, which are not stored.
    state.characterSpacing = spacing;
    content.append(spacing);
    writeOperator(" Tc");
}

void PDFContentByte::setWordSpacing(float spacing) {
    state.wordSpacing = spacing;
    content.append(spacing);
    writeOperator(" Tw");
}

void PDFContentByte::setHorizontalScaling(float scaling) {
    // Stored as a percentage; 100 means unscaled, and getEffectiveStringWidth skips the step at
    // that value.
    state.horizontalScaling = scaling;
    content.append(scaling);
    writeOperator(" Tz");
}

void PDFContentByte::setLeading(float leading) {
    state.leading = leading;
    content.append(leading);
    writeOperator(" TL");
}

void PDFContentByte::setTextRenderingMode(int mode) {
    content.append(mode);
    writeOperator(" Tr");
}

void PDFContentByte::setTextRise(float rise) {
    content.append(rise);
    writeOperator(" Ts");
}

void PDFContentByte::setTextMatrix(float a, float b, float c, float d, float x, float y) {
    // Only the translation is tracked. The linear part of the matrix is written to the stream but
    // kept nowhere.
    state.xTLM = x;
    state.yTLM = y;
    appendOperands(content, {a, b, c, d, x, y});
    writeOperator(" Tm");
}

void PDFContentByte::setTextMatrix(float x, float y) {
    setTextMatrix(1, 0, 0, 1, x, y);
}

void PDFContentByte::moveText(float x, float y) {
    // Td offsets are relative to the start of the current line, so they add to the tracked origin
    // instead of replacing it.
    state.xTLM += x;
    state.yTLM += y;
    appendOperands(content, {x, y});
    writeOperator(" Td");
}

void PDFContentByte::moveTextWithLeading(float x, float y) {
    state.xTLM += x;
    state.yTLM += y;
    // TD also sets the leading to minus its y operand, and the stored value mirrors that. "0 -14
    // TD" leaves a leading of 14.
    state.leading = -y;
    appendOperands(content, {x, y});
    writeOperator(" TD");
}

void PDFContentByte::newlineText() {
    // T* moves down by the leading. With leading 14, yTLM goes from 700 to 686.
    state.yTLM -= state.leading;
    writeOperator("T*");
}

void PDFContentByte::setFontAndSize(FontDetails* details, float size) {
    if (details == nullptr)
        throw std::invalid_argument("setFontAndSize needs font details");
    // The font must be registered in the page resources to get the name that the Tf operand refers
    // to.
    PageResources* resources = getResources();
    if (resources == nullptr)
        throw std::logic_error("No page resources to register the font in");
    // Registered first: a font the resources refuse leaves the text state as it was.
    PDFName name = resources->addFont("/F", details->getIndirectReference().get());
    state.size = size;
    state.fontDetails = details;
    fontName = name.getName();
    // Writes " name size" followed by " Tf". The name is stored so that getFontName can report the
    // font last selected.
    content.append(ByteBuffer::SPACE).append(fontName).append(ByteBuffer::SPACE).append(size);
    writeOperator(" Tf");
}

void PDFContentByte::setFont(Font* font) {
    // Writes nothing: the Tf operator is written only once showText selects each run's font.
    state.font = font;
    // A null font clears the font details too, so showText, showText2 and showTextAligned all
    // throw until a font is set again.
    state.fontDetails = font != nullptr ? font->getFontDetail() : nullptr;
    if (font != nullptr)
        state.size = font->getSize();
}

void PDFContentByte::setFontSize(float size) {
    // Only the stored size changes. Nothing is written, and showText uses the Font's own size.
    state.size = size;
}

const char* PDFContentByte::getFontName() const {
    // The pointer stays valid only until the next setFontAndSize replaces fontName.
    return fontName.c_str();
}

float PDFContentByte::getXTLM() const {
    return state.xTLM;
}

float PDFContentByte::getYTLM() const {
    return state.yTLM;
}

float PDFContentByte::getLeading() const {
    return state.leading;
}

float PDFContentByte::getCharacterSpacing() const {
    return state.characterSpacing;
}

float PDFContentByte::getWordSpacing() const {
    return state.wordSpacing;
}

float PDFContentByte::getHorizontalScaling() const {
    return state.horizontalScaling;
}

} // namespace Keelson
