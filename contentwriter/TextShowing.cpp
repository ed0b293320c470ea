/*
 * Turns Unicode text into PDF text-showing operators and measures how wide that text will be under
 * the current text state. showText asks the current Font to split the text into runs, each with
 * its own FontDetails. For each run, setFontAndSize selects that font, showText2 writes the string
 * operand, and a Tj operator follows. showTextAligned moves the start point by the width from
 * getEffectiveStringWidth, then goes through showText. All of these read the shared `state`, so a
 * font must be set with setFont or setFontAndSize before any text is shown.
 */
#include "inkwright26/PDFContentByte.h"
#include "keelson/BaseFont.h"
#include "keelson/Font.h"
#include "keelson/FontDetails.h"
#include "keelson/PDFString.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace Keelson {
namespace {

// Every method here throws this same message when the font or font details it needs have not been
// set.
constexpr const char* NO_FONT_MESSAGE = "Font and size must be set before writing any text";

// "<...>": the bytes as upper-case hexadecimal, with a line feed before each byte whose index
// is a multiple of 80. The first two bytes of a Unicode string (its byte-order mark) are left
// out; bytes of another encoding have no mark, and none of them is dropped.
std::string hexadecimalForm(const std::string& bytes, bool unicode) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string form;
    // Reserves room for two hex digits per byte, one line feed per 80 bytes and the two brackets,
    // so that the loop does not reallocate.
    form.reserve(2 * bytes.size() + bytes.size() / 80 + 2);
    form.push_back('<');
    for (std::size_t i = unicode ? 2 : 0; i < bytes.size(); ++i) {
        // The break is taken from the byte index and not from the output length. A 200-byte
        // non-Unicode string gets line feeds before bytes 80 and 160. A Unicode string starts at
        // index 2, so its first break comes after 78 bytes.
        if (i % 80 == 0 && i != 0)
            form.push_back('\n');
        auto value = static_cast<unsigned char>(bytes[i]);
        // The high nibble is written first, then the low one, so the byte 0x3F becomes "3F".
        form.push_back(HEX[value >> 4]);
        form.push_back(HEX[value & 0xF]);
    }
    form.push_back('>');
    return form;
}

// "(...)" with the escapes of a literal string; other bytes go out unchanged.
std::string literalForm(const std::string& bytes) {
    std::string form;
    // Escapes make the output longer than the input; one extra byte per eight input bytes is only
    // a reserve estimate.
    form.reserve(bytes.size() + bytes.size() / 8 + 2);
    form.push_back('(');
    for (char byte : bytes) {
        switch (byte) {
        case '\b':
            form += "\\b";
            break;
        case '\t':
            form += "\\t";
            break;
        case '\n':
            form += "\\n";
            break;
        case '\f':
            form += "\\f";
            break;
        case '\r':
            form += "\\r";
            break;
        // Parentheses and backslashes are escaped so that the string's own delimiters stay
        // balanced and no byte can end the literal early.
        case '(':
            form += "\\(";
            break;
        case ')':
            form += "\\)";
            break;
        case '\\':
            form += "\\\\";
            break;
        default:
            form.push_back(byte);
        }
    }
    form.push_back(')');
    return form;
}

// Only these three font types get word spacing added in getEffectiveStringWidth; text in any other
// font type is measured without it.
bool countsWordSpacing(int fontType) {
    return fontType == 0 || fontType == 1 || fontType == 5;
}

} // namespace

void PDFContentByte::showText(const icu::UnicodeString& text) {
    if (state.font == nullptr)
        throw std::runtime_error(NO_FONT_MESSAGE);
    const Font* font = state.font;
    // Each run pairs a FontDetails pointer with the part of the text drawn in that font.
    auto runs = font->parseText(text);
    // A font without details gives no runs: the text would be lost without a word.
    if (runs.empty() && !text.isEmpty())
        throw std::runtime_error(NO_FONT_MESSAGE);
    // Every run is checked before anything is written, so a run without font details throws with
    // nothing of the text emitted.
    for (const auto& run : runs) {
        if (run.first == nullptr)
            throw std::runtime_error(NO_FONT_MESSAGE);
    }
    for (const auto& run : runs) {
        // The size is taken from the Font, not from state.size, so a size set earlier with
        // setFontSize is replaced by the font's own for each run.
        setFontAndSize(run.first, font->getSize());
        showText2(run.second);
        writeOperator("Tj");
    }
}

