#pragma once

#include "options.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <string>

namespace Converter {

// Encodes Unicode text into the bytes of a text encoding through an ICU converter.
class TextEncoder {
public:
    explicit TextEncoder(TextEncoding encoding); // throws std::runtime_error
    ~TextEncoder();
    TextEncoder(const TextEncoder&) = delete;
    TextEncoder& operator=(const TextEncoder&) = delete;

    std::string encode(const icu::UnicodeString& text);
    // The byte-order mark the encoding starts with (empty for Shift-JIS and UTF-8).
    std::string byteOrderMark() const;

private:
    TextEncoding m_encoding;
    UConverter* m_converter = nullptr;
};

} // namespace Converter
