// Fonts with CFF outlines (OpenType collections and single files), embedded as subset CFF
// programs and read back by pdffonts, pdftotext, pdftoppm and qpdf; the glyphs drawn are
// compared with FreeType's rendering of the same characters straight from the font file.

#include "ink_text_fixture.h"

#include "TestSupport.h"
#include "fonts/CffCharset.h"
#include "keelson/BaseFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace Keelson;
using inktext::utf16;

using TestSupport::quoted;
using TestSupport::runCommand;
using TestSupport::TempDir;

namespace {

// Pages are written through inktext::PageFixture with fonts loaded from system font files, saved
// into a TempDir and inspected by external tools run through runCommand. writePage is the single
// builder: each Line gets its own Font at the given size, and the other helpers read back what it
// saved, either as text (squeezed pdftotext output, codes taken from qpdf's uncompressed dump, the
// decoded font program) or as grey PGM images. Glyph checks turn both the pdftoppm rendering and a
// FreeType bitmap into tight ink boxes compared by mismatch, so both must use the same pixel
// scale.
const std::string NOTO_CJK = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// Face indexes inside the collection; the pdffonts test shows face 0 as NotoSansCJKjp and face 2
// as NotoSansCJKsc.
const int JAPANESE_FACE = 0;
const int SIMPLIFIED_CHINESE_FACE = 2;
const std::string NIMBUS_SANS = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";

struct Line {
    std::string fontFile;
    int faceIndex;
    const char* text;
};

// One page with each line in its own embedded font, 24 points, 50 points apart.
void writePage(const std::string& path, const std::vector<Line>& lines, float size = 24,
               float x = 50, float y = 700) {
    // The Font objects stay in fonts until the document is saved, because setFont receives only a
    // raw pointer; all lines share one text object between beginText and endText.
    inktext::PageFixture page;
    std::vector<std::unique_ptr<Font>> fonts;
    page.contents.beginText();
    for (const Line& line : lines) {
        auto details = FontDetails::createFromFile(&page.document, line.fontFile, line.faceIndex);
        fonts.push_back(std::make_unique<Font>(std::vector{details}, size));
        page.contents.setFont(fonts.back().get());
        page.contents.setTextMatrix(x, y);
        page.contents.showText(utf16(line.text));
        y -= 50;
    }
    page.contents.endText();
    page.contents.outputContents();
    page.document.save(path);
}

// Drops spaces, newlines and form feeds so pdftotext's layout does not matter: "日本語のテキスト Text" is
// compared as "日本語のテキストText".
std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\n' && c != '\f')
            out += c;
    }
    return out;
}

// A grey image, one byte per pixel, 0 for black.
struct Grey {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    // A pixel counts as ink when darker than 128; there is no bounds check, so callers keep x and
    // y inside the image.
    bool ink(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)] < 128; }
};

Grey readPgm(const std::string& path) {
    std::istringstream in(TestSupport::readFile(path));
    std::string magic;
    int maximum = 0;
    Grey image;
    in >> magic >> image.width >> image.height >> maximum;
    // Consumes the single whitespace byte that ends the header, so the raster read starts at the
    // first pixel.
    in.get();
    if (magic != "P5" || maximum != 255)
        throw std::runtime_error("not a grey PGM: " + path);
    // If the file is short, the pixels not read stay 0.
    image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
    in.read(reinterpret_cast<char*>(image.pixels.data()),
            static_cast<std::streamsize>(image.pixels.size()));
    return image;
}