void PDFContentByte::showText2(const icu::UnicodeString& text) {
    if (state.fontDetails == nullptr)
        throw std::runtime_error(NO_FONT_MESSAGE);
    const BaseFont* baseFont = state.fontDetails->getBaseFont();
    // A copy is taken so that the caller's text is left unchanged when characters are replaced.
    icu::UnicodeString shown(text);
    for (int32_t i = 0; i < shown.length(); ++i) {
        // A character the base font cannot draw is shown as a space, which keeps the count of
        // shown characters the same as in the input.
        if (!baseFont->charExists(shown.charAt(i)))
            shown.setCharAt(i, u' ');
    }
    PDFString bytes = state.fontDetails->convertToBytes(shown);
    // Bytes outside PDFDocEncoding are switched to the hexadecimal form, which carries any byte
    // without escaping.
    if (!bytes.isPDFDocEncoding())
        bytes.putStringType(true);
    if (bytes.isPDFUnicodeEncoding())
        bytes.getBigEndianUniStr();
    const std::string& raw = bytes.bytes();
    // Three forms are possible. Hex is used when the string type says so. A no-edit string goes
    // between plain parentheses with no escaping. Anything else goes through literalForm.
    if (bytes.getStringType())
        content.append(hexadecimalForm(raw, bytes.isPDFUnicodeEncoding()));
    else if (bytes.isNoEdit())
        content.append("(" + raw + ")");
    else
        content.append(literalForm(raw));
}

void PDFContentByte::showTextAligned(int alignment, const icu::UnicodeString& text, float x,
                                     float y, float rotation) {
    if (state.fontDetails == nullptr || state.font == nullptr)
        throw std::runtime_error(NO_FONT_MESSAGE);
    if (rotation == 0) {
        // The text is measured with the current state, so spacing and scaling set before this call
        // shift the start point. With width 100 and centre x 300, the text starts at 250.
        if (alignment == ALIGN_CENTER)
            x -= getEffectiveStringWidth(text) / 2;
        else if (alignment == ALIGN_RIGHT)
            x -= getEffectiveStringWidth(text);
        setTextMatrix(x, y);
        showText(text);
        return;
    }
    // The rotation is in degrees. 90 gives an angle of PI/2, with cosine about 0 and sine 1.
    double angle = static_cast<double>(rotation) * static_cast<double>(PI) / 180.0;
    auto cosine = static_cast<float>(std::cos(angle));
    auto sine = static_cast<float>(std::sin(angle));
    if (alignment == ALIGN_CENTER) {
        float half = getEffectiveStringWidth(text) / 2;
        // The shift runs back along the rotated baseline. At 90 degrees, right alignment with
        // width 50 lowers y by 50 and leaves x almost unchanged.
        x -= half * cosine;
        y -= half * sine;
    } else if (alignment == ALIGN_RIGHT) {
        float width = getEffectiveStringWidth(text);
        x -= width * cosine;
        y -= width * sine;
    }
    // A matrix of cos, sin, -sin, cos rotates text space about the start point (x, y).
    setTextMatrix(cosine, sine, -sine, cosine, x, y);
    showText(text);
    // Afterwards the matrix is reset to identity at the origin so that later text is not rotated.
    // This also sets xTLM and yTLM to 0, which the unrotated branch does not do.
    setTextMatrix(0, 0);
}

float PDFContentByte::getEffectiveStringWidth(const icu::UnicodeString& text) const {
    if (state.fontDetails == nullptr)
        throw std::runtime_error(NO_FONT_MESSAGE);
    const BaseFont* baseFont = state.fontDetails->getBaseFont();
    // Width of the glyphs alone at state.size, before any spacing or scaling.
    float width = baseFont->getWidthPoint(text, state.size);
    int32_t length = text.length();
    // Character spacing falls between characters, so n characters add n-1 gaps. Length counts
    // UTF-16 units.
    if (state.characterSpacing != 0 && length > 1)
        width += static_cast<float>(length - 1) * state.characterSpacing;
    if (state.wordSpacing != 0 && countsWordSpacing(baseFont->getFontType())) {
        // A space in the last position adds nothing, since no character follows it.
        for (int32_t i = 0; i + 1 < length; ++i) {
            if (text.charAt(i) == u' ')
                width += state.wordSpacing;
        }
    }
    // Scaling is a percentage applied to the total. Take "a b" with glyph width 20, Tc 1, Tw 2 and
    // Tz 50: the width is 20 + 2 + 2 = 24, halved to 12.
    if (state.horizontalScaling != 100)
        width = width * state.horizontalScaling / 100;
    return width;
}

} // namespace Keelson
