/*
 * Checks how Font::parseText splits a Unicode string into runs, each paired with the FontDetails
 * that will draw it. A character goes to the first font in the list that has it. A character no
 * font has stays in the current run, or joins the first font when it starts the text. runsOf turns
 * each run into UTF-8 so expectRuns can compare font pointers and text position by position. The
 * fixture creates a standard font and a CID font in one shared document.
 */
#include "keelson/Font.h"
#include "keelson/FontDetails.h"
#include "keelson/PDFDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Keelson::Font;
using Keelson::FontDetails;

namespace {

struct ExpectedRun {
    // Compared by pointer identity against the fixture's fonts.
    const FontDetails* details;
    std::string utf8;
};

std::vector<ExpectedRun> runsOf(const Font& font, const icu::UnicodeString& text) {
    std::vector<ExpectedRun> runs;
    // parseText yields pairs of a FontDetails pointer and a UnicodeString run, in text order.
    for (const auto& [details, run] : font.parseText(text)) {
        std::string utf8;
        run.toUTF8String(utf8);
        runs.push_back({details, utf8});
    }
    return runs;
}

void expectRuns(const std::vector<ExpectedRun>& actual, const std::vector<ExpectedRun>& expected) {
    // The sizes are asserted first so the indexed loop below stays in range.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].details, expected[i].details);
        EXPECT_EQ(actual[i].utf8, expected[i].utf8);
    }
}

class FontParseTextTest : public ::testing::Test {
protected:
    Keelson::PDFDocument document;
    std::shared_ptr<FontDetails> latin = FontDetails::create(&document, "Helvetica");
    std::shared_ptr<FontDetails> japanese = FontDetails::create(&document, "HeiseiKakuGo-W5");
};

TEST_F(FontParseTextTest, EachCharacterGoesToTheFirstFontThatHasIt) {
    Font mixed({latin, japanese}, 12);
    // These are the same two fonts in reverse order; the order decides which font claims a
    // character both have.
    Font japaneseFirst({japanese, latin}, 12);
    const FontDetails* L = latin.get();
    const FontDetails* J = japanese.get();
    struct Case {
        const char* name;
        const Font* font;
        icu::UnicodeString text;
        std::vector<ExpectedRun> runs;
    };
    // Each case gives a font order, a text and the runs expected. Adjacent characters taken by the
    // same font merge into one run.
    const std::vector<Case> cases = {
        {"latin only", &mixed, icu::UnicodeString::fromUTF8("Hello"), {{L, "Hello"}}},
        {"mixed",
         &mixed,
         icu::UnicodeString::fromUTF8("ab\xE6\x97\xA5\xE6\x9C\xAC"
                                      "cd"),
         {{L, "ab"}, {J, "\xE6\x97\xA5\xE6\x9C\xAC"}, {L, "cd"}}},
        {"japanese first takes ascii too",
         &japaneseFirst,
         icu::UnicodeString::fromUTF8("ab\xE6\x97\xA5\xC3\xA9"),
         {{J, "ab\xE6\x97\xA5\xC3\xA9"}}},
        {"florin only in the latin font",
         &japaneseFirst,
         icu::UnicodeString::fromUTF8("a\xC6\x92"
                                      "b"),
         {{J, "a"}, {L, "\xC6\x92"}, {J, "b"}}},
        {"missing character stays in the current run",
         &mixed,
         icu::UnicodeString(u"\u65E5\u0001x", 3),
         {{J, "\xE6\x97\xA5\x01"}, {L, "x"}}},
        {"missing character at the start joins the first font",
         &mixed,
         icu::UnicodeString(u"\u0001\u65E5", 2),
         {{L, "\x01"}, {J, "\xE6\x97\xA5"}}},
        {"empty text", &mixed, icu::UnicodeString(), {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        expectRuns(runsOf(*testCase.font, testCase.text), testCase.runs);
    }
}

TEST_F(FontParseTextTest, SurrogatePairNoFontHasStaysInOneRun) {
    Font mixed({latin, japanese}, 12);
    // The string holds four UTF-16 units: 'a', a surrogate pair and 'b'. The pair counts as one
    // character that neither font has. It is not split between its halves, and it stays in latin's
    // run along with 'a' and 'b'.
    auto runs = mixed.parseText(icu::UnicodeString(u"a\U0001F600b", 4));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].first, latin.get());
    EXPECT_EQ(runs[0].second.length(), 4);
}

TEST_F(FontParseTextTest, FontWithoutDetailsGivesNoRuns) {
    Font empty(10);
    // A Font with no details reports no font and produces no runs, even for plain ASCII.
    EXPECT_EQ(empty.getFontDetail(), nullptr);
    EXPECT_TRUE(empty.parseText(icu::UnicodeString::fromUTF8("abc")).empty());
    // A null entry in the list is skipped, so latin is first. Latin then also takes characters it
    // lacks.
    Font withNull({nullptr, latin}, 10);
    EXPECT_EQ(withNull.getFontDetail(), latin.get());
    expectRuns(runsOf(withNull, icu::UnicodeString::fromUTF8("\xE6\x97\xA5")),
               {{latin.get(), "\xE6\x97\xA5"}});
}

TEST_F(FontParseTextTest, SizeAndDetails) {
    Font font(9);
    EXPECT_EQ(font.getSize(), 9);
    font.setSize(11.5f);
    EXPECT_EQ(font.getSize(), 11.5f);
    font.addFontDetails(japanese);
    // addFontDetails ignores null and keeps insertion order, so the first font added is
    // getFontDetail and only two are stored.
    font.addFontDetails(nullptr);
    font.addFontDetails(latin);
    EXPECT_EQ(font.getFontDetail(), japanese.get());
    EXPECT_EQ(font.getFontDetails().size(), 2u);
}

} // namespace
