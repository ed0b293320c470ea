#include "japanese_text.h"

namespace Layout {

bool isJapaneseCharacter(char32_t c) {
    return (c >= 0x3000 && c <= 0x30FF) || // CJK punctuation, hiragana, katakana
           (c >= 0x31F0 && c <= 0x31FF) || // katakana phonetic extensions
           (c >= 0x3200 && c <= 0x33FF) || // enclosed CJK letters (㈱), CJK compatibility
           (c >= 0x3400 && c <= 0x4DBF) || // CJK extension A
           (c >= 0x4E00 && c <= 0x9FFF) || // CJK unified ideographs
           (c >= 0xF900 && c <= 0xFAFF) || // CJK compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) || // CJK compatibility forms (vertical)
           (c >= 0xFF00 && c <= 0xFFEF) || // full-width and half-width forms
           (c >= 0x2460 && c <= 0x24FF) || // circled numbers (①)
           (c >= 0x2E80 && c <= 0x2FDF) || // radicals
           (c >= 0x20000 && c <= 0x3FFFF); // CJK extensions B and later
}

char32_t firstCharacter(const std::u16string& text) {
    if (text.empty()) {
        return 0;
    }
    const char16_t lead = text[0];
    if (lead >= 0xD800 && lead <= 0xDBFF && text.size() > 1) {
        return 0x10000 + ((static_cast<char32_t>(lead) - 0xD800) << 10) +
               (static_cast<char32_t>(text[1]) - 0xDC00);
    }
    return lead;
}

char32_t lastCharacter(const std::u16string& text) {
    if (text.empty()) {
        return 0;
    }
    const char16_t trail = text.back();
    if (trail >= 0xDC00 && trail <= 0xDFFF && text.size() > 1) {
        return 0x10000 + ((static_cast<char32_t>(text[text.size() - 2]) - 0xD800) << 10) +
               (static_cast<char32_t>(trail) - 0xDC00);
    }
    return trail;
}

} // namespace Layout
