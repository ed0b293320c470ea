#include "document_writer.h"
#include "reading_text.h"

#include <unicode/unistr.h>

#include <cstdint>

namespace Converter {
namespace {

// RTF text: ASCII as is (with \, { and } escaped), tabs as \tab, other control characters
// dropped, everything else as \uN? with N the signed 16-bit code unit and '?' as the fallback
// for readers without Unicode.
std::string escapeRtf(const std::u16string& utf16) {
    const icu::UnicodeString text(utf16.data(), static_cast<int32_t>(utf16.size()));
    std::string out;
    for (int i = 0; i < text.length(); ++i) {
        const char16_t unit = text.charAt(i);
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit == u'\t') {
            out += "\\tab ";
        } else if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else if (unit >= 0x80) {
            out += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + "?";
        }
    }
    return out;
}

class RtfWriter : public DocumentWriter {
public:
    explicit RtfWriter(bool verticalWriting) : m_verticalWriting(verticalWriting) {}

    std::string begin() override {
        return "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1033\\deflangfe1041\n"
               "{\\fonttbl{\\f0\\fmodern\\fcharset128\\fprq1 MS Mincho;}}\n"
               "\\paperw11906\\paperh16838\\margl1440\\margr1440\\margt1440\\margb1440\n"
               "\\viewkind4\\uc1\n";
    }

    std::string page(const Layout::PageLayout& page) override {
        std::string out = page.index > 0 ? "\\sect" : "";
        out += "\\sectd\\sbkpage";
        if (m_verticalWriting && page.vertical) {
            out += "\\stextflow1";
        }
        out += "\n";
        for (const std::u16string& line : Layout::readingOrderLines(page)) {
            out += "\\pard\\plain\\f0\\fs21 " + escapeRtf(line) + "\\par\n";
        }
        return out;
    }

    std::string end() override { return "}\n"; }

private:
    bool m_verticalWriting;
};

} // namespace

std::unique_ptr<DocumentWriter> makeRtfWriter(const ConverterOptions& options) {
    return std::make_unique<RtfWriter>(options.verticalWriting);
}

} // namespace Converter
