/*
 * Writes each page as plain text in the chosen encoding. begin gives the byte-order mark, and page
 * encodes the page's lines in reading order, each ending in CRLF. An empty line goes before every
 * page after the first, and end adds nothing. After each page, any unencodable characters the
 * encoder recorded since the previous page go to the diagnostic sink.
 */
#include "document_writer.h"
#include "reading_text.h"
#include "text_encoder.h"

#include <cstdio>

namespace Converter {
namespace {

// Names for messages only; unlike the converter names, UTF-16 big-endian is called plain UTF-16.
const char* encodingName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Utf16BigEndian:
        return "UTF-16";
    case TextEncoding::Utf16LittleEndian:
        return "UTF-16LE";
    case TextEncoding::ShiftJis:
        break;
    }
    return "Shift-JIS (code page 932)";
}

std::string describe(UChar32 c) {
    char code[16];
    // For c = 0x41 this gives U+0041 "A"; %04X pads to at least four digits, so characters beyond
    // the BMP show five or six.
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    std::string text;
    icu::UnicodeString(c).toUTF8String(text);
    return std::string(code) + " \"" + text + "\"";
}

class TextWriter : public DocumentWriter {
public:
    TextWriter(TextEncoding encoding, DiagnosticSink diagnostics)
        : m_encoding(encoding), m_encoder(encoding), m_diagnostics(std::move(diagnostics)) {}

    std::string begin() override { return m_encoder.byteOrderMark(); }

    std::string page(const Layout::PageLayout& page) override {
        icu::UnicodeString out;
        // The CRLF before every page but the first leaves one empty line between pages, since each
        // line already ends in CRLF.
        if (page.index > 0) {
            out.append(u"\r\n");
        }
        for (const std::u16string& line : Layout::readingOrderLines(page)) {
            out.append(icu::UnicodeString(line.data(), static_cast<int32_t>(line.size())))
                .append(u"\r\n");
        }
        const std::string bytes = m_encoder.encode(out);
        // Must come after encode, because encoding this page is what adds its new characters to
        // the encoder's list.
        reportUnmappable(page.index);
        return bytes;
    }

    std::string end() override { return {}; }

private:
    // Each character the encoding lacks is reported once, with the first page it is on.
    void reportUnmappable(int pageIndex) {
        const std::vector<UChar32>& unmappable = m_encoder.unmappable();
        // m_reported is kept across pages, so only entries added while encoding this page are
        // told; it advances even without a sink.
        for (; m_reported < unmappable.size(); ++m_reported) {
            const UChar32 c = unmappable[m_reported];
            if (m_diagnostics) {
                m_diagnostics("page " + std::to_string(pageIndex + 1) + ": " + describe(c) +
                              " cannot be written in " + encodingName(m_encoding) +
                              "; written as \"?\"");
            }
        }
    }

    TextEncoding m_encoding;
    TextEncoder m_encoder;
    DiagnosticSink m_diagnostics;
    std::size_t m_reported = 0; // how many of the encoder's unmappable characters were told
};

} // namespace

std::unique_ptr<DocumentWriter> makeTextWriter(const ConverterOptions& options,
                                               DiagnosticSink diagnostics) {
    return std::make_unique<TextWriter>(options.encoding, std::move(diagnostics));
}

} // namespace Converter
