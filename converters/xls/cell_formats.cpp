// The look of cells: fonts, number formats, colours and the cell formats (XF) combining them.
#include "cell_formats.h"

#include "biff_records.h"
#include "little_endian.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace Converter::Xls {
namespace {

// Ids below 164 are the built-in number formats, so custom formats are numbered from here.
constexpr std::uint16_t kFirstCustomFormat = 164;
// These 15 style XFs are written first, so the default cell XF is index 15 and the XF of styles[i]
// is 16 + i.
constexpr std::uint16_t kStyleXfCount = 15;
constexpr std::uint16_t kStandardFont = 0;
// The fifth FONT record written gets index 5 because index 4 is skipped, so faces[i] becomes font
// 5 + i.
constexpr std::uint16_t kFirstCellFont = 5; // fonts 0-3 are the standard one, 4 does not exist

constexpr char16_t kFontName[] = u"ＭＳ Ｐゴシック";
constexpr std::uint8_t kShiftJisCharset = 128;
constexpr std::uint16_t kAutomaticColour = 0x7FFF;

// The palette's 56 entries are colour indexes 8 to 63. Index 8 stays black for the borders; the
// fill colours take the entries after it.
constexpr std::uint16_t kFirstPaletteIndex = 8;
constexpr std::size_t kPaletteSize = 56;
constexpr std::uint16_t kBlack = kFirstPaletteIndex;
constexpr std::uint16_t kDefaultForeground = 0x40;
constexpr std::uint16_t kDefaultBackground = 0x41;
constexpr std::uint32_t kSolidFill = 1;

struct FontFace {
    std::uint16_t heightTwips = 0;
    bool bold = false;
    std::uint16_t colour = kAutomaticColour; // or a palette index

    bool operator==(const FontFace& other) const = default;
};

// The size is clamped first and then scaled by 20; for example, 10.5 points gives 210 twips.
std::uint16_t twips(double points) {
    return static_cast<std::uint16_t>(
        std::lround(std::clamp(points, kMinFontSize, kMaxFontSize) * 20));
}

const FontFace kStandardFace{twips(kStandardFontSize), false, kAutomaticColour};

std::string font(const FontFace& face) {
    const bool bold = face.bold;
    std::string body;
    putU16(body, face.heightTwips);
    putU16(body, bold ? 0x0001 : 0); // bold also flagged here for older readers; no italic
    putU16(body, face.colour);
    putU16(body, bold ? 700 : 400);
    putU16(body, 0); // no super- or subscript
    putU8(body, 0);  // no underline
    putU8(body, 0);  // family
    // Every font is written with the Shift-JIS character set and the same face name; faces differ
    // only in height, weight and colour.
    putU8(body, kShiftJisCharset);
    putU8(body, 0);
    putShortString(body, icu::UnicodeString(kFontName));
    return body;
}

std::string format(std::uint16_t id, const icu::UnicodeString& code) {
    std::string body;
    putU16(body, id);
    putLongString(body, code);
    return body;
}

struct XfFields {
    std::uint16_t font = kStandardFont;
    std::uint16_t format = 0;
    bool styleXf = false;
    HorizontalAlignment horizontal = HorizontalAlignment::General;
    bool wrap = false;
    bool verticallyCentered = false;
    std::uint8_t rotation = 0; // 0-90 counter-clockwise, 91-180 clockwise by 90 less
    bool bordered = false;
    std::uint16_t fillColour = 0; // palette index; 0: no fill
    std::uint8_t changedAttributes = 0;
};

std::string xf(const XfFields& fields) {
    std::string body;
    putU16(body, fields.font);
    putU16(body, fields.format);
    putU16(body, fields.styleXf ? 0xFFF5 : 0x0001); // locked; a style has no parent style
    // The horizontal alignment takes the low bits, wrap adds 0x08, and the vertical alignment is
    // centred (0x10) or bottom (0x20).
    putU8(body, static_cast<std::uint32_t>(fields.horizontal) | (fields.wrap ? 0x08 : 0) |
                    (fields.verticallyCentered ? 0x10 : 0x20));
    putU8(body, fields.rotation);
    putU8(body, 0); // no indent
    // Flags for the attribute groups that this XF sets itself instead of taking them from its
    // parent style.
    putU8(body, fields.changedAttributes);
    // thin lines on the four sides, then their colours and the fill pattern
    putU32(body, fields.bordered
                     ? 0x1111u | (std::uint32_t{kBlack} << 16) | (std::uint32_t{kBlack} << 23)
                     : 0u);
    // The top and bottom line colours sit at bits 0 and 7, and the solid fill pattern starts at
    // bit 26.
    putU32(body, (fields.bordered ? std::uint32_t{kBlack} | (std::uint32_t{kBlack} << 7) : 0u) |
                     (fields.fillColour != 0 ? kSolidFill << 26 : 0u));
    // The pattern colour is the fill colour, or the default foreground when there is no fill; the
    // background index sits at bit 7.
    putU16(body, (fields.fillColour != 0 ? fields.fillColour : kDefaultForeground) |
                     (std::uint32_t{kDefaultBackground} << 7));
    return body;
}

std::string builtInNormalStyle() {
    std::string body;
    putU16(body, 0x8000); // built-in style on XF 0
    putU8(body, 0);       // "Normal"
    putU8(body, 0xFF);
    return body;
}

// Number format ids of the styles' formats: 0 for "General", custom ids from 164 otherwise.
std::map<icu::UnicodeString, std::uint16_t> numberFormatIds(const std::vector<CellStyle>& styles) {
    std::map<icu::UnicodeString, std::uint16_t> ids;
    std::uint16_t next = kFirstCustomFormat;
    for (const CellStyle& style : styles) {
        if (style.numberFormat != icu::UnicodeString(u"General") &&
            ids.try_emplace(style.numberFormat, next).second) {
            ++next;
        }
    }
    return ids;
}

// The palette: black first, then the styles' fill and text colours in order of first use;
// colours beyond its size share the nearest entry.
class Palette {
public:
    explicit Palette(const std::vector<CellStyle>& styles) {
        // Entry 0 is kept for the border colour at index 8, and indexOf never returns it.
        m_colours.push_back(Rgb{});
        for (const CellStyle& style : styles) {
            add(style.fill);
            add(style.fontColour);
        }
    }

