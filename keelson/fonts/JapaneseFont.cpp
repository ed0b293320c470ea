/*
 * Serves the non-embedded Japanese fonts: a fixed metrics table for four names, and for each font
 * a Type0 dictionary over a CIDFontType0 font and its descriptor. The descriptor and the CID font
 * are added to the document as indirect objects. All widths follow one rule: half-width code units
 * take 500 and the rest take 1000. The "/W" array is built from the CMap so that it agrees with
 * getWidth.
 */
#include "JapaneseFont.h"

#include "keelson/PDFArray.h"
#include "keelson/PDFDictionary.h"
#include "keelson/PDFDocument.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Keelson {
namespace {

// Entries follow the field order of JapaneseFontDescriptor: name, flags, bbox, italic angle,
// ascent, descent, cap height and stem width.
constexpr JapaneseFontDescriptor JAPANESE_FONTS[] = {
    {"HeiseiKakuGo-W5", 4, {-92, -250, 1010, 922}, 0, 752, -221, 737, 114},
    {"HeiseiMin-W3", 6, {-123, -257, 1001, 910}, 0, 723, -241, 709, 69},
    {"KozMinPro-Regular", 6, {-195, -272, 1110, 1075}, 0, 880, -120, 740, 86},
    {"KozGoPro-Medium", 4, {-149, -374, 1254, 1008}, 0, 880, -120, 763, 99},
};

// "/W" entries "first last 500" for the CIDs of the half-width characters; every other CID is
// as wide as "/DW" says.
PDFArray* halfWidthRanges(const UnicodeCMap& cmap) {
    std::vector<std::uint16_t> cids;
    // Visits all 65536 code units. Several units can map to one CID, so the CIDs are sorted and
    // deduplicated before runs are formed.
    for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
        auto cid = cmap.cidOf[unit];
        if (cid != 0 && JapaneseFont::isHalfWidth(static_cast<unsigned short>(unit)))
            cids.push_back(cid);
    }
    std::sort(cids.begin(), cids.end());
    cids.erase(std::unique(cids.begin(), cids.end()), cids.end());
    auto* widths = new PDFArray();
    // Consecutive CIDs merge into one range, and a lone CID forms a range of its own. For example,
    // CIDs 1, 2, 3 and 7 give 1 3 500 7 7 500.
    for (std::size_t i = 0; i < cids.size();) {
        std::size_t last = i;
        while (last + 1 < cids.size() && cids[last + 1] == cids[last] + 1)
            ++last;
        widths->addInteger(cids[i]);
        widths->addInteger(cids[last]);
        widths->addInteger(500);
        i = last + 1;
    }
    return widths;
}

PDFArray* integerArray(std::initializer_list<int> values) {
    auto* array = new PDFArray();
    for (int value : values)
        array->addInteger(value);
    return array;
}

} // namespace

std::optional<JapaneseFontDescriptor> JapaneseFont::descriptorOf(const std::string& name) {
    for (const auto& font : JAPANESE_FONTS) {
        if (name == font.name)
            return font;
    }
    return std::nullopt;
}

bool JapaneseFont::isHalfWidth(unsigned short c) {
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F) || (c >= 0xFFE8 && c <= 0xFFEE);
}

JapaneseFont::JapaneseFont(const JapaneseFontDescriptor& descriptor, UnicodeCMap cmap)
    : descriptor_(descriptor), cmap_(std::move(cmap)), name_(descriptor.name) {}

bool JapaneseFont::charExists(unsigned short c) const {
    return cmap_.cidOf[c] != 0;
}

int JapaneseFont::getWidth(unsigned short c) const {
    // A unit that the CMap lacks is sent as a space by convertToBytes, so it is measured as a
    // space (500).
    if (!charExists(c))
        c = 0x20;
    return isHalfWidth(c) ? 500 : 1000;
}

PDFString JapaneseFont::convertToBytes(const icu::UnicodeString& text) const {
    std::string bytes;
    bytes.reserve(2 + 2 * static_cast<std::size_t>(text.length()));
    // The byte-order mark FE FF comes first. Each unit then follows high byte first, so U+3042
    // becomes 30 42.
    bytes.push_back(static_cast<char>(0xFE));
    bytes.push_back(static_cast<char>(0xFF));
    for (int32_t i = 0; i < text.length(); ++i) {
        unsigned short unit = text.charAt(i);
        // Using a space for missing units keeps the bytes in step with the widths that getWidth
        // reports.
        if (!charExists(unit))
            unit = 0x20;
        bytes.push_back(static_cast<char>(unit >> 8));
        bytes.push_back(static_cast<char>(unit & 0xFF));
    }
    return PDFString(std::move(bytes), PDFString::Encoding::UnicodeBigEndian);
}

PDFObject* JapaneseFont::createFontObject(PDFDocument& document) const {
    const auto& d = descriptor_;
    auto* descriptor = new PDFDictionary();
    descriptor->setName("/Type", "/FontDescriptor");
    descriptor->setName("/FontName", PDFName(name_));
    descriptor->setValue("/Flags", d.flags);
    descriptor->setObject("/FontBBox", integerArray({d.bbox[0], d.bbox[1], d.bbox[2], d.bbox[3]}));
    descriptor->setValue("/ItalicAngle", d.italicAngle);
    descriptor->setValue("/Ascent", d.ascent);
    descriptor->setValue("/Descent", d.descent);
    descriptor->setValue("/CapHeight", d.capHeight);
    descriptor->setValue("/StemV", d.stemV);
    // The descriptor is added first so that the CID font can refer to it by reference.
    auto descriptorReference = document.addObject(descriptor);

    auto* systemInfo = new PDFDictionary();
    systemInfo->setObject("/Registry", new PDFString("Adobe", PDFString::Encoding::PDFDoc));
    systemInfo->setObject("/Ordering", new PDFString("Japan1", PDFString::Encoding::PDFDoc));
    systemInfo->setValue("/Supplement", cmap_.supplement);

    auto* cidFont = new PDFDictionary();
    cidFont->setName("/Type", "/Font");
    cidFont->setName("/Subtype", "/CIDFontType0");
    cidFont->setName("/BaseFont", PDFName(name_));
    cidFont->setObject("/CIDSystemInfo", systemInfo);
    cidFont->setObject("/FontDescriptor", descriptorReference.get());
    cidFont->setValue("/DW", 1000);
    cidFont->setObject("/W", halfWidthRanges(cmap_));
    auto cidFontReference = document.addObject(cidFont);

    auto* descendants = new PDFArray();
    descendants->add(cidFontReference.get());

    auto* font = new PDFDictionary();
    font->setName("/Type", "/Font");
    font->setName("/Subtype", "/Type0");
    // The Type0 name joins the font name and the CMap name with a hyphen, for example
    // HeiseiMin-W3-UniJIS-UCS2-H.
    font->setName("/BaseFont", PDFName(name_ + "-" + CMAP_NAME));
    font->setName("/Encoding", PDFName(std::string("/") + CMAP_NAME));
    font->setObject("/DescendantFonts", descendants);
    return font;
}

} // namespace Keelson