// The inked pixels of an image, cut to their bounding box, row by row.
std::vector<std::vector<bool>> inkBox(const Grey& image) {
    // Bounds start inverted; an image without ink keeps top above bottom, so the second loop adds
    // no rows and the box is empty.
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.ink(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    std::vector<std::vector<bool>> box;
    for (int y = top; y <= bottom; ++y) {
        box.emplace_back();
        for (int x = left; x <= right; ++x)
            box.back().push_back(image.ink(x, y));
    }
    return box;
}

// One character at 300 pixels to the em, as FreeType draws it from the font file.
Grey freetypeGlyph(const std::string& fontFile, int faceIndex, char32_t character) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("FreeType does not start");
    Grey image;
    // A failure in opening the face, sizing or rendering leaves a 0 by 0 image, whose empty ink
    // box fails the ASSERT_FALSE in EachCharacterShowsItsOwnGlyph.
    if (FT_New_Face(library, fontFile.c_str(), faceIndex, &face) == 0 &&
        FT_Set_Pixel_Sizes(face, 0, 300) == 0 &&
        FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0) {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        image.width = static_cast<int>(bitmap.width);
        image.height = static_cast<int>(bitmap.rows);
        // FreeType's bitmap holds coverage (255 fully inked) while pdftoppm's PGM holds brightness
        // (0 black); inverting lets ink() test both alike. Rows are pitch bytes apart, which can
        // exceed the width.
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column)
                image.pixels.push_back(
                    static_cast<unsigned char>(255 - bitmap.buffer[row * bitmap.pitch + column]));
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return image;
}

// The share of pixels of the larger box that differ between two ink boxes laid on each other.
double mismatch(const std::vector<std::vector<bool>>& a, const std::vector<std::vector<bool>>& b) {
    // Boxes are laid on each other at their top-left corners, and differing pixels are divided by
    // pixels inked in either: 6 differing out of 200 inked gives 0.03, under the 0.05 allowed. An
    // empty pair returns 1.0, a total mismatch.
    const std::size_t rows = std::max(a.size(), b.size());
    const std::size_t columns = std::max(a.empty() ? 0 : a[0].size(), b.empty() ? 0 : b[0].size());
    if (rows == 0 || columns == 0)
        return 1.0;
    auto at = [](const std::vector<std::vector<bool>>& box, std::size_t y, std::size_t x) {
        return y < box.size() && x < box[y].size() && box[y][x];
    };
    std::size_t differing = 0, inked = 0;
    for (std::size_t y = 0; y < rows; ++y) {
        for (std::size_t x = 0; x < columns; ++x) {
            differing += at(a, y, x) != at(b, y, x);
            inked += at(a, y, x) || at(b, y, x);
        }
    }
    return inked == 0 ? 1.0 : static_cast<double>(differing) / static_cast<double>(inked);
}

// The character drawn alone by pdftoppm from a page with the embedded font, 300 pixels to the em.
Grey renderedGlyph(const TempDir& folder, const std::string& fontFile, int faceIndex,
                   const char* character) {
    std::string pdf = folder.file("glyph.pdf");
    // Size 300 at -r 72 is 300 pixels to the em, the same scale as FT_Set_Pixel_Sizes(face, 0,
    // 300) in freetypeGlyph.
    writePage(pdf, {{fontFile, faceIndex, character}}, 300, 100, 300);
    std::string prefix = folder.file("glyph");
    // -singlefile makes pdftoppm write prefix.pgm with no page number, the name readPgm is given.
    auto result = runCommand("pdftoppm -r 72 -gray -singlefile -aa yes " +
                             TestSupport::quoted(pdf) + " " + TestSupport::quoted(prefix));
    if (result.exitCode != 0)
        throw std::runtime_error("pdftoppm failed: " + result.output);
    return readPgm(prefix + ".pgm");
}

// A fontconfig configuration that knows no font folder at all.
std::string emptyFontConfig(const TempDir& folder) {
    // The configuration names only a cache folder, so pdftoppm started with it finds no installed
    // font and must draw from the embedded programs.
    std::string path = folder.file("fonts.conf");
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" +
                               folder.file("cache") + "</cachedir></fontconfig>\n";
    return path;
}

std::string renderedPage(const std::string& pdf, const TempDir& folder, bool withFonts) {
    std::string prefix = folder.file(withFonts ? "with" : "without");
    // Only the run without fonts sets FONTCONFIG_FILE, on the command line ahead of pdftoppm.
    std::string environment =
        withFonts ? "" : "FONTCONFIG_FILE=" + TestSupport::quoted(emptyFontConfig(folder)) + " ";
    auto result = runCommand(environment + "pdftoppm -r 50 -gray -singlefile " +
                             TestSupport::quoted(pdf) + " " + TestSupport::quoted(prefix));
    if (result.exitCode != 0)
        throw std::runtime_error("pdftoppm failed: " + result.output);
    return TestSupport::readFile(prefix + ".pgm");
}

