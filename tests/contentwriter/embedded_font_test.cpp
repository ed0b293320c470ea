/*
 * Tests that a TrueType font loaded from a file ends up in the PDF as an embedded subset CID font.
 * The helpers write small Japanese pages with the gothic font, and the tests then check them with
 * qpdf and the poppler tools pdffonts, pdftotext and pdftoppm. Other tests call the font objects
 * directly to check widths, glyph bytes and errors. `rendered` compares rasterised pages with and
 * without the installed fonts; the second case uses a fontconfig file that names no font folder.
 * `squeezed` strips layout whitespace so that text extraction can be compared exactly.
 */
#include "ink_text_fixture.h"

#include "TestSupport.h"
#include "keelson/BaseFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

using namespace Keelson;
using inktext::utf16;

using TestSupport::runCommand;
using TestSupport::TempDir;

namespace {

// Both paths must exist on the machine running the tests. The proportional file is used where the
// widths must differ from one character to the next ('i' narrower than 'W').
const std::string GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const std::string PROPORTIONAL_GOTHIC = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";

// A page of Japanese and Latin text in the embedded gothic font, saved to path.
void writeJapanesePage(const std::string& path, const char* line1, const char* line2) {
    inktext::PageFixture page;
    // The details are created against this page's document, so the font is written into that
    // document when it is saved.
    auto details = FontDetails::createFromFile(&page.document, GOTHIC);
    Font font({details}, 24);
    page.contents.beginText();
    page.contents.setFont(&font);
    // The two lines start 50 points apart (700 and 650), so the 24-point glyphs of the first line
    // do not overlap the second.
    page.contents.setTextMatrix(50, 700);
    page.contents.showText(utf16(line1));
    page.contents.setTextMatrix(50, 650);
    page.contents.showText(utf16(line2));
    page.contents.endText();
    // The content stream must be flushed into the page before `save`, or the saved page would be
    // empty.
    page.contents.outputContents();
    page.document.save(path);
}

void writeText(const std::string& path, const std::string& text) {
    // Binary mode writes the bytes unchanged; the temporary stream is flushed and closed at the
    // end of the statement.
    std::ofstream(path, std::ios::binary) << text;
}

// A fontconfig configuration that knows no font folder at all.
std::string writeEmptyFontConfig(const TempDir& folder) {
    // The file has a `cachedir` inside the temporary folder and no font directory, so fontconfig
    // finds no fonts through it.
    std::string path = folder.file("fonts.conf");
    writeText(path, "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" + folder.file("cache") +
                        "</cachedir></fontconfig>\n");
    return path;
}

// The page rendered in grey at 50 dpi, with the installed fonts or with none.
std::string rendered(const std::string& pdf, const TempDir& folder, bool withFonts) {
    // Each mode writes its own file (`with.pgm` or `without.pgm`) in the same folder.
    std::string prefix = folder.file(withFonts ? "with" : "without");
    // The variable is set only for this one command line; with fonts the environment is left as it
    // is.
    std::string environment =
        withFonts ? ""
                  : "FONTCONFIG_FILE=" + TestSupport::quoted(writeEmptyFontConfig(folder)) + " ";
    // `-singlefile` writes exactly `prefix.pgm`, with no page-number suffix. `-gray` makes it a
    // one-channel PGM, which can be compared byte for byte.
    auto result = runCommand(environment + "pdftoppm -r 50 -gray -singlefile " +
                             TestSupport::quoted(pdf) + " " + TestSupport::quoted(prefix));
    // Throwing fails the test with poppler's own message instead of comparing empty renders.
    if (result.exitCode != 0)
        throw std::runtime_error("pdftoppm failed: " + result.output);
    return TestSupport::readFile(prefix + ".pgm");
}

// Takes a copy and drops spaces, newlines and form feeds (pdftotext ends a page with one), so only
// the characters themselves are compared. Tabs and other whitespace are kept.
std::string squeezed(std::string text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\n' && c != '\f')
            out += c;
    }
    return out;
}

} // namespace

// The regex pins each column of the pdffonts line: a subset name, the CID TrueType type,
// Identity-H encoding, and yes for embedded, subset and Unicode map.
TEST(EmbeddedFont, PdffontsListsTheFontAsEmbeddedSubsetCidTrueType) {
    TempDir folder;
    std::string pdf = folder.file("japanese.pdf");
    writeJapanesePage(pdf, "日本語のテキスト Text", "漢字とかな ABC");

    // qpdf's check confirms the file structure is valid before its fonts are inspected.
    auto check = TestSupport::qpdfCheck(pdf);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    auto fonts = runCommand("pdffonts " + TestSupport::quoted(pdf));
    // ASSERT stops here, because matching a regex against the output of a failed command would say
    // nothing.
    ASSERT_EQ(fonts.exitCode, 0) << fonts.output;
    // name: six capital letters, "+", the PostScript name; type, encoding, emb, sub, uni.
    EXPECT_TRUE(std::regex_search(
        fonts.output, std::regex("[A-Z]{6}\\+IPAGothic +CID TrueType +Identity-H +yes +yes +yes")))
        << fonts.output;
}