    bool used() const { return m_colours.size() > 1; }

    std::uint16_t indexOf(const Rgb& colour) const {
        // With no style colours, every lookup falls back to index 8.
        if (m_colours.size() < 2) {
            return kBlack;
        }
        std::size_t best = 1;
        for (std::size_t i = 1; i < m_colours.size(); ++i) {
            if (distance(m_colours[i], colour) < distance(m_colours[best], colour)) {
                best = i;
            }
        }
        // Entry i is colour index 8 + i, so the first style colour is index 9.
        return static_cast<std::uint16_t>(kFirstPaletteIndex + best);
    }

    std::string record() const {
        std::string body;
        putU16(body, kPaletteSize);
        for (std::size_t i = 0; i < kPaletteSize; ++i) {
            // Unused entries are padded with white, so the record always holds all 56 colours.
            const Rgb colour = i < m_colours.size() ? m_colours[i] : Rgb{255, 255, 255};
            putU8(body, colour.red);
            putU8(body, colour.green);
            putU8(body, colour.blue);
            putU8(body, 0);
        }
        return body;
    }

private:
    void add(const std::optional<Rgb>& colour) {
        // Duplicates are searched from entry 1, so a black fill or text colour still gets its own
        // entry. Nothing is added after 56 entries, and later colours map to the nearest one.
        if (colour && m_colours.size() < kPaletteSize &&
            std::find(m_colours.begin() + 1, m_colours.end(), *colour) == m_colours.end()) {
            m_colours.push_back(*colour);
        }
    }

    // Squared distance is enough for comparing; its largest value, 3 × 255², fits an int.
    static int distance(const Rgb& a, const Rgb& b) {
        const int red = a.red - b.red;
        const int green = a.green - b.green;
        const int blue = a.blue - b.blue;
        return red * red + green * green + blue * blue;
    }

