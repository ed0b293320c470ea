#pragma once

#include <string>
#include <vector>

namespace DrawnPdf {

// A page drawn from raw content-stream operators. Fonts available to the content:
// /F1 Helvetica, /F2 Helvetica-Bold, /F3 a Japanese Gothic composite font set horizontally,
// /F4 the same font set vertically (every character's code is its UTF-16 code unit, and a
// ToUnicode map gives it back), /F5 a Type 3 font with a glyph space ten times a standard em
// (glyphs "a" and "m", 0.6 of its em wide). /Im1 is imageData (imageWidth x imageHeight, 8-bit
// RGB, encoded with imageFilter when one is named), when given.
struct Page {
    std::string content;
    double width = 612;
    double height = 792;
    int rotate = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    std::string imageData;
    std::string imageFilter; // e.g. "/DCTDecode"; empty: raw samples
};

std::string makePdf(const std::vector<Page>& pages);

// Operators for the content. Coordinates are PDF user space (origin bottom-left, y up).
std::string latin(double x, double y, double size, const std::string& text,
                  const std::string& font = "/F1");
std::string japanese(double x, double y, double size, const std::u16string& text);
std::string japaneseColumn(double x, double top, double size, const std::u16string& text);
std::string line(double x0, double y0, double x1, double y1, double width = 1);
std::string rect(double x, double y, double w, double h, const std::string& paint);

} // namespace DrawnPdf