TEST(EmbeddedFont, PdftotextGivesBackTheJapaneseText) {
    TempDir folder;
    std::string pdf = folder.file("japanese.pdf");
    // The second line ends in full-width parentheses, so the check also covers characters outside
    // the kana and kanji ranges.
    writeJapanesePage(pdf, "日本語のテキスト Text", "漢字とかな ABC（全角）");
    auto text = runCommand("pdftotext -enc UTF-8 " + TestSupport::quoted(pdf) + " -");
    ASSERT_EQ(text.exitCode, 0) << text.output;
    // After squeezing, "テキスト Text" reads back as "テキストText". Only the characters and their order
    // are compared, not the layout.
    EXPECT_EQ(squeezed(text.output), "日本語のテキストText漢字とかなABC（全角）");
}

TEST(EmbeddedFont, PageRendersTheSameWithoutAnyInstalledFont) {
    TempDir folder;
    std::string pdf = folder.file("japanese.pdf");
    writeJapanesePage(pdf, "日本語のテキスト", "漢字とかな");
    // The page is rendered twice into the same folder: once with the system fonts and once with
    // fontconfig seeing none.
    std::string with = rendered(pdf, folder, true);
    std::string without = rendered(pdf, folder, false);
    ASSERT_FALSE(with.empty());
    // Identical grey images mean every glyph drawn came from the embedded program, not from an
    // installed font.
    EXPECT_TRUE(with == without) << "the page looks different without installed fonts";
    // The text was drawn at all: some pixels are dark.
    EXPECT_TRUE(std::any_of(with.begin() + 20, with.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 64; }));
}

// The same check on a page whose Japanese font is not embedded shows that the configuration
// without fonts really hides the installed ones.
TEST(EmbeddedFont, TheEmptyFontConfigurationChangesAPageWithoutEmbeddedFont) {
    TempDir folder;
    std::string pdf = folder.file("plain.pdf");
    {
        inktext::PageFixture page;
        // The font is asked for only by name, so the saved page carries no program of its own and
        // a viewer must supply one.
        Font font({page.font("HeiseiKakuGo-W5")}, 24);
        page.contents.beginText();
        page.contents.setFont(&font);
        page.contents.setTextMatrix(50, 700);
        page.contents.showText(utf16("日本語のテキスト"));
        page.contents.endText();
        page.contents.outputContents();
        page.document.save(pdf);
    }
    // If the two renders were equal here, the equality in the test above would prove nothing about
    // embedding.
    EXPECT_FALSE(rendered(pdf, folder, true) == rendered(pdf, folder, false));
}

TEST(EmbeddedFont, ProgramHoldsOnlyTheGlyphsUsed) {
    TempDir folder;
    std::string pdf = folder.file("small.pdf");
    // Only three distinct characters are drawn, so the subset should hold just a few glyphs.
    writeJapanesePage(pdf, "日本", "A");
    auto size = std::filesystem::file_size(pdf);
    // The whole font file is over 6 MB; a handful of glyphs stays far below a tenth of that.
    EXPECT_LT(size, std::filesystem::file_size(GOTHIC) / 10);
    std::smatch length;
    std::string bytes = TestSupport::readFile(pdf);
    // `/Length1` gives the length of the embedded font program before compression. The regex reads
    // the first one in the raw file.
    ASSERT_TRUE(std::regex_search(bytes, length, std::regex("/Length1 ([0-9]+)")));
    EXPECT_LT(std::stol(length[1].str()), 150000) << "font program of " << length[1].str();
}

TEST(EmbeddedFont, WidthsComeFromTheFontsOwnAdvances) {
    inktext::PageFixture page;
    auto details = FontDetails::createFromFile(&page.document, PROPORTIONAL_GOTHIC);
    const BaseFont* base = details->getBaseFont();
    EXPECT_EQ(base->getFontType(), BaseFont::FONT_TYPE_EMBEDDED);
    // Widths are in thousandths of the font size, so a full-width kanji is exactly 1000.
    int narrow = base->getWidth(u'i');
    int wide = base->getWidth(u'W');
    EXPECT_GT(narrow, 0);
    EXPECT_LT(narrow, wide);
    EXPECT_EQ(base->getWidth(u'日'), 1000);

    Font font({details}, 20);
    page.contents.setFont(&font);
    // The effective width is the sum of the advances times size / 1000. With made-up advances of
    // 250, 900 and 1000 at size 20, it would be 2150 × 20 / 1000 = 43.
    EXPECT_FLOAT_EQ(page.contents.getEffectiveStringWidth(utf16("iW日")),
                    (narrow + wide + 1000) * 20 / 1000.0f);
    // Alignment uses the same width: right-aligned at 300 starts at 300 - width.
    page.contents.beginText();
    // `bytesOf` captures only what this call wrote. The output begins with the text-matrix
    // numbers, and the fifth of them is the horizontal start.
    std::string written = page.bytesOf([](PDFContents& c) {
        c.showTextAligned(PDFContentByte::ALIGN_RIGHT, utf16("iW日"), 300, 100, 0);
    });
    std::istringstream matrix(written);
    float a = 0, b = 0, c = 0, d = 0, x = 0;
    matrix >> a >> b >> c >> d >> x;
    // The small tolerance covers the rounding of the printed number.
    EXPECT_NEAR(x, 300 - (narrow + wide + 1000) * 20 / 1000.0f, 0.0001) << written;
}

