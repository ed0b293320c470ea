#include "rtf_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace Rtf {
namespace {

std::string hexByte(unsigned char byte) {
    // The buffer holds the backslash, the quote, two hex digits and the terminator.
    char text[5];
    std::snprintf(text, sizeof text, "\\'%02x", byte);
    return text;
}

std::string unicodeKeyword(char16_t unit) {
    return "\\u" + std::to_string(static_cast<std::int16_t>(unit));
}

} // namespace

long twips(double points) {
    // There are 20 twips to a point, rounded to the nearest; for example, 10.5 points gives 210.
    // emus uses 12700 per point.
    return std::lround(points * 20);
}

long emus(double points) {
    return std::lround(points * 12700);
}

TextEscaper::TextEscaper() {
    UErrorCode status = U_ZERO_ERROR;
    m_converter = ucnv_open("windows-932", &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("no converter for windows-932: ") +
                                 u_errorName(status));
    }
    // With the STOP callback, an unmappable character makes the conversion fail instead of
    // producing a substitute byte, and encode turns that failure into an empty string.
    ucnv_setFromUCallBack(m_converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
}

TextEscaper::~TextEscaper() {
    ucnv_close(m_converter);
}

std::string TextEscaper::encode(const icu::UnicodeString& character) {
    char bytes[8];
    UErrorCode status = U_ZERO_ERROR;
    // The reset clears any converter state left by the previous character.
    ucnv_reset(m_converter);
    const int32_t length = ucnv_fromUChars(m_converter, bytes, sizeof bytes, character.getBuffer(),
                                           character.length(), &status);
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING) {
        ucnv_reset(m_converter);
        if (U_FAILURE(status)) {
            return {};
        }
    }
    return std::string(bytes, static_cast<std::size_t>(length));
}

std::string TextEscaper::escape(const icu::UnicodeString& text) {
    std::string out;
    int fallbackLength = 1; // the \uc in force
    auto useFallbackLength = [&](int length) {
        if (length != fallbackLength) {
            out += "\\uc" + std::to_string(length);
            fallbackLength = length;
        }
    };
    for (int32_t i = 0; i < text.length();) {
        const UChar32 codePoint = text.char32At(i);
        const int32_t units = U16_LENGTH(codePoint);
        // Characters below 0x20 other than tab and newline, and 0x7F, are dropped.
        if (codePoint == '\\' || codePoint == '{' || codePoint == '}') {
            out += '\\';
            out += static_cast<char>(codePoint);
        } else if (codePoint == '\t') {
            out += "\\tab ";
        } else if (codePoint == '\n') {
            out += "\\line ";
        } else if (codePoint >= 0x20 && codePoint < 0x7F) {
            out += static_cast<char>(codePoint);
        } else if (codePoint >= 0x80) {
            const icu::UnicodeString character(text, i, units);
            const std::string bytes = encode(character);
            if (bytes.empty()) {
                useFallbackLength(1);
                for (int32_t unit = 0; unit < units; ++unit) {
                    out += unicodeKeyword(character.charAt(unit)) + "?";
                }
            } else {
                useFallbackLength(static_cast<int>(bytes.size()));
                out += unicodeKeyword(character.charAt(0));
                for (const char byte : bytes) {
                    out += hexByte(static_cast<unsigned char>(byte));
                }
            }
        }
        i += units;
    }
    return out;
}

std::string TextEscaper::codePageBytes(const icu::UnicodeString& text) {
    std::string out;
    for (int32_t i = 0; i < text.length();) {
        const UChar32 codePoint = text.char32At(i);
        const int32_t units = U16_LENGTH(codePoint);
        if (codePoint >= 0x20 && codePoint < 0x7F && codePoint != '\\' && codePoint != '{' &&
            codePoint != '}' && codePoint != ';') {
            out += static_cast<char>(codePoint);
        } else {
            const std::string bytes = encode(icu::UnicodeString(text, i, units));
            // An unmappable character is written as the hex byte of '?'.
            for (const char byte : bytes.empty() ? std::string("?") : bytes) {
                out += hexByte(static_cast<unsigned char>(byte));
            }
        }
        i += units;
    }
    return out;
}

} // namespace Rtf
