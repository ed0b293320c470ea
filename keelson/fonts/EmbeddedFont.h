#pragma once

#include "GlyphUsage.h"
#include "keelson/BaseFont.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct hb_face_t;

namespace Keelson {

// A font read from a TrueType or OpenType file and embedded in the document: a Type0 font with
// the encoding Identity-H over a CIDFontType2 font (TrueType outlines; the CIDs are the glyph
// ids of the file) or a CIDFontType0 font (CFF outlines, embedded as a bare CFF program; the
// CIDs are those of the program's charset, or the glyph ids when it is not CID-keyed). Text
// goes out as two-byte CIDs; the font program is cut down to the glyphs used when the document
// is saved (every glyph keeps its CID, so the content written earlier stays valid), with the
// widths of those glyphs and a "/ToUnicode" map.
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

    // The CID of a code point, 0 when the font lacks it.
    std::uint16_t codeOf(char32_t codePoint) const;
    // Advance width of the glyph of a CID in thousandths of the font size.
    int codeWidth(std::uint16_t code) const;
    // The font program holding only the glyphs of the CIDs given (and glyph 0), each glyph
    // still found by its CID: a TrueType file, or a CFF program for CFF outlines.
    std::string subsetProgram(const std::vector<std::uint16_t>& codes) const;
    std::size_t programSize() const;
    bool hasCffOutlines() const { return outlines_ != Outlines::TrueType; }

private:
    enum class Outlines { TrueType, CffCidKeyed, CffNameKeyed };
    struct Face;
    void readCodes();
    hb_face_t* subsetFace(const std::vector<std::uint16_t>& glyphs, bool retainGlyphIds) const;

    std::unique_ptr<Face> face_;
    std::string path_;
    std::string name_;
    Outlines outlines_ = Outlines::TrueType;
    std::vector<std::uint16_t> bmpCodes_; // CID of each BMP code unit
    std::unordered_map<char32_t, std::uint16_t> supplementaryCodes_;
    std::vector<int> widths_;                // per CID, thousandths of the font size
    std::vector<std::uint16_t> glyphOfCode_; // per CID; empty when CIDs are glyph ids
    int bbox_[4] = {0, 0, 0, 0};
    int ascent_ = 0;
    int descent_ = 0;
    int capHeight_ = 0;
    int italicAngle_ = 0;
    std::uint16_t blankCode_ = 0;
};

// Six upper-case letters derived from the CIDs, put in front of a subset font's name.
std::string subsetTag(const std::vector<std::uint16_t>& codes);

} // namespace Keelson
