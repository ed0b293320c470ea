/*
 * Builds the RTF font table from a fixed list and maps the model's face enums to font numbers in
 * that table. fontTable numbers the entries by their position in kFonts, so the numbers returned
 * by the two fontNumber overloads only stay right while the array keeps its order.
 */
#include "rtf_fonts.h"

namespace Rtf {
namespace {

struct FontEntry {
    const char* family; // RTF font family keyword
    int charset;        // 128: Shift-JIS
    int pitch;          // 1 fixed, 2 variable
    const char16_t* name;
    const char* alternative; // the ASCII name for readers that cannot read the other
};

// Indexed by font number.
const FontEntry kFonts[] = {
    {"froman", 128, 1, u"ＭＳ 明朝", "MS Mincho"},
    {"fmodern", 128, 1, u"ＭＳ ゴシック", "MS Gothic"},
    {"froman", 0, 2, u"Century", nullptr},
    {"froman", 0, 2, u"Times New Roman", nullptr},
    {"fswiss", 0, 2, u"Arial", nullptr},
    {"fmodern", 0, 1, u"Courier New", nullptr},
};

} // namespace

// Each entry is written as {\fN\family\fcharsetC\fprqP name{\*\falt alternative};}. For example,
// the third entry gives {\f2\froman\fcharset0\fprq2 Century;}. The name goes through
// codePageBytes, which hex-escapes non-ASCII characters and any ';' that would otherwise end the
// entry early.
std::string fontTable(TextEscaper& escaper) {
    std::string out = "{\\fonttbl";
    int number = 0;
    for (const FontEntry& font : kFonts) {
        out += "{\\f" + std::to_string(number++) + "\\" + font.family + "\\fcharset" +
               std::to_string(font.charset) + "\\fprq" + std::to_string(font.pitch) + " " +
               escaper.codePageBytes(icu::UnicodeString(font.name));
        if (font.alternative) {
            out += std::string("{\\*\\falt ") + font.alternative + "}";
        }
        out += ";}";
    }
    return out + "}\n";
}

int fontNumber(JapaneseFace face) {
    // Every face other than Gothic falls back to font 0.
    return face == JapaneseFace::Gothic ? 1 : 0;
}

int fontNumber(LatinFace face) {
    switch (face) {
    case LatinFace::TimesNewRoman:
        return 3;
    case LatinFace::Arial:
        return 4;
    case LatinFace::CourierNew:
        return 5;
    case LatinFace::Century:
        break;
    }
    // Century, and any value the switch does not name, maps to font 2.
    return 2;
}

} // namespace Rtf
