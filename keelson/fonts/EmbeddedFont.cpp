/*
 * Embeds a TrueType or OpenType font file as a PDF Type0 font with Identity-H encoding, using
 * HarfBuzz. The constructor reads the face once and decides whether its outlines are TrueType,
 * name-keyed CFF or CID-keyed CFF. It also builds the map from Unicode to two-byte codes (glyph
 * ids, or CIDs for CID-keyed CFF), the width of each code and the descriptor metrics.
 * convertToBytes turns text into those codes and can record each code, with the text it shows, in
 * a GlyphUsage. createFontObject adds the font dictionaries to a document and registers a save
 * step. Whenever the usage version has changed, that step subsets the program to the used codes
 * and refreshes the widths, the ToUnicode map and the subset name.
 */
#include "EmbeddedFont.h"

#include "CffCharset.h"

#include "keelson/PDFArray.h"
#include "keelson/PDFDictionary.h"
#include "keelson/PDFDocument.h"
#include "keelson/PDFStream.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <cmath>
#include <stdexcept>
#include <utility>

namespace Keelson {

struct EmbeddedFont::Face {
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    // The font is destroyed first, then the face, then the blob: the reverse of the order they are
    // created in.
    ~Face() {
        hb_font_destroy(font);
        hb_face_destroy(face);
        hb_blob_destroy(blob);
    }
};

namespace {

// Big-endian integers of a font table.
int readInt16(const char* data, unsigned length, unsigned offset) {
    // Reading past the table gives 0, so a short or missing table yields zero metrics.
    if (offset + 2 > length)
        return 0;
    auto value = static_cast<std::uint16_t>((static_cast<unsigned char>(data[offset]) << 8) |
                                            static_cast<unsigned char>(data[offset + 1]));
    // The value is reinterpreted as signed, so 0xFFF6 gives -10.
    return static_cast<std::int16_t>(value);
}

bool hasTable(hb_face_t* face, hb_tag_t tag) {
    hb_blob_t* table = hb_face_reference_table(face, tag);
    // A missing table comes back as an empty blob.
    bool present = hb_blob_get_length(table) > 0;
    hb_blob_destroy(table);
    return present;
}

int scaled(double value, unsigned unitsPerEm) {
    // Converts font units to thousandths of an em, rounded: 1434 at 2048 units per em gives 700.
    return static_cast<int>(std::lround(value * 1000.0 / unitsPerEm));
}

void appendHex4(std::string& out, unsigned value) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out.push_back(HEX[(value >> shift) & 0xF]);
}

std::string toUnicodeCMap(const GlyphUsage& usage) {
    std::vector<std::pair<std::uint16_t, const std::u16string*>> entries;
    for (const auto& [code, text] : usage.textOf) {
        // Code 0 is the unmapped code and is left out of the map.
        if (code != 0 && !text.empty())
            entries.emplace_back(code, &text);
    }
    std::string cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                       "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                       "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                       "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // Each beginbfchar block holds at most 100 entries, so 250 entries give blocks of 100, 100 and
    // 50.
    for (std::size_t start = 0; start < entries.size(); start += 100) {
        std::size_t end = std::min(entries.size(), start + 100);
        cmap.append(std::to_string(end - start)).append(" beginbfchar\n");
        for (std::size_t i = start; i < end; ++i) {
            cmap.push_back('<');
            appendHex4(cmap, entries[i].first);
            cmap.append("> <");
            // The target is the shown text in UTF-16, four hex digits per unit, so a surrogate
            // pair gives eight digits.
            for (char16_t unit : *entries[i].second)
                appendHex4(cmap, unit);
            cmap.append(">\n");
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

// "/W": runs of consecutive CIDs, each "first [w1 w2 ...]".
PDFArray* widthArray(const std::vector<std::uint16_t>& codes, const EmbeddedFont& font) {
    auto* widths = new PDFArray();
    for (std::size_t i = 0; i < codes.size();) {
        std::size_t last = i;
        // The run grows while each code is one more than the last: codes 3, 4, 5, 9 give 3 [w3 w4
        // w5] 9 [w9].
        while (last + 1 < codes.size() && codes[last + 1] == codes[last] + 1)
            ++last;
        widths->addInteger(codes[i]);
        auto* run = new PDFArray();
        for (std::size_t k = i; k <= last; ++k)
            run->addInteger(font.codeWidth(codes[k]));
        widths->add(run);
        i = last + 1;
    }
    return widths;
}

PDFArray* integerArray(std::initializer_list<long> values) {
    auto* array = new PDFArray();
    for (long value : values)
        array->addInteger(value);
    return array;
}

// The CID of a glyph: from the CFF charset, or the glyph id itself.
std::uint16_t codeOfGlyph(const std::vector<std::uint16_t>& cidOfGlyph, unsigned glyph) {
    if (cidOfGlyph.empty())
        return static_cast<std::uint16_t>(glyph);
    // A glyph beyond the end of the charset gets CID 0.
    return glyph < cidOfGlyph.size() ? cidOfGlyph[glyph] : 0;
}

std::vector<std::uint16_t> inverted(const std::vector<std::uint16_t>& cidOfGlyph) {
    std::vector<std::uint16_t> glyphOfCode;
    for (std::size_t glyph = 0; glyph < cidOfGlyph.size(); ++glyph) {
        const std::uint16_t cid = cidOfGlyph[glyph];
        if (cid >= glyphOfCode.size())
            glyphOfCode.resize(cid + std::size_t{1}, 0);
        // When glyphs share a CID, the lowest-numbered glyph keeps it; 0 marks a CID that has no
        // glyph.
        if (glyphOfCode[cid] == 0)
            glyphOfCode[cid] = static_cast<std::uint16_t>(glyph);
    }
    return glyphOfCode;
}

} // namespace

std::string subsetTag(const std::vector<std::uint16_t>& codes) {
    // Hashes each code's low byte and then its high byte, xoring each in and multiplying, so the
    // same codes in the same order always give the same tag.
    std::uint64_t hash = 1469598103934665603ULL;
    for (std::uint16_t code : codes) {
        hash = (hash ^ (code & 0xFF)) * 1099511628211ULL;
        hash = (hash ^ (code >> 8)) * 1099511628211ULL;
    }
    std::string tag(6, 'A');
    for (char& letter : tag) {
        // The hash's lowest six base-26 digits, each turned into a capital letter.
        letter = static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    return tag;
}

EmbeddedFont::EmbeddedFont(const std::string& path, int faceIndex)
    : face_(std::make_unique<Face>()), path_(path) {
    const auto fail = [&path](const std::string& why) {
        throw std::runtime_error("Cannot use the font file \"" + path + "\": " + why);
    };
    face_->blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (face_->blob == nullptr)
        fail("it cannot be read.");
    // An index outside the number of faces HarfBuzz counts in the blob is refused.
    if (faceIndex < 0 || static_cast<unsigned>(faceIndex) >= hb_face_count(face_->blob))
        fail("it holds no font number " + std::to_string(faceIndex) + ".");
    face_->face = hb_face_create(face_->blob, static_cast<unsigned>(faceIndex));
    const unsigned glyphCount = hb_face_get_glyph_count(face_->face);
    const unsigned upem = hb_face_get_upem(face_->face);
    if (glyphCount == 0 || upem == 0)
        fail("it is not a TrueType or OpenType font.");
    face_->font = hb_font_create(face_->face);
    std::vector<std::uint16_t> cidOfGlyph; // empty when CIDs are glyph ids
    // Without a glyf table the font must have CFF outlines, and their charset decides whether
    // codes are CIDs.
    if (!hasTable(face_->face, HB_TAG('g', 'l', 'y', 'f'))) {
        if (!hasTable(face_->face, HB_TAG('C', 'F', 'F', ' ')))
            fail("only fonts with TrueType or CFF outlines can be embedded.");
        hb_blob_t* table = hb_face_reference_table(face_->face, HB_TAG('C', 'F', 'F', ' '));
        unsigned length = 0;
        const char* data = hb_blob_get_data(table, &length);
        // The table blob is released both on success and before fail throws, so neither path
        // leaves it held.
        try {
            CffCharset charset = readCffCharset(std::string_view(data, length));
            hb_blob_destroy(table);
            outlines_ = charset.cidKeyed ? Outlines::CffCidKeyed : Outlines::CffNameKeyed;
            cidOfGlyph = std::move(charset.cidOfGlyph);
            // For a name-keyed program the charset is empty, so glyphOfCode_ stays empty and codes
            // remain glyph ids.
            glyphOfCode_ = inverted(cidOfGlyph);
        } catch (const std::runtime_error& error) {
            hb_blob_destroy(table);
            fail(std::string(error.what()) + ".");
        }
    }

    char name[128] = {};
    // This is passed in as the buffer size and set to the name's length.
    unsigned nameLength = sizeof name;
    hb_ot_name_get_utf8(face_->face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID,
                        &nameLength, name);
    name_.push_back('/');
    for (const char* c = name; *c != '\0'; ++c) {
        // Only printable ASCII other than the PDF delimiters and '#' is kept, so the text can be
        // written as a PDF name; if nothing is left, the name becomes /EmbeddedFont.
        if (*c > ' ' && *c < 127 && std::string_view("()<>[]{}/%#").find(*c) == std::string::npos)
            name_.push_back(*c);
    }
    if (name_.size() == 1)
        name_.append("EmbeddedFont");

    bmpCodes_.assign(0x10000, 0);
    hb_set_t* unicodes = hb_set_create();
    hb_face_collect_unicodes(face_->face, unicodes);
    for (hb_codepoint_t cp = HB_SET_VALUE_INVALID; hb_set_next(unicodes, &cp);) {
        hb_codepoint_t glyph = 0;
        // Only a glyph id that a two-byte code can hold is taken; code points without a nominal
        // glyph stay 0, meaning unmapped.
        if (!hb_font_get_nominal_glyph(face_->font, cp, &glyph) || glyph > 0xFFFF)
            continue;
        const std::uint16_t code = codeOfGlyph(cidOfGlyph, glyph);
        if (cp < 0x10000)
            bmpCodes_[cp] = code;
        else
            supplementaryCodes_.emplace(static_cast<char32_t>(cp), code);
    }
    hb_set_destroy(unicodes);
    // A lone surrogate maps to nothing, so convertToBytes replaces it with the blank.
    for (unsigned c = 0xD800; c < 0xE000; ++c)
        bmpCodes_[c] = 0;
    // This is the code of the space, and it is 0 when the font has no space.
    blankCode_ = bmpCodes_[0x20];

    // The table is indexed by code: it has one entry per glyph for glyph ids, and reaches one past
    // the largest CID for a CID-keyed program.
    widths_.resize(glyphOfCode_.empty() ? glyphCount : glyphOfCode_.size());
    for (unsigned glyph = 0; glyph < glyphCount; ++glyph) {
        widths_[codeOfGlyph(cidOfGlyph, glyph)] =
            scaled(hb_font_get_glyph_h_advance(face_->font, glyph), upem);
    }

    hb_blob_t* head = hb_face_reference_table(face_->face, HB_TAG('h', 'e', 'a', 'd'));
    unsigned headLength = 0;
    const char* headData = hb_blob_get_data(head, &headLength);
    // Offsets 36 to 42 of head hold xMin, yMin, xMax and yMax.
    for (int i = 0; i < 4; ++i)
        bbox_[i] = scaled(readInt16(headData, headLength, 36 + 2 * static_cast<unsigned>(i)), upem);
    hb_blob_destroy(head);

    hb_position_t position = 0;
    if (hb_ot_metrics_get_position(face_->font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &position))
        ascent_ = scaled(position, upem);
    if (hb_ot_metrics_get_position(face_->font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &position))
        descent_ = scaled(position, upem);
    // Without a cap height, the ascent is used instead.
    capHeight_ = hb_ot_metrics_get_position(face_->font, HB_OT_METRICS_TAG_CAP_HEIGHT, &position)
                     ? scaled(position, upem)
                     : ascent_;
    hb_blob_t* post = hb_face_reference_table(face_->face, HB_TAG('p', 'o', 's', 't'));
    unsigned postLength = 0;
    const char* postData = hb_blob_get_data(post, &postLength);
    // The italic angle is a 16.16 fixed number at offset 4 of post. Taking its high half rounds
    // down to whole degrees, so -12.5 gives -13.
    italicAngle_ = readInt16(postData, postLength, 4);
    hb_blob_destroy(post);
}

EmbeddedFont::~EmbeddedFont() = default;

std::uint16_t EmbeddedFont::codeOf(char32_t codePoint) const {
    if (codePoint < 0x10000)
        return bmpCodes_[codePoint];
    auto found = supplementaryCodes_.find(codePoint);
    return found == supplementaryCodes_.end() ? 0 : found->second;
}

int EmbeddedFont::codeWidth(std::uint16_t code) const {
    return code < widths_.size() ? widths_[code] : 0;
}

bool EmbeddedFont::charExists(unsigned short c) const {
    // A surrogate stands for half a character: it is shown when the font has characters
    // beyond the first plane; the pair is looked up whole in convertToBytes.
    if (c >= 0xD800 && c < 0xE000)
        return !supplementaryCodes_.empty();
    return bmpCodes_[c] != 0;
}

int EmbeddedFont::getWidth(unsigned short c) const {
    // A character beyond the first plane counts as one em wide, all on its first unit.
    if (c >= 0xD800 && c < 0xDC00)
        return 1000;
    if (c >= 0xDC00 && c < 0xE000)
        return 0;
    std::uint16_t code = bmpCodes_[c];
    // A character the font lacks is measured as the blank, which matches what convertToBytes
    // writes for it.
    return codeWidth(code != 0 ? code : blankCode_);
}

PDFString EmbeddedFont::convertToBytes(const icu::UnicodeString& text) const {
    return convertToBytes(text, nullptr);
}

PDFString EmbeddedFont::convertToBytes(const icu::UnicodeString& text, GlyphUsage* usage) const {
    std::string bytes;
    bytes.reserve(2 * static_cast<std::size_t>(text.length()));
    for (int32_t i = 0; i < text.length();) {
        const UChar32 codePoint = text.char32At(i);
        // A lone surrogate takes one unit and, having no code, becomes a blank.
        const int32_t units = U16_LENGTH(codePoint);
        std::u16string shown(text.getBuffer() + i, text.getBuffer() + i + units);
        std::uint16_t code = codeOf(static_cast<char32_t>(codePoint));
        if (code == 0) {
            code = blankCode_;
            // The ToUnicode map then records that a space is shown, not the character that could
            // not be shown.
            shown.assign(1, u' ');
        }
        // The code is written big-endian, two bytes per character, as Identity-H reads them: code
        // 0x0024 gives the bytes 00 24.
        bytes.push_back(static_cast<char>(code >> 8));
        bytes.push_back(static_cast<char>(code & 0xFF));
        if (usage)
            usage->record(code, std::move(shown));
        i += units;
    }
    return PDFString(std::move(bytes), PDFString::Encoding::Raw);
}

std::size_t EmbeddedFont::programSize() const {
    return hb_blob_get_length(face_->blob);
}

hb_face_t* EmbeddedFont::subsetFace(const std::vector<std::uint16_t>& glyphs,
                                    bool retainGlyphIds) const {
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (input == nullptr)
        throw std::runtime_error("Cannot subset the font \"" + path_ + "\": out of memory.");
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
    // Glyph 0 goes into every subset, whichever codes are used.
    hb_set_add(glyphSet, 0);
    for (std::uint16_t glyph : glyphs)
        hb_set_add(glyphSet, glyph);
    // A PDF reader takes glyphs by id and needs no layout tables or embedded bitmaps.
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (hb_tag_t tag :
         {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
          HB_TAG('B', 'A', 'S', 'E'), HB_TAG('J', 'S', 'T', 'F'), HB_TAG('M', 'A', 'T', 'H'),
          HB_TAG('E', 'B', 'D', 'T'), HB_TAG('E', 'B', 'L', 'C'), HB_TAG('E', 'B', 'S', 'C'),
          HB_TAG('D', 'S', 'I', 'G'), HB_TAG('v', 'h', 'e', 'a'), HB_TAG('v', 'm', 't', 'x'),
          HB_TAG('k', 'e', 'r', 'n'), HB_TAG('g', 'a', 's', 'p'), HB_TAG('V', 'O', 'R', 'G')})
        hb_set_add(dropped, tag);
    if (retainGlyphIds)
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    hb_face_t* subset = hb_subset_or_fail(face_->face, input);
    hb_subset_input_destroy(input);
    if (subset == nullptr)
        throw std::runtime_error("Cannot subset the font \"" + path_ + "\".");
    // The caller destroys the returned face.
    return subset;
}

std::string EmbeddedFont::subsetProgram(const std::vector<std::uint16_t>& codes) const {
    // A CID-keyed CFF program finds its glyphs through its charset, which the subset keeps:
    // the glyphs may be renumbered. Elsewhere the CID is the glyph id and must stay so.
    const bool cidKeyed = outlines_ == Outlines::CffCidKeyed;
    std::vector<std::uint16_t> glyphs;
    glyphs.reserve(codes.size());
    for (std::uint16_t code : codes)
        glyphs.push_back(!cidKeyed ? code : code < glyphOfCode_.size() ? glyphOfCode_[code] : 0);
    hb_face_t* subset = subsetFace(glyphs, !cidKeyed);
    // A TrueType subset is embedded as the whole font file; for CFF only the CFF table is kept.
    hb_blob_t* blob = outlines_ == Outlines::TrueType
                          ? hb_face_reference_blob(subset)
                          : hb_face_reference_table(subset, HB_TAG('C', 'F', 'F', ' '));
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    std::string program(data, length);
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    if (cidKeyed) {
        // Every CID shown must still lead to a glyph, or the reader would show nothing.
        auto kept = inverted(readCffCharset(program).cidOfGlyph);
        for (std::uint16_t code : codes) {
            if (code != 0 && (code >= kept.size() || kept[code] == 0))
                throw std::runtime_error("Cannot subset the font \"" + path_ +
                                         "\": the subset lost the glyph of CID " +
                                         std::to_string(code) + ".");
        }
    }
    return program;
}

PDFObject* EmbeddedFont::createFontObject(PDFDocument& document) const {
    auto usage = std::make_shared<GlyphUsage>();
    // Every character the font maps is recorded, so the subset holds all mapped glyphs.
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (bmpCodes_[c] != 0)
            usage->record(bmpCodes_[c], std::u16string(1, static_cast<char16_t>(c)));
    }
    for (const auto& [codePoint, code] : supplementaryCodes_) {
        icu::UnicodeString unit(static_cast<UChar32>(codePoint));
        usage->record(code, std::u16string(unit.getBuffer(), unit.getBuffer() + unit.length()));
    }
    return createFontObject(document, std::move(usage));
}

PDFObject* EmbeddedFont::createFontObject(PDFDocument& document,
                                          std::shared_ptr<GlyphUsage> usage) const {
    // A null usage falls back to the overload that records every mapped character.
    if (!usage)
        return createFontObject(document);

    PDFSmartPtr<PDFStream> program(new PDFStream());
    PDFSmartPtr<PDFStream> toUnicode(new PDFStream());
    // The streams are added now so the descriptor and font can point to them; the save step fills
    // in their content.
    auto programReference = document.addObject(program.get());
    auto toUnicodeReference = document.addObject(toUnicode.get());

    PDFSmartPtr<PDFDictionary> descriptor(new PDFDictionary());
    descriptor->setName("/Type", "/FontDescriptor");
    descriptor->setName("/FontName", PDFName(name_));
    descriptor->setValue("/Flags", 4);
    descriptor->setObject("/FontBBox", integerArray({bbox_[0], bbox_[1], bbox_[2], bbox_[3]}));
    descriptor->setValue("/ItalicAngle", italicAngle_);
    descriptor->setValue("/Ascent", ascent_);
    descriptor->setValue("/Descent", descent_);
    descriptor->setValue("/CapHeight", capHeight_);
    descriptor->setValue("/StemV", 80);
    // CFF programs go in as FontFile3 marked CIDFontType0C and TrueType programs as FontFile2,
    // matching the CIDFont subtype below.
    descriptor->setObject(hasCffOutlines() ? "/FontFile3" : "/FontFile2", programReference.get());
    if (hasCffOutlines())
        program->getParam()->setName("/Subtype", "/CIDFontType0C");
    auto descriptorReference = document.addObject(descriptor.get());

    auto* systemInfo = new PDFDictionary();
    systemInfo->setObject("/Registry", new PDFString("Adobe", PDFString::Encoding::PDFDoc));
    systemInfo->setObject("/Ordering", new PDFString("Identity", PDFString::Encoding::PDFDoc));
    systemInfo->setValue("/Supplement", 0);

    PDFSmartPtr<PDFDictionary> cidFont(new PDFDictionary());
    cidFont->setName("/Type", "/Font");
    cidFont->setName("/Subtype", hasCffOutlines() ? "/CIDFontType0" : "/CIDFontType2");
    cidFont->setName("/BaseFont", PDFName(name_));
    cidFont->setObject("/CIDSystemInfo", systemInfo);
    cidFont->setObject("/FontDescriptor", descriptorReference.get());
    // /DW gives a width of 1000 to any CID the /W array leaves out.
    cidFont->setValue("/DW", 1000);
    // For TrueType the codes are glyph ids, so the identity map takes each CID to the glyph with
    // the same number.
    if (!hasCffOutlines())
        cidFont->setName("/CIDToGIDMap", "/Identity");
    auto cidFontReference = document.addObject(cidFont.get());

    auto* descendants = new PDFArray();
    descendants->add(cidFontReference.get());
    PDFSmartPtr<PDFDictionary> font(new PDFDictionary());
    font->setName("/Type", "/Font");
    font->setName("/Subtype", "/Type0");
    font->setName("/BaseFont", PDFName(name_));
    // Identity-H reads two-byte codes as CIDs, which is the form convertToBytes writes.
    font->setName("/Encoding", "/Identity-H");
    font->setObject("/DescendantFonts", descendants);
    font->setObject("/ToUnicode", toUnicodeReference.get());

    // The glyphs used are known only once the pages are written: the program, the widths, the
    // text map and the subset name are made at every save whose glyphs differ from the last.
    auto lastVersion = std::make_shared<std::size_t>(static_cast<std::size_t>(-1));
    // lastVersion starts at the largest size_t, so the first save always builds. The step holds a
    // shared pointer to the font and to each dictionary and stream it fills, so all of them
    // outlive this call for every later save.
    document.addSaveStep([self = shared_from_this(), usage, lastVersion, program, toUnicode,
                          descriptor, cidFont, font]() {
        // An unchanged version means the same glyphs as at the last save, so nothing is rebuilt.
        if (*lastVersion == usage->version)
            return;
        std::vector<std::uint16_t> codes;
        for (const auto& entry : usage->textOf)
            codes.push_back(entry.first);
        std::string bytes = self->subsetProgram(codes);
        if (!self->hasCffOutlines())
            program->getParam()->setValue("/Length1", static_cast<long>(bytes.size()));
        program->setContent(std::move(bytes));
        toUnicode->setContent(toUnicodeCMap(*usage));
        std::string subsetName = subsetTag(codes);
        subsetName.push_back('+');
        // The six-letter tag and '+' come before the name without its leading slash, giving for
        // example ABCDEF+ followed by the PostScript name.
        subsetName.append(self->name_, 1, std::string::npos);
        descriptor->setName("/FontName", PDFName(subsetName));
        cidFont->setName("/BaseFont", PDFName(subsetName));
        font->setName("/BaseFont", PDFName(subsetName));
        // The width array is rebuilt from the same codes as the subset.
        cidFont->setObject("/W", widthArray(codes, *self));
        *lastVersion = usage->version;
    });
    return font.get();
}

} // namespace Keelson
