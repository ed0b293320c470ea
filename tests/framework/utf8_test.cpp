// Edit limits on UTF-8 text.

#include "framework/Utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using fw::TextLimit;

struct LimitCase {
    const char* text;
    int limit;
    TextLimit unit;
    const char* expected;
};

// Each truncated result must itself stay within the limit. "パスワード" has 3 bytes per character, so 9
// bytes keeps three characters and 7 bytes keeps two. In "aé日本" the bytes are 1 + 2 + 3, so a
// 4-byte limit stops after 3. A limit of 0 means no limit, and empty input stays empty.
TEST(Utf8Limit, CutsOnlyAtCharacterBoundaries) {
    const std::vector<LimitCase> cases = {
        {"abcdef", 4, TextLimit::Characters, "abcd"},
        {"abcdef", 4, TextLimit::Bytes, "abcd"},
        {"パスワード", 3, TextLimit::Characters, "パスワ"},
        {"パスワード", 7, TextLimit::Bytes, "パス"}, // 6 bytes; the third character needs 9
        {"パスワード", 9, TextLimit::Bytes, "パスワ"},
        {"aé日本", 4, TextLimit::Bytes, "aé"},
        {"short", 32, TextLimit::Bytes, "short"},
        {"no limit", 0, TextLimit::Characters, "no limit"},
        {"", 5, TextLimit::Characters, ""},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fw::TruncateToLimit(c.text, c.limit, c.unit), c.expected);
        // The result of truncation must pass ExceedsLimit with the same limit and unit.
        EXPECT_FALSE(fw::ExceedsLimit(c.expected, c.limit, c.unit));
    }
}

TEST(Utf8Limit, ExceedsCountsInTheGivenUnit) {
    // Four characters but 12 bytes, so a limit of 4 is met in characters and exceeded in bytes.
    EXPECT_EQ(fw::Utf8CharacterCount("変換完了"), 4u);
    EXPECT_FALSE(fw::ExceedsLimit("変換完了", 4, TextLimit::Characters));
    EXPECT_TRUE(fw::ExceedsLimit("変換完了", 4, TextLimit::Bytes));
    // The limit is inclusive: 32 bytes fit and 33 exceed.
    EXPECT_TRUE(fw::ExceedsLimit(std::string(33, 'x'), 32, TextLimit::Bytes));
    EXPECT_FALSE(fw::ExceedsLimit(std::string(32, 'x'), 32, TextLimit::Bytes));
}

} // namespace
