#include "document_writer.h"
#include "reading_text.h"

#include <unicode/unistr.h>
#include <unicode/utf.h>

namespace Converter {
namespace {

void appendUtf8(std::string& out, UChar32 c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// XML character data in UTF-8: markup characters escaped, characters XML 1.0 forbids dropped,
// unpaired surrogates replaced by U+FFFD.
std::string escapeXml(const std::u16string& utf16) {
    const icu::UnicodeString text(utf16.data(), static_cast<int32_t>(utf16.size()));
    std::string out;
    for (int i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        UChar32 c = text.char32At(i);
        if (U_IS_SURROGATE(c)) {
            c = 0xFFFD;
        }
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            if (c == 0x9 || c >= 0x20) {
                if (c != 0xFFFE && c != 0xFFFF) {
                    appendUtf8(out, c);
                }
            }
        }
    }
    return out;
}

std::string worksheet(int number, const std::string& rows) {
    return " <Worksheet ss:Name=\"Page " + std::to_string(number) + "\">\n  <Table>\n" + rows +
           "  </Table>\n </Worksheet>\n";
}

class SpreadsheetWriter : public DocumentWriter {
public:
    std::string begin() override {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<?mso-application progid=\"Excel.Sheet\"?>\n"
               "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
               " xmlns:o=\"urn:schemas-microsoft-com:office:office\"\n"
               " xmlns:x=\"urn:schemas-microsoft-com:office:excel\"\n"
               " xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\"\n"
               " xmlns:html=\"http://www.w3.org/TR/REC-html40\">\n";
    }

    std::string page(const Layout::PageLayout& page) override {
        std::string rows;
        for (const std::u16string& line : Layout::readingOrderLines(page)) {
            if (line.empty()) {
                rows += "   <Row/>\n";
            } else {
                rows += "   <Row><Cell><Data ss:Type=\"String\">" + escapeXml(line) +
                        "</Data></Cell></Row>\n";
            }
        }
        m_sheets = page.index + 1;
        return worksheet(page.index + 1, rows);
    }

    // A workbook needs at least one worksheet, even for a document without pages.
    std::string end() override { return (m_sheets == 0 ? worksheet(1, "") : "") + "</Workbook>\n"; }

private:
    int m_sheets = 0;
};

} // namespace

std::unique_ptr<DocumentWriter> makeSpreadsheetWriter(const ConverterOptions&) {
    return std::make_unique<SpreadsheetWriter>();
}

} // namespace Converter