TEST(EmbeddedFont, MissingCharactersAreShownAsTheBlank) {
    inktext::PageFixture page;
    auto details = FontDetails::createFromFile(&page.document, GOTHIC);
    const BaseFont* base = details->getBaseFont();
    // Thai is not in the gothic font.
    EXPECT_FALSE(base->charExists(u'\u0E01'));
    EXPECT_TRUE(base->charExists(u'日'));
    Font font({details}, 12);
    page.contents.setFont(&font);
    // `showText` is only called inside a text object, so it is opened once before both captures.
    page.contents.beginText();
    std::string withMissing = page.bytesOf([](PDFContents& c) { c.showText(utf16("A\u0E01B")); });
    std::string withBlank = page.bytesOf([](PDFContents& c) { c.showText(utf16("A B")); });
    // Equal bytes show that the missing Thai letter was written as the glyph id of a space.
    EXPECT_EQ(withMissing, withBlank);
    // Two-byte glyph ids in hexadecimal: three characters, twelve digits.
    EXPECT_TRUE(std::regex_search(withBlank, std::regex("<[0-9A-F]{12}> Tj"))) << withBlank;
    // The width sees the missing character as a blank as well.
    EXPECT_FLOAT_EQ(page.contents.getEffectiveStringWidth(utf16("A\u0E01B")),
                    page.contents.getEffectiveStringWidth(utf16("A B")));
}

TEST(EmbeddedFont, CharactersBeyondTheFirstPlaneThatTheFontLacksBecomeOneBlank) {
    inktext::PageFixture page;
    auto details = FontDetails::createFromFile(&page.document, GOTHIC);
    // The four-byte UTF-8 sequence is one character beyond the first plane, which UTF-16 holds as
    // two code units (a surrogate pair).
    PDFString bytes = details->convertToBytes(utf16("A\xF0\x9F\x98\x80"));
    // Two bytes for 'A' and two for the blank make four; six would mean each surrogate half had
    // been given its own code.
    ASSERT_EQ(bytes.getLenth(), 4);
    PDFString blank = details->convertToBytes(utf16(" "));
    // Skipping the first two bytes ('A') leaves the code written for the missing character, which
    // must equal the blank's.
    EXPECT_EQ(bytes.bytes().substr(2), blank.bytes());
}

TEST(EmbeddedFont, ASecondSaveTakesInTheGlyphsAddedSince) {
    TempDir folder;
    PDFDocument document;
    auto details = FontDetails::createFromFile(&document, GOTHIC);
    Font font({details}, 20);
    // Each call adds a 300 by 200 page and writes onto it through a fresh `PDFContents` bound to
    // the newest page number. The font is shared across pages.
    auto writePage = [&](const char* text) {
        Rectangle box(0, 0, 300, 200);
        document.createPage(box);
        PDFContents contents(&document, document.getPageCount(), box);
        contents.beginText();
        contents.setFont(&font);
        contents.setTextMatrix(20, 100);
        contents.showText(utf16(text));
        contents.endText();
        contents.outputContents();
    };
    // The first save happens while only 東京 has been used, so that subset holds just those glyphs.
    writePage("東京");
    document.save(folder.file("first.pdf"));
    writePage("大阪");
    // Saving again after 大阪 was drawn must rewrite the font program; otherwise pdftotext could not
    // give back 大阪 on the second page.
    document.save(folder.file("second.pdf"));

    auto first =
        runCommand("pdftotext -enc UTF-8 " + TestSupport::quoted(folder.file("first.pdf")) + " -");
    auto second =
        runCommand("pdftotext -enc UTF-8 " + TestSupport::quoted(folder.file("second.pdf")) + " -");
    EXPECT_EQ(squeezed(first.output), "東京");
    EXPECT_EQ(squeezed(second.output), "東京大阪");
    auto fonts = runCommand("pdffonts " + TestSupport::quoted(folder.file("second.pdf")));
    // A single '+' means pdffonts lists one subset font, so the second save did not add a second
    // copy of the font.
    EXPECT_EQ(std::count(fonts.output.begin(), fonts.output.end(), '+'), 1) << fonts.output;
    EXPECT_EQ(TestSupport::qpdfCheck(folder.file("second.pdf")).exitCode, 0);
}

TEST(EmbeddedFont, AFileThatIsNoFontIsRefusedByName) {
    TempDir folder;
    std::string notAFont = folder.file("notes.ttf");
    writeText(notAFont, "just some text");
    // A text file with a font extension and a path that does not exist must both throw
    // `runtime_error`, and the message must contain the path.
    for (const std::string& path : {notAFont, folder.file("missing.ttf")}) {
        try {
            BaseFont::createFontFromFile(path);
            // This line is reached only if no exception was thrown. Any exception other than
            // `runtime_error` escapes and fails the test.
            ADD_FAILURE() << "accepted " << path;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}
