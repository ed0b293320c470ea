/*
 * Checks BaseFont in two cases. Standard Type 1 fonts take widths and coverage from AFM metric
 * files. Japanese CJK fonts take coverage from a CMap. Fonts come by name from createFont and are
 * shared per name. KEELSON_AFM_DIR and KEELSON_CMAP_DIR can redirect the folders read. Also
 * covered are conversion of text to PDF string bytes and the errors for unknown names and for
 * missing or empty files.
 */
#include "keelson/BaseFont.h"

#include "ExpectThrowMsg.h"
#include "TestSupport.h"
#include "font_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using fonttest::ScopedEnv;
using Keelson::BaseFont;
using TestSupport::TempDir;

namespace {

// The font methods take ICU UTF-16 strings, so UTF-8 literals are converted here.
icu::UnicodeString utf16(const char* utf8) {
    return icu::UnicodeString::fromUTF8(utf8);
}

std::string bytesOf(const Keelson::PDFString& string) {
    // Uses the byte count from getLenth, so null bytes inside the converted string are kept.
    return std::string(string.getString(), static_cast<std::size_t>(string.getLenth()));
}

TEST(FontMetricsTest, StandardFontWidthsComeFromTheMetricFiles) {
    struct Case {
        const char* font;
        unsigned short unit;
        int width;
    };
    const std::vector<Case> cases = {
        {"Helvetica", u'H', 722},
        {"Helvetica", u' ', 278},
        {"Helvetica", u'i', 222},
        {"Helvetica", 0x20AC, 556},
        {"Helvetica-Bold", u'a', 556},
        {"Times-Roman", u'a', 444},
        {"Times-Roman", 0x2013, 500},
        {"Courier", u'a', 600},
        {"Courier-BoldOblique", u'W', 600},
        {"Helvetica", 0x65E5, 278}, // a character the font lacks is as wide as the blank
        {"Helvetica", 0x0001, 278},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.font) + " " + std::to_string(testCase.unit));
        auto font = BaseFont::createFont(testCase.font);
        EXPECT_EQ(font->getWidth(testCase.unit), testCase.width);
        EXPECT_EQ(font->getFontType(), BaseFont::FONT_TYPE_T1);
        EXPECT_EQ(font->getPostscriptFontName(), testCase.font);
    }
    // Width in points is the sum of the widths times the size over 1000. H (722) and i (222) at
    // size 12 give 944 * 12 / 1000 = 11.328.
    EXPECT_FLOAT_EQ(BaseFont::createFont("Helvetica")->getWidthPoint(utf16("Hi"), 12),
                    (722 + 222) * 12 / 1000.0f);
}

TEST(FontMetricsTest, StandardFontShowsWinAnsiCharactersOnly) {
    struct Case {
        unsigned short unit;
        bool exists;
    };
    // Only WinAnsi characters exist. Control characters, 0x7F, 0x0080 and 0x0081, characters
    // outside WinAnsi, a lone surrogate and 0xFFFF do not.
    const std::vector<Case> cases = {
        {u'A', true},    {u'~', true},    {0x00E9, true},  {0x00A0, true},
        {0x20AC, true},  {0x2122, true},  {0x0178, true},  {0x0000, false},
        {0x000A, false}, {0x001F, false}, {0x007F, false}, {0x0081, false},
        {0x0080, false}, {0x65E5, false}, {0xD800, false}, {0xFFFF, false},
    };
    auto font = BaseFont::createFont("Helvetica");
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.unit);
        EXPECT_EQ(font->charExists(testCase.unit), testCase.exists);
    }
}

TEST(FontMetricsTest, StandardFontConvertsToSingleBytes) {
    auto font = BaseFont::createFont("Times-Roman");
    // Each character becomes one byte. The character missing from the font comes out as a blank
    // just before z.
    auto string = font->convertToBytes(utf16("a\xC3\xA9\xE2\x82\xAC\xE2\x80\x94\xE6\x97\xA5z"));
    EXPECT_TRUE(string.isPDFDocEncoding());
    EXPECT_EQ(bytesOf(string), "a\xE9\x80\x97 z");
}

TEST(FontMetricsTest, JapaneseFontCoverageAndWidths) {
    struct Case {
        unsigned short unit;
        bool exists;
        int width;
    };
    // ASCII and half-width forms are 500 wide; full-width characters are 1000. Characters missing
    // from the CMap do not exist and take the default width of 500.
    const std::vector<Case> cases = {
        {u'A', true, 500},    {u' ', true, 500},    {0x65E5, true, 1000}, {0x3042, true, 1000},
        {0x30A2, true, 1000}, {0xFF71, true, 500},  {0xFF61, true, 500},  {0xFF21, true, 1000},
        {0x3000, true, 1000}, {0x0000, false, 500}, {0x001F, false, 500}, {0xD83D, false, 500},
        {0xDE00, false, 500}, {0xFFFF, false, 500},
    };
    auto font = BaseFont::createFont("HeiseiKakuGo-W5");
    EXPECT_EQ(font->getFontType(), BaseFont::FONT_TYPE_CJK);
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.unit);
        EXPECT_EQ(font->charExists(testCase.unit), testCase.exists);
        EXPECT_EQ(font->getWidth(testCase.unit), testCase.width);
    }
    // One full-width and one half-width character at size 10 give (1000 + 500) * 10 / 1000 = 15.
    EXPECT_FLOAT_EQ(font->getWidthPoint(utf16("\xE6\x97\xA5"
                                              "A"),
                                        10),
                    15);
}

