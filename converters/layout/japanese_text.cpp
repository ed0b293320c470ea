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

char32_t horizontalForm(char32_t c) {
    static constexpr char32_t kVerticalForms[] = {// U+FE10 to U+FE19
                                                  0xFF0C, 0x3001, 0x3002, 0xFF1A, 0xFF1B,
                                                  0xFF01, 0xFF1F, 0x3016, 0x3017, 0x2026};
    static constexpr char32_t kCompatibilityForms[] = {
        // U+FE30 to U+FE48
        0x2025, 0x2014, 0x2013, 0xFF3F, 0xFF3F, 0xFF08, 0xFF09, 0xFF5B, 0xFF5D,
        0x3014, 0x3015, 0x3010, 0x3011, 0x300A, 0x300B, 0x3008, 0x3009, 0x300C,
        0x300D, 0x300E, 0x300F, 0xFE45, 0xFE46, 0xFF3B, 0xFF3D};
    if (c >= 0xFE10 && c <= 0xFE19) {
        return kVerticalForms[c - 0xFE10];
    }
    if (c >= 0xFE30 && c <= 0xFE48) {
        return kCompatibilityForms[c - 0xFE30];
    }
    return c;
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
