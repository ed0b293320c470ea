/*
 * Builds small test PDFs from hand-written page content. makePdf emits a fixed set of shared
 * objects (catalog, page tree, fonts, a ToUnicode map and a Type 3 font with its two glyph
 * procedures), then three objects per page, and hands the list to assemblePdf. The numeric
 * references written into these objects assume object numbers follow the vector order. The
 * remaining functions return content-stream snippets that callers concatenate into Page::content.
 */
#include "drawn_pdf.h"

#include "pdf_builder.h"

#include <cstdio>

namespace DrawnPdf {
namespace {

// Always three decimals, so 612 becomes "612.000" and every coordinate has the same shape in the
// stream.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

std::string hexUnits(const std::u16string& text) {
    std::string out;
    char unit[8];
    for (char16_t c : text) {
        std::snprintf(unit, sizeof unit, "%04X", static_cast<unsigned>(c));
        out += unit;
    }
    return out;
}

// /Length counts only data; the newline before endstream is the end-of-line marker and is not
// counted.
std::string stream(const std::string& dictionary, const std::string& data) {
    return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

// Every code unit maps to itself.
std::string identityToUnicode() {
    std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Each bfrange maps one high byte's 256 codes onto the same values, so <3000> <30FF> <3000>
    // sends 0x3000 to U+3000 and 0x30FF to U+30FF.
    char entry[40];
    // A CMap section may hold at most 100 entries, so the 256 high bytes are written as sections
    // of 100, 100 and 56.
    for (int block = 0; block < 256; block += 100) {
        const int count = std::min(100, 256 - block);
        map += std::to_string(count) + " beginbfrange\n";
        for (int high = block; high < block + count; ++high) {
            std::snprintf(entry, sizeof entry, "<%02X00> <%02XFF> <%02X00>\n", high, high, high);
            map += entry;
        }
        map += "endbfrange\n";
    }
    return map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend";
}

} // namespace

std::string makePdf(const std::vector<Page>& pages) {
    // 1 catalog, 2 pages, 3-4 Helvetica fonts, 5-6 Japanese fonts, 7 CID font, 8 descriptor,
    // 9 ToUnicode, 10 the Type 3 font and 11-12 its glyphs, then per page: page, contents,
    // image.
    constexpr int kFirstPage = 13;
    // Page objects start at kFirstPage and step by three, so two pages give kids "13 0 R 16 0 R".
    std::string kids;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        kids += std::to_string(kFirstPage + 3 * static_cast<int>(p)) + " 0 R ";
    }
    // The horizontal (/F3) and vertical (/F4) fonts differ only in encoding and share the
    // descendant font 7 and the ToUnicode map 9.
    const std::string type0 = "<< /Type /Font /Subtype /Type0 /BaseFont /IPAGothic /Encoding ";
    const std::string rest = " /DescendantFonts [7 0 R] /ToUnicode 9 0 R >>";
    // Entry order here fixes the object numbers that the references above and kFirstPage depend
    // on.
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>",
        type0 + "/Identity-H" + rest,
        type0 + "/Identity-V" + rest,
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /IPAGothic /CIDSystemInfo << /Registry "
        "(Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 8 0 R /DW 1000 "
        "/CIDToGIDMap /Identity >>",
        "<< /Type /FontDescriptor /FontName /IPAGothic /Flags 4 /FontBBox [0 -141 1000 859] "
        "/ItalicAngle 0 /Ascent 859 /Descent -141 /CapHeight 700 /StemV 80 >>",
        stream("", identityToUnicode()),
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 60 70] /FontMatrix [0.1 0 0 0.1 0 0] "
        "/CharProcs << /m 11 0 R /a 12 0 R >> /Encoding << /Type /Encoding /Differences [97 /a "
        "109 /m] >> /FirstChar 97 /LastChar 109 /Widths [60 0 0 0 0 0 0 0 0 0 0 0 60] "
        "/Resources << >> >>",
        stream("", "60 0 0 0 50 70 d1 0 0 50 70 re f"),
        stream("", "60 0 0 0 50 50 d1 0 0 50 50 re f"),
    };
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const Page& page = pages[p];
        // Page p occupies first, its contents first+1 and its image first+2.
        const int first = kFirstPage + 3 * static_cast<int>(p);
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(page.width) +
                          " " + number(page.height) + "] /Rotate " + std::to_string(page.rotate) +
                          " /Contents " + std::to_string(first + 1) +
                          " 0 R /Resources << /Font << /F1 3 0 R /F2 4 0 R /F3 5 0 R /F4 6 0 R "
                          "/F5 10 0 R >> /XObject << /Im1 " +
                          std::to_string(first + 2) + " 0 R >> >> >>");
        objects.push_back(stream("", page.content));
        // Without an image size, /Im1 is still a valid 1 x 1 white image (three 0xFF bytes), so
        // the resource always resolves even if content never draws it.
        const bool hasImage = page.imageWidth > 0 && page.imageHeight > 0;
        objects.push_back(
            stream("/Type /XObject /Subtype /Image /Width " +
                       std::to_string(hasImage ? page.imageWidth : 1) + " /Height " +
                       std::to_string(hasImage ? page.imageHeight : 1) +
                       " /ColorSpace /DeviceRGB /BitsPerComponent 8" +
                       (page.imageFilter.empty() ? "" : " /Filter " + page.imageFilter),
                   hasImage ? page.imageData : std::string(3, '\xFF')));
    }
    return TestFixtures::assemblePdf(objects, "1.5");
}

std::string latin(double x, double y, double size, const std::string& text,
                  const std::string& font) {
    // Backslash-escapes the three characters that would end or break a literal string, so "a(b" is
    // written as "a\(b"; other bytes pass unchanged.
    std::string escaped;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return "BT " + font + " " + number(size) + " Tf " + number(x) + " " + number(y) + " Td (" +
           escaped + ") Tj ET\n";
}

std::string japanese(double x, double y, double size, const std::u16string& text) {
    return "BT /F3 " + number(size) + " Tf " + number(x) + " " + number(y) + " Td <" +
           hexUnits(text) + "> Tj ET\n";
}

// Uses the vertical font /F4, so the glyphs advance downward from the starting point (x, top).
std::string japaneseColumn(double x, double top, double size, const std::u16string& text) {
    return "BT /F4 " + number(size) + " Tf " + number(x) + " " + number(top) + " Td <" +
           hexUnits(text) + "> Tj ET\n";
}

// Sets the line width, then strokes a single segment from (x0, y0) to (x1, y1).
std::string line(double x0, double y0, double x1, double y1, double width) {
    return number(width) + " w " + number(x0) + " " + number(y0) + " m " + number(x1) + " " +
           number(y1) + " l S\n";
}

// paint is the painting operator appended after the rectangle, for example f to fill or S to
// stroke.
std::string rect(double x, double y, double w, double h, const std::string& paint) {
    return number(x) + " " + number(y) + " " + number(w) + " " + number(h) + " re " + paint + "\n";
}

} // namespace DrawnPdf