TEST(FontMetricsTest, JapaneseFontConvertsToBigEndianUtf16WithMark) {
    auto font = BaseFont::createFont("HeiseiMin-W3");
    auto string = font->convertToBytes(icu::UnicodeString(u"A\u65E5\u0001", 3));
    EXPECT_TRUE(string.isPDFUnicodeEncoding());
    EXPECT_FALSE(string.isPDFDocEncoding());
    // The bytes open with the mark FE FF, and each unit follows as two big-endian bytes. The
    // control character 0x0001, which the font lacks, comes out as the blank 00 20.
    EXPECT_EQ(bytesOf(string), std::string("\xFE\xFF\x00\x41\x65\xE5\x00\x20", 8));
}

TEST(FontMetricsTest, FontsAreSharedPerName) {
    EXPECT_EQ(BaseFont::createFont("Courier"), BaseFont::createFont("Courier"));
    EXPECT_NE(BaseFont::createFont("Courier"), BaseFont::createFont("Courier-Bold"));
}

TEST(FontMetricsTest, UnknownFontNameIsRefusedByName) {
    EXPECT_THROW_CONTAINING(BaseFont::createFont("Comic-Sans"), std::invalid_argument,
                            "Comic-Sans");
}

TEST(FontMetricsTest, MetricsAreReadFromTheFolderTheEnvironmentNames) {
    TempDir folder;
    // The metrics hold four unusual lines: a fractional width, an entry with code -1 named Euro,
    // an entry without WX, and an entry placed after EndCharMetrics.
    fonttest::writeText(folder.file("NimbusSans-Regular.afm"),
                        "StartFontMetrics 3.0\n"
                        "FontName NimbusSans-Regular\n"
                        "StartCharMetrics 4\n"
                        "C 32 ; WX 250 ; N space ; B 0 0 0 0 ;\n"
                        "C 65 ; WX 700.5 ; N A ; B 0 0 0 0 ;\n"
                        "C -1 ; WX 900 ; N Euro ;\n"
                        "C 66 ; N B ;\n"
                        "EndCharMetrics\n"
                        "C 67 ; WX 123 ; N C ;\n"
                        "EndFontMetrics\n");
    ScopedEnv env("KEELSON_AFM_DIR", folder.path());
    auto font = BaseFont::createFont("Helvetica");
    // The fractional width 700.5 comes out as 700.
    EXPECT_EQ(font->getWidth(u'A'), 700);
    // The Euro entry has code -1 but is matched to 0x20AC by its name.
    EXPECT_EQ(font->getWidth(0x20AC), 900);
    EXPECT_TRUE(font->charExists(u'A'));
    EXPECT_FALSE(font->charExists(u'B')); // no width given
    EXPECT_FALSE(font->charExists(u'C')); // outside the character metrics
    // A character outside the metrics takes the blank's width, which is 250 in this file.
    EXPECT_EQ(font->getWidth(u'C'), 250);
}

TEST(FontMetricsTest, MissingOrEmptyMetricsAreClearErrors) {
    TempDir folder;
    {
        ScopedEnv env("KEELSON_AFM_DIR", folder.path());
        // In an empty folder the error names the metric file that was looked for. A file holding
        // only its first line is refused as well, and an empty CMap folder makes a Japanese font
        // fail.
        EXPECT_THROW_CONTAINING(BaseFont::createFont("Times-Bold"), std::runtime_error,
                                folder.file("NimbusRoman-Bold.afm"));
        fonttest::writeText(folder.file("NimbusRoman-Bold.afm"), "StartFontMetrics 3.0\n");
        EXPECT_THROW(BaseFont::createFont("Times-Bold"), std::runtime_error);
    }
    {
        ScopedEnv env("KEELSON_CMAP_DIR", folder.path());
        EXPECT_THROW(BaseFont::createFont("HeiseiKakuGo-W5"), std::runtime_error);
    }
}

TEST(FontMetricsTest, JapaneseCoverageComesFromTheCMap) {
    TempDir folder;
    std::filesystem::create_directories(folder / "Adobe-Japan1");
    // Coverage follows the CMap. The ranges give A to C and FF71 to FF72, and the single entry
    // gives 3042. The last range has a start that is not hexadecimal and adds nothing, so P is
    // absent. 65E5 is not listed, so it is absent too.
    fonttest::writeText(folder.file("Adobe-Japan1/UniJIS-UCS2-H"),
                        "%!PS-Adobe-3.0 Resource-CMap\n"
                        "/CIDSystemInfo 3 dict dup begin\n"
                        "  /Supplement 3 def\n"
                        "end def\n"
                        "2 begincidrange\n"
                        "<0041> <0043> 34\n"
                        "<ff71> <ff72> 330\n"
                        "endcidrange\n"
                        "1 begincidchar\n"
                        "<3042> 843\n"
                        "endcidchar\n"
                        "1 begincidrange\n"
                        "<zzzz> <0050> 1\n"
                        "endcidrange\n");
    ScopedEnv env("KEELSON_CMAP_DIR", folder.path());
    auto font = BaseFont::createFont("KozMinPro-Regular");
    EXPECT_TRUE(font->charExists(u'A'));
    EXPECT_TRUE(font->charExists(u'C'));
    EXPECT_FALSE(font->charExists(u'D'));
    EXPECT_FALSE(font->charExists(u'P'));
    EXPECT_TRUE(font->charExists(0x3042));
    EXPECT_TRUE(font->charExists(0xFF72));
    EXPECT_FALSE(font->charExists(0x65E5));
}

} // namespace
