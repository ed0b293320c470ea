/*
 * Writes a complete one-page PDF by hand: six objects (catalog, page tree, page, content stream,
 * font, 8 x 8 image) followed by its own cross-reference table and trailer. The content places the
 * image using top-left page coordinates, converted to the PDF's bottom-up space.
 */
#include "image_page_pdf.h"

#include <cstdio>
#include <vector>

namespace {

// The pattern must consume exactly four doubles, and the result must fit in 128 characters.
std::string format(const char* pattern, double a, double b, double c, double d) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

} // namespace

std::string imagePagePdf(unsigned colour, double left, double top, double width, double height) {
    constexpr double pageHeight = 842;
    std::string pixels;
    // 64 pixels fill the 8 x 8 image; 0x336699 gives the bytes 0x33, 0x66, 0x99 for each pixel.
    for (int i = 0; i < 64; ++i) {
        pixels += static_cast<char>(colour >> 16 & 0xFF);
        pixels += static_cast<char>(colour >> 8 & 0xFF);
        pixels += static_cast<char>(colour & 0xFF);
    }
    // The image is drawn in a unit square, so cm scales it to width x height and moves its bottom
    // edge to 842 - top - height; top 100 with height 50 gives y 692.
    const std::string content = "BT /F1 12 Tf 50 800 Td (Logo below) Tj ET\n" +
                                format("q %.2f 0 0 %.2f %.2f %.2f cm /Im1 Do Q\n", width, height,
                                       left, pageHeight - top - height);
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> /XObject << /Im1 6 0 R >> >> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8 /Length " +
            std::to_string(pixels.size()) + " >>\nstream\n" + pixels + "\nendstream",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Each offset is recorded before the object is appended, so it points at that object's "n
        // 0 obj" line.
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // Entry 0 is the head of the free list, so there are objects.size() + 1 entries.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        // Each entry is exactly 20 bytes (ten-digit offset, generation and "n" with trailing space
        // and newline); the 21st byte holds the terminator.
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}
