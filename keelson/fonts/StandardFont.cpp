/*
 * Maps the twelve standard Latin font names to AFM files. From the AFM widths it builds a
 * 256-entry table indexed by WinAnsi code. A code unit that WinAnsi cannot encode, or whose glyph
 * the metrics lack, is sent as a space and measured with the space width. The font dictionary only
 * names the font and WinAnsiEncoding; nothing is embedded.
 */
#include "StandardFont.h"

#include "WinAnsi.h"
#include "keelson/PDFDictionary.h"

#include <utility>

namespace Keelson {
namespace {

struct StandardFontFile {
    const char* name;
    const char* afm;
};

constexpr StandardFontFile STANDARD_FONTS[] = {
    {"Helvetica", "NimbusSans-Regular.afm"},
    {"Helvetica-Bold", "NimbusSans-Bold.afm"},
    {"Helvetica-Oblique", "NimbusSans-Italic.afm"},
    {"Helvetica-BoldOblique", "NimbusSans-BoldItalic.afm"},
    {"Times-Roman", "NimbusRoman-Regular.afm"},
    {"Times-Bold", "NimbusRoman-Bold.afm"},
    {"Times-Italic", "NimbusRoman-Italic.afm"},
    {"Times-BoldItalic", "NimbusRoman-BoldItalic.afm"},
    {"Courier", "NimbusMonoPS-Regular.afm"},
    {"Courier-Bold", "NimbusMonoPS-Bold.afm"},
    {"Courier-Oblique", "NimbusMonoPS-Italic.afm"},
    {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic.afm"},
};

} // namespace

std::optional<std::string> StandardFont::afmFileOf(const std::string& name) {
    for (const auto& font : STANDARD_FONTS) {
        if (name == font.name)
            return std::string(font.afm);
    }
    return std::nullopt;
}

StandardFont::StandardFont(std::string name, const AfmMetrics& metrics) : name_(std::move(name)) {
    // -1 marks a code without a width. Codes below 0x20, codes without a glyph name, and names
    // missing from the AFM all keep this value.
    widths_.fill(-1);
    for (int code = 0x20; code <= 0xFF; ++code) {
        const char* glyph = WinAnsi::glyphName(static_cast<std::uint8_t>(code));
        if (glyph == nullptr)
            continue;
        auto found = metrics.widths.find(glyph);
        if (found != metrics.widths.end())
            widths_[static_cast<std::size_t>(code)] = found->second;
    }
    // If the space itself is missing, every missing character measures 0.
    blankWidth_ = widths_[0x20] < 0 ? 0 : widths_[0x20];
}

bool StandardFont::charExists(unsigned short c) const {
    auto code = WinAnsi::encode(c);
    return code && widths_[*code] >= 0;
}

int StandardFont::getWidth(unsigned short c) const {
    auto code = WinAnsi::encode(c);
    if (!code || widths_[*code] < 0)
        return blankWidth_;
    return widths_[*code];
}

PDFString StandardFont::convertToBytes(const icu::UnicodeString& text) const {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.length()));
    for (int32_t i = 0; i < text.length(); ++i) {
        auto code = WinAnsi::encode(text.charAt(i));
        bool shown = code && widths_[*code] >= 0;
        // A space byte replaces each missing character, which matches the blank width that
        // getWidth gives it. Every code unit yields exactly one byte.
        bytes.push_back(shown ? static_cast<char>(*code) : ' ');
    }
    return PDFString(std::move(bytes), PDFString::Encoding::PDFDoc);
}

// No extra objects are needed, so the document is not used.
PDFObject* StandardFont::createFontObject(PDFDocument& /*document*/) const {
    auto* font = new PDFDictionary();
    font->setName("/Type", "/Font");
    font->setName("/Subtype", "/Type1");
    font->setName("/BaseFont", PDFName(name_));
    font->setName("/Encoding", "/WinAnsiEncoding");
    return font;
}

} // namespace Keelson