    std::vector<Rgb> m_colours;
};

// The fonts of the styles other than the standard one: its bold face, always there so the font
// list never ends at the gap of index 4, then the others in order of first use.
FontFace faceOf(const CellStyle& style, const Palette& palette) {
    // Text colours are palette indexes, so the palette must be complete before the fonts are
    // built.
    return {twips(style.fontSize), style.bold,
            style.fontColour ? palette.indexOf(*style.fontColour) : kAutomaticColour};
}

std::vector<FontFace> cellFonts(const std::vector<CellStyle>& styles, const Palette& palette) {
    // The bold standard face always comes first, so it is font 5.
    std::vector<FontFace> faces = {{kStandardFace.heightTwips, true, kAutomaticColour}};
    for (const CellStyle& style : styles) {
        const FontFace face = faceOf(style, palette);
        // The standard face is skipped because it is already font 0.
        if (face != kStandardFace && std::find(faces.begin(), faces.end(), face) == faces.end()) {
            faces.push_back(face);
        }
    }
    return faces;
}

std::uint16_t fontIndex(const std::vector<FontFace>& faces, const FontFace& face) {
    const auto found = std::find(faces.begin(), faces.end(), face);
    // A face not in the list, which is only the standard face, maps to font 0.
    return found == faces.end()
               ? kStandardFont
               : static_cast<std::uint16_t>(kFirstCellFont + (found - faces.begin()));
}

void appendFormatsAndXfs(std::string& out, const std::vector<CellStyle>& styles,
                         const std::vector<FontFace>& faces, const Palette& palette) {
    // The map is ordered by code text, so its entries are sorted by id to write the FORMAT records
    // in id order.
    const auto formatIds = numberFormatIds(styles);
    std::vector<std::pair<std::uint16_t, icu::UnicodeString>> byId;
    for (const auto& [code, id] : formatIds) {
        byId.emplace_back(id, code);
    }
    std::sort(byId.begin(), byId.end());
    for (const auto& [id, code] : byId) {
        appendRecord(out, RecordType::Format, format(id, code));
    }
    for (std::uint16_t i = 0; i < kStyleXfCount; ++i) {
        appendRecord(out, RecordType::Xf, xf({.styleXf = true}));
    }
    // The default cell XF that follows the style XFs, at index 15.
    appendRecord(out, RecordType::Xf, xf({}));
    for (const CellStyle& style : styles) {
        XfFields fields;
        // "General" is not in the map, so such a style keeps format 0 and does not set the format
        // flag.
        const auto id = formatIds.find(style.numberFormat);
        if (id != formatIds.end()) {
            fields.format = id->second;
            fields.changedAttributes |= 0x04;
        }
        fields.font = fontIndex(faces, faceOf(style, palette));
        if (fields.font != kStandardFont) {
            fields.changedAttributes |= 0x08;
        }
        fields.horizontal = style.horizontal;
        fields.wrap = style.wrapText;
        fields.verticallyCentered = style.verticallyCentered;
        const int rotation = std::clamp(style.rotation, -90, 90);
        // Clockwise angles are stored as 90 plus the angle: 45 stays 45, while -30 becomes 120 and
        // -90 becomes 180.
        fields.rotation = static_cast<std::uint8_t>(rotation >= 0 ? rotation : 90 - rotation);
        // The alignment flag is set whenever anything differs from general, unwrapped, bottom,
        // unrotated text.
        if (style.wrapText || style.verticallyCentered || rotation != 0 ||
            style.horizontal != HorizontalAlignment::General) {
            fields.changedAttributes |= 0x10;
        }
        if (style.bordered) {
            fields.bordered = true;
            fields.changedAttributes |= 0x20;
        }
        if (style.fill) {
            fields.fillColour = palette.indexOf(*style.fill);
            fields.changedAttributes |= 0x40;
        }
        appendRecord(out, RecordType::Xf, xf(fields));
    }
}

} // namespace

void appendCellFormats(std::string& out, const std::vector<CellStyle>& styles) {
    // Four identical standard fonts fill indexes 0 to 3 before the cell fonts begin at 5.
    for (int i = 0; i < 4; ++i) {
        appendRecord(out, RecordType::Font, font(kStandardFace));
    }
    // The palette is built before the fonts, since font colours are palette indexes.
    const Palette palette(styles);
    const std::vector<FontFace> faces = cellFonts(styles, palette);
    for (const FontFace& face : faces) {
        appendRecord(out, RecordType::Font, font(face));
    }
    appendFormatsAndXfs(out, styles, faces, palette);
    appendRecord(out, RecordType::Style, builtInNormalStyle());
    // A PALETTE record is written only when some style has a colour.
    if (palette.used()) {
        appendRecord(out, RecordType::Palette, palette.record());
    }
}

} // namespace Converter::Xls
