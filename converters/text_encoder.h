#pragma once

#include "options.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <string>
#include <vector>

namespace Converter {

// Encodes Unicode text into the bytes of a text encoding through an ICU converter. Shift-JIS is
// Windows code page 932 as Windows writes it: NEC and IBM extensions (a kanji in both gets its
// IBM code), the JIS forms of the wave dash, double vertical line, minus sign, cent, pound, not
// sign and em dash written as the code page's characters for them, control codes unchanged. A
// character the encoding lacks becomes '?' and is remembered in unmappable().
class TextEncoder {
public:
    explicit TextEncoder(TextEncoding encoding); // throws std::runtime_error
    ~TextEncoder();
    TextEncoder(const TextEncoder&) = delete;
    TextEncoder& operator=(const TextEncoder&) = delete;

    std::string encode(const icu::UnicodeString& text);
    // The byte-order mark the encoding starts with (empty for Shift-JIS and UTF-8).
    std::string byteOrderMark() const;
    // Every character that could not be encoded so far, in the order first met.
    const std::vector<UChar32>& unmappable() const { return m_unmappable; }

private:
    std::string convert(const icu::UnicodeString& text); // through the ICU converter

    TextEncoding m_encoding;
    UConverter* m_converter = nullptr;
    std::vector<UChar32> m_unmappable;
};

} // namespace Converter
