#include "text_encoder.h"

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
}

TextEncoder::~TextEncoder() {
    ucnv_close(m_converter);
}

std::string TextEncoder::encode(const icu::UnicodeString& text) {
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
