#pragma once

#include <string>

namespace Layout {

// Characters of Japanese writing: kana, kanji, CJK punctuation and symbols, full-width forms,
// circled and parenthesised numbers and signs. Between two of them no blank is inserted.
bool isJapaneseCharacter(char32_t c);

// The character a vertical presentation form stands for (U+FE12 "︒" is "。", U+FE3B "︻" is
// "【"), as fonts set vertically report them; any other character is returned unchanged.
// Brackets and punctuation come back in their full-width forms.
char32_t horizontalForm(char32_t c);

// The first and last characters (code points) of UTF-16 text; 0 for empty text.
char32_t firstCharacter(const std::u16string& text);
char32_t lastCharacter(const std::u16string& text);

} // namespace Layout