// The codes of every string the page shows, in order.
std::vector<std::uint16_t> shownCodes(const std::string& pdf) {
    // qpdf --qdf writes the document to stdout with streams uncompressed, so the page's hex
    // strings are readable; each four hex digits are one two-byte code ("<00410042> Tj" gives
    // 0x0041 and 0x0042), and a shorter tail is ignored.
    auto qdf = runCommand("qpdf --qdf --object-streams=disable " + TestSupport::quoted(pdf) + " -");
    std::vector<std::uint16_t> codes;
    std::regex shown("<([0-9A-Fa-f]+)> Tj");
    for (std::sregex_iterator it(qdf.output.begin(), qdf.output.end(), shown), end; it != end;
         ++it) {
        std::string hex = (*it)[1];
        for (std::size_t i = 0; i + 4 <= hex.size(); i += 4)
            codes.push_back(static_cast<std::uint16_t>(std::stoul(hex.substr(i, 4), nullptr, 16)));
    }
    return codes;
}

// The bytes of the (only) CFF font program of a document.
std::string fontProgram(const std::string& pdf) {
    std::string bytes = TestSupport::readFile(pdf);
    std::smatch object;
    // Takes the object number of the first dictionary whose /Subtype /CIDFontType0C comes before
    // any '>', then has qpdf print that object's stream decoded.
    if (!std::regex_search(bytes, object,
                           std::regex("([0-9]+) 0 obj\\s*<<[^>]*/Subtype /CIDFontType0C")))
        throw std::runtime_error("no CFF font program in " + pdf);
    auto shown = runCommand("qpdf --show-object=" + object[1].str() + " --filtered-stream-data " +
                            TestSupport::quoted(pdf));
    return shown.output;
}

// Two faces of one collection on one page, each line holding Latin letters too.
const std::vector<Line> MIXED_PAGE = {
    {NOTO_CJK, JAPANESE_FACE, "日本語のテキスト Text"},
    {NOTO_CJK, SIMPLIFIED_CHINESE_FACE, "简体中文的文本 ABC"},
};

} // namespace

TEST(CffFont, PdffontsListsTheFontsAsEmbeddedSubsetCidType0C) {
    TempDir folder;
    std::string pdf = folder.file("cjk.pdf");
    writePage(pdf, MIXED_PAGE);
    auto check = TestSupport::qpdfCheck(pdf);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    auto fonts = runCommand("pdffonts " + TestSupport::quoted(pdf));
    ASSERT_EQ(fonts.exitCode, 0) << fonts.output;
    for (const char* name : {"NotoSansCJKjp-Regular", "NotoSansCJKsc-Regular"}) {
        // Six capital letters and a plus form the subset tag; then come type, encoding and the
        // three yes columns pdffonts prints for embedded, subset and Unicode map.
        EXPECT_TRUE(
            std::regex_search(fonts.output, std::regex(std::string("[A-Z]{6}\\+") + name +
                                                       " +CID Type 0C +Identity-H +yes +yes +yes")))
            << fonts.output;
    }
}

TEST(CffFont, PdftotextGivesBackJapaneseAndSimplifiedChinese) {
    TempDir folder;
    std::string pdf = folder.file("cjk.pdf");
    writePage(pdf, MIXED_PAGE);
    auto text = runCommand("pdftotext -enc UTF-8 " + TestSupport::quoted(pdf) + " -");
    ASSERT_EQ(text.exitCode, 0) << text.output;
    EXPECT_EQ(squeezed(text.output), "日本語のテキストText简体中文的文本ABC");
}

TEST(CffFont, PageRendersTheSameWithoutAnyInstalledFont) {
    TempDir folder;
    std::string pdf = folder.file("cjk.pdf");
    writePage(pdf, MIXED_PAGE);
    std::string with = renderedPage(pdf, folder, true);
    std::string without = renderedPage(pdf, folder, false);
    ASSERT_FALSE(with.empty());
    EXPECT_TRUE(with == without) << "the page looks different without installed fonts";
    // Skips the first 20 bytes, where the PGM header lies, and requires some pixel darker than 64,
    // so two blank renderings cannot pass as equal.
    EXPECT_TRUE(std::any_of(with.begin() + 20, with.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 64; }));
}

