/*
 * Writes the demo PDF, and with SAMPLE_PROGRAM also a sample quotation, by running each program as
 * a child process. The file is then inspected with poppler's pdffonts, pdftotext, pdfimages,
 * pdfinfo and pdftoppm and with qpdf's JSON output. Their printed reports are matched with regexes
 * and substrings. The page-3 tests check embedded Japanese fonts, two images with soft masks, two
 * links, outline titles and the document title. They also check that page 3 renders the same when
 * no fonts are installed.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <stdexcept>
#include <string>

using TestSupport::runCommand;
using TestSupport::TempDir;

namespace {

// The demonstration, or with SAMPLE_PROGRAM Dropverter's sample quotation, written to folder.
std::string written(const TempDir& folder, const std::string& program, const char* name) {
    std::string pdf = folder.file(name);
    auto result = runCommand(TestSupport::quoted(program) + " " + TestSupport::quoted(pdf));
    if (result.exitCode != 0)
        throw std::runtime_error(program + " failed: " + result.output);
    return pdf;
}

// Counts the non-overlapping matches of the pattern, scanning the whole text.
int countOf(const std::string& text, const std::regex& pattern) {
    return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern),
                                          std::sregex_iterator()));
}

} // namespace

TEST(DemoFeatures, ThirdPageEmbedsItsJapaneseFontAndShowsImagesLinksAndOutline) {
    TempDir folder;
    std::string pdf = written(folder, DEMO_PROGRAM, "demo.pdf");
    auto check = TestSupport::qpdfCheck(pdf);
    EXPECT_EQ(check.exitCode, 0) << check.output;

    std::string fonts = runCommand("pdffonts -f 3 -l 3 " + TestSupport::quoted(pdf)).output;
    // A subset font is named with six capital letters and a plus sign. The three yes columns are
    // pdffonts' embedded, subset and Unicode-map flags.
    EXPECT_TRUE(std::regex_search(
        fonts, std::regex("[A-Z]{6}\\+IPAGothic +CID TrueType +Identity-H +yes +yes +yes")))
        << fonts;
    // A row ending in no, no, no would be a font that is not embedded.
    EXPECT_EQ(countOf(fonts, std::regex(" no +no +no ")), 0) << "a font of page 3 is not embedded";

    std::string text =
        runCommand("pdftotext -enc UTF-8 -f 3 -l 3 " + TestSupport::quoted(pdf) + " -").output;
    EXPECT_NE(text.find("埋め込みフォント、画像、リンク、しおり"), std::string::npos) << text;

    std::string images = runCommand("pdfimages -list " + TestSupport::quoted(pdf)).output;
    // Each pdfimages row lists the page number first. Page 3 needs two 128×128 RGB images and two
    // gray soft masks of the same size.
    EXPECT_EQ(countOf(images, std::regex("\\n +3 +[0-9]+ +image +128 +128 +rgb")), 2) << images;
    EXPECT_EQ(countOf(images, std::regex("\\n +3 +[0-9]+ +smask +128 +128 +gray")), 2) << images;

    std::string info = runCommand("pdfinfo -enc UTF-8 " + TestSupport::quoted(pdf)).output;
    EXPECT_NE(info.find("Title:           Inkwright26 demonstration / デモ"), std::string::npos)
        << info;
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;

    std::string json =
        runCommand("qpdf --json --json-key=outlines " + TestSupport::quoted(pdf)).output;
    EXPECT_NE(json.find("\"title\": \"埋め込みフォント、画像、リンク\""), std::string::npos)
        << json;
    EXPECT_NE(json.find("\"title\": \"画像 (image)\""), std::string::npos) << json;
    std::string objects =
        runCommand("qpdf --json --json-key=qpdf " + TestSupport::quoted(pdf)).output;
    // qpdf's JSON writes string values with a "u:" prefix, so the link target is matched with it.
    EXPECT_NE(objects.find("\"/URI\": \"u:https://www.example.org/\""), std::string::npos);
    EXPECT_EQ(countOf(objects, std::regex("\"/Subtype\": \"/Link\"")), 2);
}

TEST(DemoFeatures, ThirdPageRendersTheSameWithoutInstalledFonts) {
    TempDir folder;
    std::string pdf = written(folder, DEMO_PROGRAM, "demo.pdf");
    std::string config = folder.file("fonts.conf");
    // The fontconfig file names only a cache folder and no font folders, so a run that uses it
    // sees no installed fonts.
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" +
                                 folder.file("cache") + "</cachedir></fontconfig>\n";
    // With -singlefile, pdftoppm writes prefix.pgm without a page number, which is the name read
    // back.
    auto render = [&](const std::string& environment, const char* prefix) {
        auto result =
            runCommand(environment + "pdftoppm -r 40 -gray -f 3 -l 3 -singlefile " +
                       TestSupport::quoted(pdf) + " " + TestSupport::quoted(folder.file(prefix)));
        EXPECT_EQ(result.exitCode, 0) << result.output;
        return TestSupport::readFile(folder.file(std::string(prefix) + ".pgm"));
    };
    std::string with = render("", "with");
    ASSERT_FALSE(with.empty());
    // Byte-identical images with and without system fonts show that page 3 draws only with the
    // fonts embedded in the PDF.
    EXPECT_TRUE(with == render("FONTCONFIG_FILE=" + TestSupport::quoted(config) + " ", "without"));
}

#ifdef SAMPLE_PROGRAM
TEST(DemoFeatures, DropverterSampleEmbedsItsJapaneseFont) {
    TempDir folder;
    std::string pdf = written(folder, SAMPLE_PROGRAM, "quotation.pdf");
    EXPECT_EQ(TestSupport::qpdfCheck(pdf).exitCode, 0);
    std::string fonts = runCommand("pdffonts " + TestSupport::quoted(pdf)).output;
    // Any text may sit between the font type and the three yes columns, so the encoding column is
    // not checked here.
    EXPECT_TRUE(
        std::regex_search(fonts, std::regex("[A-Z]{6}\\+IPAGothic +CID TrueType .* yes +yes +yes")))
        << fonts;
    EXPECT_EQ(fonts.find("HeiseiKakuGo"), std::string::npos) << fonts;
    std::string text = runCommand("pdftotext -enc UTF-8 " + TestSupport::quoted(pdf) + " -").output;
    EXPECT_NE(text.find("御見積書"), std::string::npos) << text;
    EXPECT_NE(text.find("株式会社テッサライン 御中"), std::string::npos) << text;
}
#endif
