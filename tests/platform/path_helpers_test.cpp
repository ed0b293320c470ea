#include <platform/path_helpers.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    const char* input;
    const char* appended;
    const char* stripped;
};

TEST(PathHelpersTest, ShiftJisRuleOnBackslash) {
    const std::vector<Case> cases = {
        {"", "", ""},
        {"C:", "C:", "C:"},
        {"C:\\", "C:\\", "C:"},
        {"abc", "abc\\", "abc"},
        {"C:\\Apps\\Conv", "C:\\Apps\\Conv\\", "C:\\Apps\\Conv"},
        {"C:\\Apps\\Conv\\", "C:\\Apps\\Conv\\", "C:\\Apps\\Conv"},
        // 表 is 0x95 0x5C: its trail byte is not a backslash.
        {"C:\\\x95\x5C", "C:\\\x95\x5C\\", "C:\\\x95\x5C"},
        {"C:\\\x95\x5C\\", "C:\\\x95\x5C\\", "C:\\\x95\x5C"},
        // A lead byte cut off at the end still counts as a double-byte character.
        {"C:\\ab\x95", "C:\\ab\x95\\", "C:\\ab\x95"},
        // Half-width katakana are single-byte characters.
        {"C:\\\xB1", "C:\\\xB1\\", "C:\\\xB1"},
        {"\\\\server\\share", "\\\\server\\share\\", "\\\\server\\share"},
        // Only one separator goes.
        {"C:\\a\\\\", "C:\\a\\\\", "C:\\a\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::string appended = c.input;
        Platform::AppendBackslashShiftJis(appended);
        EXPECT_EQ(appended, c.appended);
        std::string stripped = c.input;
        Platform::StripBackslashShiftJis(stripped);
        EXPECT_EQ(stripped, c.stripped);
    }
}

TEST(PathHelpersTest, Utf8RuleOnSlash) {
    const std::vector<Case> cases = {
        {"", "", ""},
        {"/", "/", "/"},
        {"a", "a/", "a"},
        {"C:", "C:/", "C:"},
        {"/opt/conv", "/opt/conv/", "/opt/conv"},
        {"/opt/conv/", "/opt/conv/", "/opt/conv"},
        {"/home/u/\xE8\xA1\xA8", "/home/u/\xE8\xA1\xA8/", "/home/u/\xE8\xA1\xA8"},
        {"/a//", "/a//", "/a/"},
        {"/a\\", "/a\\/", "/a\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::string appended = c.input;
        Platform::AppendBackslash(appended);
        EXPECT_EQ(appended, c.appended);
        std::string stripped = c.input;
        Platform::StripBackslash(stripped);
        EXPECT_EQ(stripped, c.stripped);
    }
}

TEST(PathHelpersTest, ShiftJisLeadBytesAreTheCodePage932Ranges) {
    const std::vector<std::pair<unsigned char, bool>> cases = {
        {0x5C, false}, {0x80, false}, {0x81, true}, {0x9F, true}, {0xA0, false},
        {0xB1, false}, {0xDF, false}, {0xE0, true}, {0xFC, true}, {0xFD, false},
    };
    for (const auto& [byte, lead] : cases)
        EXPECT_EQ(Platform::IsShiftJisLeadByte(byte), lead) << int(byte);
}

} // namespace