// The code written for a character must select that character's glyph in the subset
// program: the page shows what FreeType draws for the character from the original file.
TEST(CffFont, EachCharacterShowsItsOwnGlyph) {
    struct Case {
        std::string file;
        int face;
        const char* character;
        char32_t codePoint;
    };
    const std::vector<Case> cases = {
        {NOTO_CJK, JAPANESE_FACE, "語", U'語'},
        {NOTO_CJK, JAPANESE_FACE, "の", U'の'},
        {NOTO_CJK, JAPANESE_FACE, "R", U'R'},
        {NOTO_CJK, SIMPLIFIED_CHINESE_FACE, "简", U'简'},
        // The same character has a different shape in the two faces of the collection.
        {NOTO_CJK, SIMPLIFIED_CHINESE_FACE, "直", U'直'},
        {NOTO_CJK, JAPANESE_FACE, "直", U'直'},
        {NIMBUS_SANS, 0, "g", U'g'},
    };
    TempDir folder;
    for (const Case& c : cases) {
        // Both images go through inkBox, so only the shape counts, not where it sits; at most 5%
        // of the inked pixels may differ.
        auto drawn = inkBox(renderedGlyph(folder, c.file, c.face, c.character));
        auto expected = inkBox(freetypeGlyph(c.file, c.face, c.codePoint));
        ASSERT_FALSE(expected.empty()) << c.character;
        EXPECT_LT(mismatch(drawn, expected), 0.05) << c.character << " in face " << c.face;
    }
    // The comparison tells glyphs apart, even the two shapes of one character.
    auto japanese = inkBox(freetypeGlyph(NOTO_CJK, JAPANESE_FACE, U'直'));
    auto chinese = inkBox(freetypeGlyph(NOTO_CJK, SIMPLIFIED_CHINESE_FACE, U'直'));
    EXPECT_GT(mismatch(japanese, chinese), 0.1);
    EXPECT_GT(mismatch(inkBox(renderedGlyph(folder, NOTO_CJK, JAPANESE_FACE, "語")),
                       inkBox(freetypeGlyph(NOTO_CJK, JAPANESE_FACE, U'話'))),
              0.1);
}

TEST(CffFont, ProgramIsABareCffHoldingOnlyTheGlyphsUsed) {
    TempDir folder;
    std::string pdf = folder.file("small.pdf");
    writePage(pdf, {{NOTO_CJK, JAPANESE_FACE, "日本 A"}});
    // The collection is about 19 MB; a handful of glyphs is a few kilobytes.
    EXPECT_LT(std::filesystem::file_size(pdf), 60000u);
    std::string bytes = TestSupport::readFile(pdf);
    EXPECT_NE(bytes.find("/FontFile3"), std::string::npos);
    EXPECT_NE(bytes.find("/Subtype /CIDFontType0C"), std::string::npos);
    // A CIDToGIDMap, a FontFile2 stream or a /Length1 entry belongs to TrueType embedding, so none
    // may appear beside the bare CFF program.
    EXPECT_EQ(bytes.find("/CIDToGIDMap"), std::string::npos);
    EXPECT_EQ(bytes.find("/FontFile2"), std::string::npos);
    EXPECT_EQ(bytes.find("/Length1"), std::string::npos);

    // Glyph 0 and the four glyphs shown, each still under the code the page uses for it.
    CffCharset charset = readCffCharset(fontProgram(pdf));
    ASSERT_TRUE(charset.cidKeyed);
    std::vector<std::uint16_t> kept = charset.cidOfGlyph;
    std::sort(kept.begin(), kept.end());
    // Sorting both lists and dropping repeated codes makes the match independent of the order in
    // which the subset stores its glyphs.
    std::vector<std::uint16_t> codes = shownCodes(pdf);
    ASSERT_EQ(codes.size(), 4u);
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    codes.insert(codes.begin(), 0);
    EXPECT_EQ(kept, codes);
}

