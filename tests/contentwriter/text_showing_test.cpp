/*
 * Tests how PDFContents turns Unicode text into content-stream bytes. Standard fonts give escaped
 * literal strings, the Japanese font gives hexadecimal UTF-16 broken into lines, and mixed text is
 * split into runs that each select their own font. Text without a usable font throws and writes
 * nothing. Latin1TestFont lets a test fix the bytes, the encoding and the noEdit flag a font
 * produces, so that escaping and hexadecimal output can be seen directly. Aligned placement and
 * getEffectiveStringWidth are traced with worked numbers.
 */
#include "ink_text_fixture.h"

#include "ExpectThrowMsg.h"
#include "keelson/BaseFont.h"
#include "keelson/PDFDictionary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using inktext::PageFixture;
using inktext::utf16;
using Keelson::Font;
using Keelson::FontDetails;
using Keelson::PDFContents;

namespace {

// The message expected from showText and showTextAligned when no font with details is current, and
// again after reset.
constexpr const char* NO_FONT = "Font and size must be set before writing any text";

// A font that shows every code unit below 0x100 as that byte, so that the escapes of control
// characters can be seen; the standard fonts turn control characters into blanks first.
class Latin1TestFont : public Keelson::BaseFont {
public:
    // noEdit is put on every string the font produces; the default PDFDoc encoding gives literal
    // strings in these tests and Raw gives hexadecimal ones.
    explicit Latin1TestFont(
        bool noEdit, Keelson::PDFString::Encoding encoding = Keelson::PDFString::Encoding::PDFDoc)
        : noEdit_(noEdit), encoding_(encoding) {}
    int getFontType() const override { return FONT_TYPE_T1; }
    const std::string& getPostscriptFontName() const override { return name_; }
    // Anything at or above 0x100 counts as missing, so showText replaces it with a blank before
    // convertToBytes is called.
    bool charExists(unsigned short c) const override { return c < 0x100; }
    // Every character has the same width of 500.
    int getWidth(unsigned short /*c*/) const override { return 500; }
    // Each UTF-16 unit is cut to its low byte, for example U+00FF becomes 0xFF and U+0141 would
    // become 0x41.
    Keelson::PDFString convertToBytes(const icu::UnicodeString& text) const override {
        std::string bytes;
        for (int32_t i = 0; i < text.length(); ++i)
            bytes.push_back(static_cast<char>(text.charAt(i)));
        Keelson::PDFString string(bytes, encoding_);
        string.putNoEdit(noEdit_);
        return string;
    }
    Keelson::PDFObject* createFontObject(Keelson::PDFDocument& /*document*/) const override {
        auto* font = new Keelson::PDFDictionary();
        font->setName("/Type", "/Font");
        font->setName("/Subtype", "/Type1");
        font->setName("/BaseFont", "/Helvetica");
        return font;
    }

private:
    bool noEdit_;
    Keelson::PDFString::Encoding encoding_;
    std::string name_ = "Latin1Test";
};

// One case: a trace name, the input text and the exact bytes expected.
struct ShowCase {
    const char* name;
    icu::UnicodeString text;
    std::string bytes;
};

// setFont itself writes nothing, so the Tf line in the expected bytes comes from the first
// showText.
std::string shown(PageFixture& page, Font& font, const icu::UnicodeString& text) {
    return page.bytesOf([&](PDFContents& c) {
        c.setFont(&font);
        c.showText(text);
    });
}

// é goes out as the single byte E9 and the euro as 0x80. NUL, U+0001, line feed and U+007F each
// become a blank, which gives "a b   ". Empty text writes not even the Tf line.
TEST(TextShowingTest, StandardFontWritesEscapedLiteralStrings) {
    const std::vector<ShowCase> cases = {
        {"plain", utf16("Hi"), " /F1  12  Tf\n(Hi) Tj\n"},
        {"escapes", utf16("a(b)\\c"), " /F1  12  Tf\n(a\\(b\\)\\\\c) Tj\n"},
        {"latin-1 byte unchanged", utf16("caf\xC3\xA9"), " /F1  12  Tf\n(caf\xE9) Tj\n"},
        {"winansi euro",
         utf16("\xE2\x82\xAC"
               "5"),
         " /F1  12  Tf\n(\x80"
         "5) Tj\n"},
        {"missing character is a blank",
         utf16("a\xE6\x97\xA5"
               "b"),
         " /F1  12  Tf\n(a b) Tj\n"},
        {"control characters are blanks", icu::UnicodeString(u"a\u0000b\u0001\n\u007F", 6),
         " /F1  12  Tf\n(a b   ) Tj\n"},
        {"unpaired surrogates are blanks",
         icu::UnicodeString(u"a\xD800"
                            "b\xDC00",
                            4),
         " /F1  12  Tf\n(a b ) Tj\n"},
        {"empty text writes nothing", icu::UnicodeString(), ""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A fresh fixture for each case makes the font resource /F1 every time.
        PageFixture page;
        Font font({page.font("Helvetica")}, 12);
        EXPECT_EQ(shown(page, font, testCase.text), testCase.bytes);
    }
}

TEST(TextShowingTest, LiteralEscapeTable) {
    PageFixture page;
    Font font(
        {std::make_shared<FontDetails>(&page.document, std::make_shared<Latin1TestFont>(false))},
        10);
    // The length is given because the text holds U+0000, which would otherwise end the literal.
    icu::UnicodeString text(u"\b\t\n\f\r()\\\u0000\u0007\u00FF", 11);
    // Eight characters become two-byte escapes, while NUL, 0x07 and 0xFF go out raw: 13 bytes for
    // the Tf line, plus 1, 16, 3 and 5 make 38. The explicit length keeps the embedded NUL.
    EXPECT_EQ(shown(page, font, text),
              std::string(" /F1  10  Tf\n(\\b\\t\\n\\f\\r\\(\\)\\\\\0\x07\xFF) Tj\n", 38));
}

TEST(TextShowingTest, MissingCharactersAreBlankedBeforeConversion) {
    // The test font would turn U+0141 into the byte 0x41 ("A") if it were asked to convert it.
    PageFixture page;
    Font font(
        {std::make_shared<FontDetails>(&page.document, std::make_shared<Latin1TestFont>(false))},
        10);
    // U+0141 and U+4E00 both lie above 0xFF, so charExists is false and each becomes a blank.
    EXPECT_EQ(shown(page, font, icu::UnicodeString(u"a\u0141b\u4E00")),
              " /F1  10  Tf\n(a b ) Tj\n");
}

TEST(TextShowingTest, NoEditStringsAreWrittenUnchanged) {
    PageFixture page;
    Font font(
        {std::make_shared<FontDetails>(&page.document, std::make_shared<Latin1TestFont>(true))},
        10);
    // With noEdit set, the parenthesis and backslash are written without escapes.
    EXPECT_EQ(shown(page, font, utf16("a(\\")), " /F1  10  Tf\n(a(\\) Tj\n");
}

TEST(TextShowingTest, HexadecimalBytesOfOtherEncodingsAreAllWritten) {
    // Only a Unicode string has a byte-order mark to leave out.
    PageFixture page;
    Font font({std::make_shared<FontDetails>(
                  &page.document,
                  std::make_shared<Latin1TestFont>(false, Keelson::PDFString::Encoding::Raw))},
              10);
    // U+00FE and U+00FF are cut to the bytes FE and FF, which are written as data together with 41
    // and 42.
    EXPECT_EQ(shown(page, font,
                    utf16("\xC3\xBE\xC3\xBF"
                          "AB")),
              " /F1  10  Tf\n<FEFF4142> Tj\n");
    // Without a mark the first line holds bytes 0 to 79; the line feed still stands before
    // byte 80.
    icu::UnicodeString hundred;
    for (int i = 0; i < 100; ++i)
        hundred.append(static_cast<UChar>(u'A'));
    // 100 bytes give 200 digits: 160 before the line feed and 40 after it.
    std::string firstLine, secondLine;
    for (int i = 0; i < 80; ++i)
        firstLine += "41";
    for (int i = 0; i < 20; ++i)
        secondLine += "41";
    EXPECT_EQ(page.bytesOf([&](PDFContents& c) { c.showText(hundred); }),
              " /F1  10  Tf\n<" + firstLine + "\n" + secondLine + "> Tj\n");
}

// Each UTF-16 unit becomes four hex digits and no byte-order mark is written. The emoji's
// surrogate pair, like the control character, turns into blanks, one per unit, so three units give
// three 0020.
TEST(TextShowingTest, JapaneseFontWritesHexadecimalUtf16) {
    const std::vector<ShowCase> cases = {
        {"ascii", utf16("AB"), " /F1  10  Tf\n<00410042> Tj\n"},
        {"kanji", utf16("\xE6\x97\xA5\xE6\x9C\xAC"), " /F1  10  Tf\n<65E5672C> Tj\n"},
        {"half-width katakana", utf16("\xEF\xBD\xB1"), " /F1  10  Tf\n<FF71> Tj\n"},
        {"control and surrogate are blanks", icu::UnicodeString(u"\u0001\xD83D\xDE00", 3),
         " /F1  10  Tf\n<002000200020> Tj\n"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        PageFixture page;
        Font font({page.font("HeiseiKakuGo-W5")}, 10);
        EXPECT_EQ(shown(page, font, testCase.text), testCase.bytes);
    }
}

TEST(TextShowingTest, LongHexadecimalStringsBreakBeforeEveryEightiethByte) {
    PageFixture page;
    Font font({page.font("HeiseiKakuGo-W5")}, 10);
    // 50 units: 2 + 100 bytes, so bytes 2 to 79 (78 bytes), a line feed, bytes 80 to 101.
    icu::UnicodeString text;
    for (int i = 0; i < 50; ++i)
        text.append(static_cast<UChar>(0x3042));
    std::string expected = " /F1  10  Tf\n<";
    // The 39 units of the first line are bytes 2 to 79, and the 11 units after the line feed are
    // bytes 80 to 101.
    for (int i = 0; i < 39; ++i)
        expected += "3042";
    expected += "\n";
    for (int i = 0; i < 11; ++i)
        expected += "3042";
    expected += "> Tj\n";
    EXPECT_EQ(shown(page, font, text), expected);

    // 200 units: line feeds before bytes 80, 160, 240, 320 and 400.
    PageFixture longer;
    Font longFont({longer.font("HeiseiKakuGo-W5")}, 10);
    icu::UnicodeString longText;
    // 200 units give 402 bytes counting the two-byte mark. The first line holds bytes 2 to 79 as
    // 156 digits, then come four lines of 80 bytes, and the last line holds bytes 400 and 401 as 4
    // digits.
    for (int i = 0; i < 200; ++i)
        longText.append(static_cast<UChar>(0x3042));
    std::string out = shown(longer, longFont, longText);
    std::size_t open = out.find('<');
    std::size_t close = out.find('>');
    ASSERT_NE(open, std::string::npos);
    // Only the digits between the angle brackets are split at line feeds, to measure each line.
    std::string digits = out.substr(open + 1, close - open - 1);
    std::vector<std::size_t> lineLengths;
    std::size_t start = 0;
    for (std::size_t lf = digits.find('\n'); lf != std::string::npos;
         start = lf + 1, lf = digits.find('\n', start))
        lineLengths.push_back(lf - start);
    lineLengths.push_back(digits.size() - start);
    EXPECT_EQ(lineLengths, (std::vector<std::size_t>{156, 160, 160, 160, 160, 4}));
}

TEST(TextShowingTest, MixedTextGoesOutInRunsWithTheirOwnFonts) {
    PageFixture page;
    Font font({page.font("Helvetica"), page.font("HeiseiKakuGo-W5")}, 10);
    // Helvetica comes first, so it shows what it can; the kanji fall through to the second
    // details. Each run selects its font again, and resource names follow the order of first use.
    EXPECT_EQ(shown(page, font, utf16("Hello\xE6\x97\xA5\xE6\x9C\xAC!")),
              " /F1  10  Tf\n(Hello) Tj\n"
              " /F2  10  Tf\n<65E5672C> Tj\n"
              " /F1  10  Tf\n(!) Tj\n");
}

TEST(TextShowingTest, ShowTextWithoutFontThrowsAndWritesNothing) {
    PageFixture page;
    EXPECT_THROW_MSG(page.contents.showText(utf16("x")), std::runtime_error, NO_FONT);
    // Font details alone are not enough: showText needs the Font that splits the text.
    auto helvetica = page.font("Helvetica");
    // Only the font details are set here, not a Font, so showText still has nothing to split the
    // text with.
    page.contents.setFontAndSize(helvetica.get(), 10);
    std::string before = page.all();
    EXPECT_THROW(page.contents.showText(utf16("x")), std::runtime_error);
    EXPECT_EQ(page.all(), before);
}

TEST(TextShowingTest, ShowTextWithAFontOfNoDetailsThrowsAndWritesNothing) {
    // Such a font has nothing to show the text with; the text must not vanish silently.
    PageFixture page;
    Font empty(12);
    page.contents.setFont(&empty);
    EXPECT_THROW_MSG(page.contents.showText(utf16("Hello")), std::runtime_error, NO_FONT);
    // Only the " q" line the fixture's content already held is present.
    EXPECT_EQ(page.all(), " q\n");
    // Empty text shows nothing and needs no font.
    EXPECT_NO_THROW(page.contents.showText(icu::UnicodeString()));
    // Details added to the font after it was made current are used.
    empty.addFontDetails(page.font("Helvetica"));
    EXPECT_EQ(page.bytesOf([](PDFContents& c) { c.showText(utf16("Hi")); }),
              " /F1  12  Tf\n(Hi) Tj\n");
}

TEST(TextShowingTest, AlignedAndRotatedTextPlacement) {
    struct Case {
        const char* name;
        int alignment;
        float rotation;
        std::string bytes;
    };
    // Each half-width character is 500/1000 × 20 = 10 points wide.
    const std::string text = " /F1  20  Tf\n<00410042> Tj\n";
    // "AB" in the Japanese font at 20 points is 20 points wide.
    const std::vector<Case> cases = {
        {"left", 0, 0, " 1  0  0  1  100  50  Tm\n" + text},
        {"centre", 1, 0, " 1  0  0  1  90  50  Tm\n" + text},
        {"right", 2, 0, " 1  0  0  1  80  50  Tm\n" + text},
        {"other alignment is left", 7, 0, " 1  0  0  1  100  50  Tm\n" + text},
        {"rotated 90", 0, 90,
         " 0.00005  1  -1  0.00005  100  50  Tm\n" + text + " 1  0  0  1  0  0  Tm\n"},
        {"rotated 90 centred", 1, 90,
         " 0.00005  1  -1  0.00005  99.99953  40  Tm\n" + text + " 1  0  0  1  0  0  Tm\n"},
        {"rotated 30 right", 2, 30,
         " 0.86603  0.49999  -0.49999  0.86603  82.67934  40.00027  Tm\n" + text +
             " 1  0  0  1  0  0  Tm\n"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        PageFixture page;
        Font font({page.font("HeiseiKakuGo-W5")}, 20);
        page.contents.setFont(&font);
        EXPECT_EQ(page.bytesOf([&](PDFContents& c) {
            c.showTextAligned(testCase.alignment, utf16("AB"), 100, 50, testCase.rotation);
        }),
                  testCase.bytes);
    }
}

TEST(TextShowingTest, AlignedTextWithoutFontThrowsAndWritesNothing) {
    PageFixture page;
    EXPECT_THROW_MSG(page.contents.showTextAligned(1, utf16("x"), 10, 10, 45), std::runtime_error,
                     NO_FONT);
    // Nothing follows the fixture's opening " q".
    EXPECT_EQ(page.all(), " q\n");
}

TEST(TextShowingTest, EffectiveStringWidth) {
    struct Case {
        const char* name;
        const char* font;
        const char* text;
        float characterSpacing, wordSpacing, scaling;
        float width;
    };
    // Helvetica at 10 points: "a" 5.56, blank 2.78; the Japanese font: half-width 5, full 10.
    const std::vector<Case> cases = {
        {"plain", "Helvetica", "a b ", 0, 0, 100, 16.68f},
        {"word spacing skips a final blank", "Helvetica", "a b ", 0, 2, 100, 18.68f},
        {"character spacing between units", "Helvetica", "a b ", 1, 0, 100, 19.68f},
        {"scaling", "Helvetica", "a b ", 0, 0, 50, 8.34f},
        {"all three", "Helvetica", "a b ", 1, 2, 50, 10.84f},
        {"one unit has no character spacing", "Helvetica", "a", 3, 0, 100, 5.56f},
        {"empty", "Helvetica", "", 3, 3, 100, 0},
        {"missing character measured as a blank", "Helvetica", "\xE6\x97\xA5", 0, 0, 100, 2.78f},
        {"japanese font ignores word spacing", "HeiseiKakuGo-W5", "a b", 0, 2, 100, 15},
        {"japanese full and half width", "HeiseiKakuGo-W5", "\xE6\x97\xA5\xEF\xBD\xB1", 0, 0, 100,
         15},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        PageFixture page;
        Font font({page.font(testCase.font)}, 10);
        PDFContents& c = page.contents;
        c.setFont(&font);
        c.setCharacterSpacing(testCase.characterSpacing);
        c.setWordSpacing(testCase.wordSpacing);
        c.setHorizontalScaling(testCase.scaling);
        EXPECT_NEAR(c.getEffectiveStringWidth(utf16(testCase.text)), testCase.width, 1e-4);
    }
}

TEST(TextShowingTest, WidthWithoutFontThrows) {
    PageFixture page;
    EXPECT_THROW(page.contents.getEffectiveStringWidth(utf16("x")), std::runtime_error);
}

TEST(TextShowingTest, VeryLongTextStaysOneWellFormedString) {
    PageFixture page;
    Font font({page.font("Helvetica")}, 10);
    icu::UnicodeString text;
    // Indexes 0, 3, 6 up to 99999 are "(", which makes 33334 parentheses.
    for (int i = 0; i < 100000; ++i)
        text.append(static_cast<UChar>(i % 3 == 0 ? u'(' : u'x'));
    std::string out = shown(page, font, text);
    // Each parenthesis gains one escape byte, and the closing ") Tj\n" adds 5.
    EXPECT_EQ(out.size(), std::string(" /F1  10  Tf\n(").size() + 100000 + 33334 + 5);
    EXPECT_EQ(out.substr(out.size() - 5), ") Tj\n");
    // The Tf line ends at index 12, so the first line feed after it must be the final one: the
    // literal string is never broken.
    EXPECT_EQ(out.find('\n', 13), out.size() - 1);
}

} // namespace
