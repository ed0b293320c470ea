#pragma once

#include "keelson/Export.h"
#include "keelson/PDFString.h"

#include <unicode/unistr.h>

#include <memory>
#include <string>

namespace Keelson {

class PDFDocument;
class PDFObject;

// The metrics and the text encoding of one font, independent of any document. Instances are
// immutable and shared; createFont hands out one instance per font name.
class KEELSON_EXPORT BaseFont {
public:
    // One of the 14 standard fonts of PDF readers, Type 1, not embedded, single-byte text.
    static constexpr int FONT_TYPE_T1 = 0;
    // A Japanese composite font: Type0 over a CID font of the Adobe-Japan1 collection, not
    // embedded, text in UTF-16.
    static constexpr int FONT_TYPE_CJK = 2;
    // A font read from a TrueType or OpenType file, embedded and cut down to the glyphs used:
    // Type0 with Identity-H over a CIDFontType2 font, text as two-byte glyph ids.
    static constexpr int FONT_TYPE_EMBEDDED = 3;

    BaseFont(const BaseFont&) = delete;
    BaseFont& operator=(const BaseFont&) = delete;
    virtual ~BaseFont();

    // A standard font ("Helvetica", "Times-Bold", "Courier-Oblique", ...) or a Japanese font
    // ("HeiseiKakuGo-W5", "HeiseiMin-W3", "KozMinPro-Regular"). Throws std::invalid_argument
    // for a name it does not know, std::runtime_error when the font's metrics cannot be read.
    static std::shared_ptr<const BaseFont> createFont(const std::string& name);
    // The font at faceIndex of a TrueType or OpenType file (TrueType or CFF outlines), to be
    // embedded. Each call reads the file anew. Throws std::runtime_error naming the file when it
    // cannot be read or is not such a font.
    static std::shared_ptr<const BaseFont> createFontFromFile(const std::string& path,
                                                              int faceIndex = 0);

    virtual int getFontType() const = 0;
    virtual const std::string& getPostscriptFontName() const = 0;

    // Whether the font shows this UTF-16 code unit.
    virtual bool charExists(unsigned short c) const = 0;
    // Advance width of a code unit in thousandths of the font size. A unit the font lacks is
    // shown as a blank, so it is as wide as the blank.
    virtual int getWidth(unsigned short c) const = 0;
    // Plain width of the text at the given size, in points.
    float getWidthPoint(const icu::UnicodeString& text, float size) const;

    // The bytes that show the text with this font. Units the font lacks become blanks.
    virtual PDFString convertToBytes(const icu::UnicodeString& text) const = 0;

    // Builds the font object (and the objects it refers to) for a document. Objects the font
    // object refers to are added to the document; the font object itself is returned for the
    // caller to add.
    virtual PDFObject* createFontObject(PDFDocument& document) const = 0;

protected:
    BaseFont() = default;
};

} // namespace Keelson
