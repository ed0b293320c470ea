/*
 * Tests the path helpers: appending and stripping a trailing backslash under a Shift_JIS rule,
 * where a backslash byte ending a double-byte character is not a separator, and the same under a
 * slash rule for UTF-8 paths. It also tests the lead-byte predicate, splitting a path into folder,
 * base name and extension, checking a path against NAME_MAX and PATH_MAX, and comparing two paths
 * as one file. Cases run from tables with SCOPED_TRACE so a failure names its input.
 */
#include <platform/path_helpers.h>

#include "TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// One input with both expected results: after appending a separator and after stripping one.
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
        // Each helper changes the string in place; a fresh copy of the input is used for each one.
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
    // Each boundary byte of the two lead ranges is paired with the byte just outside it;
    // half-width katakana bytes fall between the ranges.
    const std::vector<std::pair<unsigned char, bool>> cases = {
        {0x5C, false}, {0x80, false}, {0x81, true}, {0x9F, true}, {0xA0, false},
        {0xB1, false}, {0xDF, false}, {0xE0, true}, {0xFC, true}, {0xFD, false},
    };
    for (const auto& [byte, lead] : cases)
        EXPECT_EQ(Platform::IsShiftJisLeadByte(byte), lead) << int(byte);
}

TEST(SplitPathTest, FolderBaseNameAndExtensionFromTheLastDot) {
    struct PathCase {
        std::string path, folder, base, extension;
    };
    // The extension starts at the last dot of the name alone: "u.d" in the folder is ignored, a
    // name that starts with a dot has an empty base, and the folder keeps its trailing slash.
    const std::vector<PathCase> cases = {
        {"/home/u/report.pdf", "/home/u/", "report", ".pdf"},
        {"/home/u/archive.tar.PDF", "/home/u/", "archive.tar", ".PDF"},
        {"/home/u.d/noext", "/home/u.d/", "noext", ""},
        {"/home/u/.hidden", "/home/u/", "", ".hidden"},
        {"relative.pdf", "", "relative", ".pdf"},
        {"/書類/報告書.pdf", "/書類/", "報告書", ".pdf"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        const Platform::PathParts parts = Platform::SplitPath(c.path);
        EXPECT_EQ(parts.folder, c.folder);
        EXPECT_EQ(parts.baseName, c.base);
        EXPECT_EQ(parts.extension, c.extension);
    }
}

TEST(PathLimitTest, PathAndComponentLimits) {
    // A single component of exactly NAME_MAX bytes, 255 on Linux, is the longest that fits.
    const std::string longest(NAME_MAX, 'n');
    struct PathCase {
        std::string path;
        bool fits;
    };
    const auto underTmp = [](const std::string& name) { return std::string("/tmp/").append(name); };
    const std::string japanese = [] {
        std::string s;
        for (int i = 0; i < 86; ++i)
            s += "名";
        return s;
    }();
    // The fourth case splits the 255-byte name behind an 86-byte folder, 85 × 3 = 255, so it fits;
    // the last two cases show that an empty path or an embedded NUL never fits.
    const std::vector<PathCase> cases = {
        {"/tmp/a.pdf", true},
        {underTmp(longest), true},
        {underTmp(longest).append("x"), false},
        {underTmp(std::string(86, 'x')).append("/").append(85 * 3, 'y'), true},
        // 86 three-byte characters are 258 bytes: too long a name, though 86 characters.
        {underTmp(japanese), false},
        {std::string("/").append(PATH_MAX - 2, 'p'), false}, // component too long anyway
        {"", false},
        {std::string("/tmp/a\0b", 8), false},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 40));
        EXPECT_EQ(Platform::PathFitsPlatform(c.path), c.fits);
    }
    // Built from 101-byte pieces until it reaches PATH_MAX, so only the total length fails, since
    // each component is 100 bytes.
    std::string deep;
    while (deep.size() < PATH_MAX)
        deep.append("/").append(100, 'd');
    EXPECT_FALSE(Platform::PathFitsPlatform(deep));
    // Cut to PATH_MAX − 200 it fits, even though the cut may end in the middle of a component.
    EXPECT_TRUE(Platform::PathFitsPlatform(deep.substr(0, PATH_MAX - 200)));
}

TEST(SameFileTest, SameTextOrSameFileThroughLinks) {
    TestSupport::TempDir dir;
    TestSupport::writeFile(dir.file("a.pdf"), "a");
    TestSupport::writeFile(dir.file("b.pdf"), "a");
    std::filesystem::create_hard_link(dir.file("a.pdf"), dir.file("hard.pdf"));
    std::filesystem::create_symlink(dir.file("a.pdf"), dir.file("soft.pdf"));
    EXPECT_TRUE(Platform::IsSameFile(dir.file("a.pdf"), dir.file("a.pdf")));
    EXPECT_TRUE(Platform::IsSameFile(dir.file("a.pdf"), dir.file("hard.pdf")));
    EXPECT_TRUE(Platform::IsSameFile(dir.file("soft.pdf"), dir.file("a.pdf")));
    // A "./" in the path still names the same file.
    EXPECT_TRUE(Platform::IsSameFile(dir.file("a.pdf"), dir.path() + "/./a.pdf"));
    // Equal content is not enough: two distinct files never count as the same.
    EXPECT_FALSE(Platform::IsSameFile(dir.file("a.pdf"), dir.file("b.pdf")));
    EXPECT_FALSE(Platform::IsSameFile(dir.file("a.pdf"), dir.file("missing.pdf")));
    // Identical text counts as the same file even when no such file exists, whereas a single
    // missing path never matches.
    EXPECT_TRUE(Platform::IsSameFile(dir.file("missing.pdf"), dir.file("missing.pdf")));
}

} // namespace
