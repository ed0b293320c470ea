/*
 * Turns a wanted name into a valid, unused sheet name. Each code point is kept or replaced by "_",
 * apostrophes are trimmed and the result is cut to kMaxSheetName units. A numbered suffix is then
 * appended until isTaken finds no clash, comparing case-folded names against each taken one and
 * the reserved "history".
 */
#include "sheet_names.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <string>

namespace Converter::Xls {
namespace {

bool forbiddenInSheetName(UChar32 c) {
    return c < 0x20 || c == 0x7F || u_iscntrl(c) || c == '[' || c == ']' || c == ':' || c == '*' ||
           c == '?' || c == '/' || c == '\\';
}

// The first units of text, at most limit, without cutting a surrogate pair.
icu::UnicodeString cut(const icu::UnicodeString& text, int limit) {
    if (text.length() <= limit) {
        return text;
    }
    int end = limit;
    // A lead surrogate in the last kept unit would lose its trail, so it goes too.
    if (U16_IS_LEAD(text.charAt(end - 1))) {
        --end;
    }
    return icu::UnicodeString(text, 0, end);
}

bool isTaken(const icu::UnicodeString& name, const std::vector<icu::UnicodeString>& taken) {
    icu::UnicodeString folded(name);
    folded.foldCase();
    if (folded == icu::UnicodeString(u"history")) {
        return true;
    }
    return std::any_of(taken.begin(), taken.end(), [&](const icu::UnicodeString& other) {
        icu::UnicodeString otherFolded(other);
        return otherFolded.foldCase() == folded;
    });
}

} // namespace

icu::UnicodeString validSheetName(const icu::UnicodeString& wanted,
                                  const std::vector<icu::UnicodeString>& taken) {
    icu::UnicodeString name;
    for (int i = 0; i < wanted.length(); i = wanted.moveIndex32(i, 1)) {
        const UChar32 c = wanted.char32At(i);
        if (U_IS_SURROGATE(c) || forbiddenInSheetName(c)) {
            name.append(u'_');
        } else {
            name.append(c);
        }
    }
    // Leading apostrophes go before the cut so they don't use up the 31 units; trailing ones go
    // after it, since the cut can expose one.
    while (name.startsWith(u"'")) {
        name.remove(0, 1);
    }
    name = cut(name, kMaxSheetName);
    while (name.endsWith(u"'")) {
        name.truncate(name.length() - 1);
    }
    if (name.isEmpty()) {
        name = u"Sheet";
    }
    icu::UnicodeString candidate = name;
    for (int number = 2; isTaken(candidate, taken); ++number) {
        const icu::UnicodeString suffix =
            icu::UnicodeString::fromUTF8(" (" + std::to_string(number) + ")");
        // With a 31-unit name, " (2)" takes 4 units, so 27 units of the name are kept.
        candidate = cut(name, kMaxSheetName - suffix.length()) + suffix;
    }
    return candidate;
}

} // namespace Converter::Xls
