/*
 * Checks the sheet names the converter makes for Excel: forbidden characters replaced, surrounding
 * apostrophes dropped, empty names filled, clashes with taken names resolved case-insensitively by
 * a numbered suffix, and the 31-unit limit kept without splitting a surrogate pair.
 */
#include "sheet_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Converter::Xls::validSheetName;

namespace {

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    return text.toUTF8String(out);
}

icu::UnicodeString u(const char* text) {
    return icu::UnicodeString::fromUTF8(text);
}

TEST(SheetNamesTest, NamesExcelAccepts) {
    struct Case {
        const char* wanted;
        std::vector<const char*> taken;
        const char* expected;
    };
    // The two names of exactly 31 UTF-16 units show the suffix making room for itself: " (2)"
    // takes 4 units, so the base is cut to 27 before it is added. "History" gets a suffix even
    // with nothing taken.
    const Case cases[] = {
        {"Page 1", {}, "Page 1"},
        {"見積書", {}, "見積書"},
        {"a[b]c:d*e?f/g\\h", {}, "a_b_c_d_e_f_g_h"},
        {"tab\there", {}, "tab_here"},
        {"'quoted'", {}, "quoted"},
        {"", {}, "Sheet"},
        {"''", {}, "Sheet"},
        {"History", {}, "History (2)"},
        {"Page 1", {"Page 1"}, "Page 1 (2)"},
        {"page 1", {"PAGE 1", "Page 1 (2)"}, "page 1 (3)"},
        {"abcdefghijklmnopqrstuvwxyz0123456789", {}, "abcdefghijklmnopqrstuvwxyz01234"},
        {"abcdefghijklmnopqrstuvwxyz01234",
         {"abcdefghijklmnopqrstuvwxyz01234"},
         "abcdefghijklmnopqrstuvwxyz0 (2)"},
        {"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも",
         {},
         "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほま"},
    };
    for (const Case& c : cases) {
        // Labels any failure with the wanted name, since every case runs in the one test.
        SCOPED_TRACE(c.wanted);
        std::vector<icu::UnicodeString> taken;
        for (const char* name : c.taken) {
            taken.push_back(u(name));
        }
        EXPECT_EQ(utf8(validSheetName(u(c.wanted), taken)), c.expected);
    }
}

TEST(SheetNamesTest, CutNeverSplitsASurrogatePair) {
    // 30 letters, then a character outside the basic plane: it would end at unit 32
    icu::UnicodeString wanted = u("abcdefghijklmnopqrstuvwxyz0123");
    wanted.append(static_cast<UChar32>(0x20B9F)); // 𠮟
    const icu::UnicodeString name = validSheetName(wanted, {});
    EXPECT_EQ(utf8(name), "abcdefghijklmnopqrstuvwxyz0123");
    EXPECT_LE(name.length(), 31);
}

} // namespace
