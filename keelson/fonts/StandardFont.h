#pragma once

#include "AfmReader.h"
#include "keelson/BaseFont.h"

#include <array>
#include <optional>
#include <string>

namespace Keelson {

// One of the twelve Latin standard fonts (Helvetica, Times, Courier and their styles): Type 1,
// not embedded, WinAnsi encoding, widths from the metric-compatible URW fonts.
class StandardFont final : public BaseFont {
public:
    // The AFM file (without folder) that holds the metrics of a standard font name, if the name
    // is one of the twelve.
    static std::optional<std::string> afmFileOf(const std::string& name);

    StandardFont(std::string name, const AfmMetrics& metrics);

    int getFontType() const override { return FONT_TYPE_T1; }
    const std::string& getPostscriptFontName() const override { return name_; }
    bool charExists(unsigned short c) const override;
    int getWidth(unsigned short c) const override;
    PDFString convertToBytes(const icu::UnicodeString& text) const override;
    PDFObject* createFontObject(PDFDocument& document) const override;

private:
    // Width of each WinAnsi code, -1 where the font has no glyph.
    std::array<int, 256> widths_{};
    std::string name_;
    int blankWidth_ = 0;
};

} // namespace Keelson