TEST(CffFont, WidthsComeFromTheFontsOwnAdvances) {
    inktext::PageFixture page;
    auto details = FontDetails::createFromFile(&page.document, NOTO_CJK, JAPANESE_FACE);
    const BaseFont* base = details->getBaseFont();
    EXPECT_EQ(base->getFontType(), BaseFont::FONT_TYPE_EMBEDDED);
    int narrow = base->getWidth(u'i');
    int wide = base->getWidth(u'W');
    EXPECT_GT(narrow, 0);
    EXPECT_LT(narrow, wide);
    EXPECT_EQ(base->getWidth(u'日'), 1000);
    Font font({details}, 20);
    page.contents.setFont(&font);
    // Widths are in thousandths of the em: at size 20 the string's width is their sum times 20 /
    // 1000, so 日 alone adds 1000 * 20 / 1000 = 20.
    EXPECT_FLOAT_EQ(page.contents.getEffectiveStringWidth(utf16("iW日")),
                    (narrow + wide + 1000) * 20 / 1000.0f);

    // The widths written for the page are the same, keyed by the codes written.
    TempDir folder;
    std::string pdf = folder.file("widths.pdf");
    writePage(pdf, {{NOTO_CJK, JAPANESE_FACE, "hi"}});
    auto codes = shownCodes(pdf);
    ASSERT_EQ(codes.size(), 2u);
    auto qdf = runCommand("qpdf --qdf --object-streams=disable " + TestSupport::quoted(pdf) + " -");
    // In qpdf's layout a /W run is a first code followed by a bracketed list of widths for
    // consecutive codes, so h then i can be matched only when their codes are neighbours;
    // otherwise expected stays empty and the ASSERT stops the test.
    std::string expected = codes[0] + 1 == codes[1]
                               ? "/W [\n    " + std::to_string(codes[0]) + "\n    [\n      " +
                                     std::to_string(base->getWidth(u'h')) + "\n      " +
                                     std::to_string(narrow)
                               : "";
    ASSERT_FALSE(expected.empty()) << "h and i are not neighbours in this font";
    EXPECT_NE(qdf.output.find(expected), std::string::npos) << expected << "\n" << qdf.output;
}

TEST(CffFont, AFontThatIsNotCidKeyedKeepsItsGlyphIds) {
    TempDir folder;
    std::string pdf = folder.file("latin.pdf");
    writePage(pdf, {{NIMBUS_SANS, 0, "Quick brown fox"}});
    EXPECT_EQ(TestSupport::qpdfCheck(pdf).exitCode, 0);
    // The font is still written as CID Type 0C with Identity-H, and pdftotext must give the text
    // back.
    auto fonts = runCommand("pdffonts " + TestSupport::quoted(pdf));
    EXPECT_TRUE(std::regex_search(
        fonts.output,
        std::regex("[A-Z]{6}\\+NimbusSans-Regular +CID Type 0C +Identity-H +yes +yes +yes")))
        << fonts.output;
    auto text = runCommand("pdftotext -enc UTF-8 " + TestSupport::quoted(pdf) + " -");
    EXPECT_EQ(squeezed(text.output), "Quickbrownfox");
}

TEST(CffFont, AMalformedCffProgramIsRefused) {
    // An empty program and two short byte strings must each throw runtime_error; the size printed
    // tells which one failed.
    for (std::string program : {std::string(), std::string("\x01\x00\x04\x01", 4),
                                std::string("\x01\x00\x04\x01\x00\x05", 6)}) {
        EXPECT_THROW(readCffCharset(program), std::runtime_error) << program.size();
    }
}

TEST(CffFont, AFaceTheCollectionDoesNotHoldIsRefusedByName) {
    // Faces -1 and 10 lie outside the collection; the message must name both the file and the
    // face, and an exception of another type fails the test by itself.
    for (int face : {-1, 10}) {
        try {
            BaseFont::createFontFromFile(NOTO_CJK, face);
            ADD_FAILURE() << "accepted face " << face;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(NOTO_CJK), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find(std::to_string(face)), std::string::npos)
                << error.what();
        }
    }
}
