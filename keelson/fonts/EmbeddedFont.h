#pragma once

#include "GlyphUsage.h"
#include "keelson/BaseFont.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Keelson {

// A font read from a TrueType or OpenType file (TrueType outlines) and embedded in the
// document: a Type0 font with the encoding Identity-H over a CIDFontType2 font whose CIDs are
// the glyph ids of the file. Text goes out as two-byte glyph ids; the font program is cut down
// to the glyphs used when the document is saved (glyph ids are kept, so the content written
// earlier stays valid), with the widths of those glyphs and a "/ToUnicode" map.
class EmbeddedFont final : public BaseFont, public std::enable_shared_from_this<EmbeddedFont> {
public:
    // Reads the font; throws std::runtime_error naming the file when it cannot be used.
    EmbeddedFont(const std::string& path, int faceIndex);
    ~EmbeddedFont() override;

    int getFontType() const override { return FONT_TYPE_EMBEDDED; }
    const std::string& getPostscriptFontName() const override { return name_; }
    bool charExists(unsigned short c) const override;
    int getWidth(unsigned short c) const override;
    PDFString convertToBytes(const icu::UnicodeString& text) const override;
    // As above, recording every glyph with its text in usage (when not null).
    PDFString convertToBytes(const icu::UnicodeString& text, GlyphUsage* usage) const;
    // The font with every glyph of its character map (no usage is known).
    PDFObject* createFontObject(PDFDocument& document) const override;
    // The font cut down, at every save of the document, to the glyphs in usage.
    PDFObject* createFontObject(PDFDocument& document, std::shared_ptr<GlyphUsage> usage) const;

    // The glyph id of a code point, 0 when the font lacks it.
    std::uint16_t glyphOf(char32_t codePoint) const;
    // Advance width of a glyph in thousandths of the font size.
    int glyphWidth(std::uint16_t glyph) const;
    // The font program holding only the glyphs given (and glyph 0), with unchanged glyph ids.
    std::string subsetProgram(const std::vector<std::uint16_t>& glyphs) const;
    std::size_t programSize() const;

private:
    struct Face;
    std::unique_ptr<Face> face_;
    std::string path_;
    std::string name_;
    std::vector<std::uint16_t> bmpGlyphs_; // glyph of each BMP code unit
    std::unordered_map<char32_t, std::uint16_t> supplementaryGlyphs_;
    std::vector<int> widths_; // per glyph, thousandths of the font size
    int bbox_[4] = {0, 0, 0, 0};
    int ascent_ = 0;
    int descent_ = 0;
    int capHeight_ = 0;
    int italicAngle_ = 0;
    std::uint16_t blankGlyph_ = 0;
};

// Six upper-case letters derived from the glyphs, put in front of a subset font's name.
std::string subsetTag(const std::vector<std::uint16_t>& glyphs);

} // namespace Keelson
