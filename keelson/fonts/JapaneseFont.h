#pragma once

#include "CMapReader.h"
#include "keelson/BaseFont.h"

#include <optional>
#include <string>

namespace Keelson {

// What a PDF reader needs to pick a substitute for a Japanese font that is not embedded.
struct JapaneseFontDescriptor {
    const char* name;
    int flags;
    int bbox[4];
    int italicAngle;
    int ascent;
    int descent;
    int capHeight;
    int stemV;
};

// A Japanese composite font: Type0 with the CMap UniJIS-UCS2-H over a CID font of the
// Adobe-Japan1 collection, not embedded. Text goes out as big-endian UTF-16; half-width
// characters (ASCII, half-width katakana and forms) are 500 units wide, all others 1000.
class JapaneseFont final : public BaseFont {
public:
    static constexpr const char* CMAP_NAME = "UniJIS-UCS2-H";

    static std::optional<JapaneseFontDescriptor> descriptorOf(const std::string& name);
    static bool isHalfWidth(unsigned short c);

    JapaneseFont(const JapaneseFontDescriptor& descriptor, UnicodeCMap cmap);

    int getFontType() const override { return FONT_TYPE_CJK; }
    const std::string& getPostscriptFontName() const override { return name_; }
    bool charExists(unsigned short c) const override;
    int getWidth(unsigned short c) const override;
    PDFString convertToBytes(const icu::UnicodeString& text) const override;
    PDFObject* createFontObject(PDFDocument& document) const override;

private:
    JapaneseFontDescriptor descriptor_;
    UnicodeCMap cmap_;
    std::string name_;
};

} // namespace Keelson
