/*
 * Checks the Shift-JIS encoder in three ways: against fixed byte expectations, against every
 * character that Python's cp932 codec can write, and through a text writer that must replace and
 * report characters the code page lacks. The encoder takes ICU strings, and its output is compared
 * as uppercase hex. Whenever only writable characters were given, its unmappable() list must stay
 * empty.
 */
#include "TempDir.h"
#include "child_process.h"
#include "document_writer.h"
#include "text_encoder.h"

#include <gtest/gtest.h>

#include <unicode/unistr.h>

#include <sstream>

using namespace Converter;

namespace {

// Turns each byte into two uppercase hex digits so results compare directly with Python's
// b.hex().upper(); digits has room for two digits and the terminator.
std::string hex(const std::string& bytes) {
    std::string out;
    char digits[4];
    for (unsigned char b : bytes) {
        std::snprintf(digits, sizeof digits, "%02X", b);
        out += digits;
    }
    return out;
}

// Some pairs of distinct characters must give the same bytes, so the encoder folds each pair onto
// one code rather than treating either as unmappable.
TEST(TextEncodingTest, ShiftJisIsWindowsCodePage932) {
    struct Case {
        const char16_t* text;
        const char* bytes;
    };
    const std::vector<Case> cases = {
        {u"①", "8740"},           {u"㈱", "878A"},
        {u"髙", "FBFC"},                           // IBM extension
        {u"〜", "8160"},          {u"～", "8160"}, // wave dash and full-width tilde
        {u"−", "817C"},           {u"－", "817C"},
        {u"‖", "8161"},           {u"∥", "8161"},
        {u"¢£¬", "8191819281CA"}, {u"—", "815C"},
        {u"―", "815C"},           {u"\u007F\u001A\u001C", "7F1A1C"}, // controls as they are
        {u"ｱｲｳ", "B1B2B3"},       {u"A日", "4193FA"},
    };
    TextEncoder encoder(TextEncoding::ShiftJis);
    for (const Case& c : cases) {
        std::string expected = c.bytes;
        // Spaces are removed from each expected hex string, so expectations may be written in
        // spaced groups.
        expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
        std::string name;
        // Labels any failure in this iteration with the character, converted to UTF-8.
        SCOPED_TRACE(icu::UnicodeString(c.text).toUTF8String(name));
        EXPECT_EQ(hex(encoder.encode(icu::UnicodeString(c.text))), expected);
    }
    // Every case is writable, so the encoder must have recorded nothing.
    EXPECT_TRUE(encoder.unmappable().empty());
}

// Every character Python's cp932 codec can write is written with the same bytes, except where
// Windows picks the IBM extension code (FA40-FC4B) for a kanji that also has an NEC-selected
// code (ED40-EEFC): Python picks the NEC code, Windows the IBM one; both read back alike.
TEST(TextEncodingTest, AgreesWithPythonsCodePage932) {
    TestSupport::TempDir dir;
    const std::string chars = dir.file("chars.txt"), bytes = dir.file("bytes.txt");
    // The script walks code points 0x20 to 0xFFFF and skips surrogates. It writes each encodable
    // character and its hex bytes to two files, one per line, so line n of one file matches line n
    // of the other.
    const std::string script = "import sys\n"
                               "cs, bs = [], []\n"
                               "for cp in range(0x20, 0x10000):\n"
                               "    if 0xD800 <= cp < 0xE000: continue\n"
                               "    try: b = chr(cp).encode('cp932')\n"
                               "    except UnicodeEncodeError: continue\n"
                               "    cs.append(chr(cp)); bs.append(b.hex().upper())\n"
                               "open(sys.argv[1], 'w', encoding='utf-8').write('\\n'.join(cs))\n"
                               "open(sys.argv[2], 'w').write('\\n'.join(bs))\n";
    // With -c, the two paths become sys.argv[1] and sys.argv[2] in the script.
    const TestFixtures::ExitStatus status =
        TestFixtures::runProgram({"python3", "-c", script, chars, bytes});
    // A missing python3 fails the test; it is not skipped.
    ASSERT_TRUE(status.exited && status.code == 0) << "python3 is needed for this test";

    std::istringstream charLines(TestSupport::readFile(chars));
    std::istringstream byteLines(TestSupport::readFile(bytes));
    TextEncoder encoder(TextEncoding::ShiftJis);
    std::string character, expected;
    int compared = 0, ibmForNec = 0;
    // Reads both files in step; the loop stops at the end of the shorter one.
    while (std::getline(charLines, character) && std::getline(byteLines, expected)) {
        const std::string actual = hex(encoder.encode(icu::UnicodeString::fromUTF8(character)));
        ++compared;
        if (actual == expected) {
            continue;
        }
        // Both values are four uppercase hex digits, so string comparison acts as a range check;
        // e.g. EEFC is inside the range and EF40 is not.
        const bool necByPython = expected.size() == 4 && expected >= "ED40" && expected <= "EEFC";
        const bool ibmByUs = actual.size() == 4 && actual >= "FA40" && actual <= "FC4B";
        if (necByPython && ibmByUs) {
            ++ibmForNec;
            continue;
        }
        ADD_FAILURE() << character << ": Python " << expected << ", written " << actual;
    }
    // The first bound catches a script that produced too few characters; the second caps how many
    // kanji may differ only by the IBM-for-NEC choice.
    EXPECT_GT(compared, 9000);
    EXPECT_LT(ibmForNec, 400);
    EXPECT_TRUE(encoder.unmappable().empty());
}

TEST(TextEncodingTest, UnmappableCharactersAreReplacedAndReportedOnce) {
    std::vector<std::string> reported;
    ConverterOptions options;
    options.encoding = TextEncoding::ShiftJis;
    const auto writer =
        makeTextWriter(options, [&](const std::string& line) { reported.push_back(line); });

    Layout::PageLayout page;
    Layout::TextLine line;
    // The Korean syllables and the emoji are outside code page 932, while the kanji are inside it.
    // The emoji is two UTF-16 units but becomes one '?'.
    line.runs.push_back(Layout::TextRun{u"한글 and 😀 日本", {}, 0});
    Layout::TextBlock block;
    block.paragraphs.push_back(Layout::Paragraph{{line}, {}, Layout::Alignment::Left, 0, 0});
    page.blocks.push_back(block);
    page.readingOrder.push_back(Layout::FlowItem{Layout::FlowItem::Kind::Block, 0});
    EXPECT_EQ(writer->page(page), "?? and ? \x93\xFA\x96\x7B\r\n");
    // Reports arrive in text order: U+D55C, U+AE00, then U+1F600.
    ASSERT_EQ(reported.size(), 3U);
    EXPECT_NE(reported[1].find("U+AE00"), std::string::npos) << reported[1];
    EXPECT_EQ(reported[0], "page 1: U+D55C \"한\" cannot be written in Shift-JIS (code page 932); "
                           "written as \"?\"");
    EXPECT_NE(reported[2].find("U+1F600"), std::string::npos) << reported[2];

    // With index 1 the page opens with a line break. Characters already reported are not reported
    // again.
    page.index = 1;
    EXPECT_EQ(writer->page(page), "\r\n?? and ? \x93\xFA\x96\x7B\r\n");
    EXPECT_EQ(reported.size(), 3U) << "each character is listed once";

    // A UTF-8 writer built from the same options can write every character, so its callback
    // receives nothing.
    options.encoding = TextEncoding::Utf8;
    std::vector<std::string> none;
    const auto utf8 = makeTextWriter(options, [&](const std::string& l) { none.push_back(l); });
    page.index = 0;
    EXPECT_EQ(utf8->page(page), "한글 and 😀 日本\r\n");
    EXPECT_TRUE(none.empty());
}

} // namespace
