#include "text_encoder.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Converter {
namespace {

const char* icuName(TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
        return "UTF-8";
    case TextEncoding::Utf16BigEndian:
        return "UTF-16BE";
    case TextEncoding::Utf16LittleEndian:
        return "UTF-16LE";
    case TextEncoding::ShiftJis:
        break;
    }
    return "windows-932"; // Shift-JIS as Windows writes it (NEC and IBM extensions)
}

// Characters a JIS-based source writes where code page 932 has a different code point for the
// same character; Windows converts them to these.
UChar32 windowsForm(UChar32 c) {
    switch (c) {
    case 0x301C: // WAVE DASH
        return 0xFF5E;
    case 0x2016: // DOUBLE VERTICAL LINE
        return 0x2225;
    case 0x2212: // MINUS SIGN
        return 0xFF0D;
    case 0x00A2: // CENT SIGN
        return 0xFFE0;
    case 0x00A3: // POUND SIGN
        return 0xFFE1;
    case 0x00AC: // NOT SIGN
        return 0xFFE2;
    case 0x2014: // EM DASH
        return 0x2015;
    default:
        return c;
    }
}

// The single byte code page 932 gives c on Windows, or -1 when c takes two bytes or none.
int singleByte(UChar32 c) {
    if (c >= 0 && c <= 0x80) {
        return c;
    }
    switch (c) {
    case 0xF8F0:
        return 0xA0;
    case 0xF8F1:
        return 0xFD;
    case 0xF8F2:
        return 0xFE;
    case 0xF8F3:
        return 0xFF;
    default:
        return c >= 0xFF61 && c <= 0xFF9F ? c - 0xFF61 + 0xA1 : -1; // half-width katakana
    }
}

// Substitutes like ICU's own callback, and remembers the character it could not encode.
void rememberAndSubstitute(const void* context, UConverterFromUnicodeArgs* args,
                           const UChar* codeUnits, int32_t length, UChar32 codePoint,
                           UConverterCallbackReason reason, UErrorCode* status) {
    if (reason == UCNV_UNASSIGNED || reason == UCNV_ILLEGAL || reason == UCNV_IRREGULAR) {
        auto* unmappable = static_cast<std::vector<UChar32>*>(const_cast<void*>(context));
        if (std::find(unmappable->begin(), unmappable->end(), codePoint) == unmappable->end()) {
            unmappable->push_back(codePoint);
        }
    }
    UCNV_FROM_U_CALLBACK_SUBSTITUTE(nullptr, args, codeUnits, length, codePoint, reason, status);
}

} // namespace

TextEncoder::TextEncoder(TextEncoding encoding) : m_encoding(encoding) {
    UErrorCode status = U_ZERO_ERROR;
    m_converter = ucnv_open(icuName(encoding), &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("no converter for ") + icuName(encoding) + ": " +
                                 u_errorName(status));
    }
    if (encoding == TextEncoding::ShiftJis) {
        ucnv_setSubstChars(m_converter, "?", 1, &status);
    }
    ucnv_setFromUCallBack(m_converter, &rememberAndSubstitute, &m_unmappable, nullptr, nullptr,
                          &status);
    if (U_FAILURE(status)) {
        ucnv_close(m_converter);
        throw std::runtime_error(std::string("cannot set up ") + icuName(encoding) + ": " +
                                 u_errorName(status));
    }
}

TextEncoder::~TextEncoder() {
    ucnv_close(m_converter);
}

std::string TextEncoder::convert(const icu::UnicodeString& text) {
    if (text.isEmpty()) {
        return {};
    }
    std::vector<char> buffer(
        static_cast<std::size_t>(UCNV_GET_MAX_BYTES_FOR_STRING(text.length(), 4)));
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_fromUChars(m_converter, buffer.data(), static_cast<int32_t>(buffer.size()),
                        text.getBuffer(), text.length(), &status);
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("text encoding failed: ") + u_errorName(status));
    }
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string TextEncoder::encode(const icu::UnicodeString& text) {
    if (m_encoding != TextEncoding::ShiftJis) {
        return convert(text);
    }
    // Single bytes are written here: ICU's table for the code page swaps some control codes
    // (0x1A, 0x1C, 0x7F) the way IBM's code page does, which Windows does not.
    std::string out;
    icu::UnicodeString pending;
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const UChar32 c = windowsForm(text.char32At(i));
        const int single = singleByte(c);
        if (single < 0) {
            pending.append(c);
            continue;
        }
        out += convert(pending);
        pending.remove();
        out += static_cast<char>(single);
    }
    return out + convert(pending);
}

std::string TextEncoder::byteOrderMark() const {
    switch (m_encoding) {
    case TextEncoding::Utf16BigEndian:
        return std::string("\xFE\xFF", 2);
    case TextEncoding::Utf16LittleEndian:
        return std::string("\xFF\xFE", 2);
    default:
        return {};
    }
}

} // namespace Converter
