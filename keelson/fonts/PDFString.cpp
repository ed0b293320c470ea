/*
 * Rewrites the string's bytes in place as big-endian UTF-16 with a leading byte-order mark. Also
 * writes a string in PDF syntax, either as hex digits in angle brackets or as a literal in
 * parentheses with escapes.
 */
#include "keelson/PDFString.h"

#include <ostream>
#include <utility>

namespace Keelson {

const std::string& PDFString::getBigEndianUniStr() {
    if (encoding_ == Encoding::UnicodeLittleEndian) {
        std::string swapped;
        swapped.reserve(bytes_.size() + 2);
        std::size_t start = 0;
        // A little-endian mark FF FE is skipped and replaced by FE FF. Each following pair is
        // swapped, so 41 00 becomes 00 41.
        if (bytes_.size() >= 2 && bytes_[0] == '\xFF' && bytes_[1] == '\xFE')
            start = 2;
        swapped += "\xFE\xFF";
        for (std::size_t i = start; i + 1 < bytes_.size(); i += 2) {
            swapped.push_back(bytes_[i + 1]);
            swapped.push_back(bytes_[i]);
        }
        bytes_ = std::move(swapped);
        encoding_ = Encoding::UnicodeBigEndian;
    } else if (encoding_ == Encoding::UnicodeBigEndian) {
        // The mark is added only when it is missing, so repeated calls leave exactly one mark.
        if (bytes_.size() < 2 || bytes_[0] != '\xFE' || bytes_[1] != '\xFF')
            bytes_.insert(0, "\xFE\xFF");
    }
    return bytes_;
}

void PDFString::writeTo(std::ostream& out) const {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string text;
    if (hexadecimal_) {
        text.reserve(2 * bytes_.size() + 2);
        text.push_back('<');
        for (char byte : bytes_) {
            auto value = static_cast<unsigned char>(byte);
            text.push_back(HEX[value >> 4]);
            text.push_back(HEX[value & 0xF]);
        }
        text.push_back('>');
    } else {
        text.reserve(bytes_.size() + 2);
        text.push_back('(');
        for (char byte : bytes_) {
            auto value = static_cast<unsigned char>(byte);
            if (byte == '(' || byte == ')' || byte == '\\') {
                text.push_back('\\');
                text.push_back(byte);
            } else if (value < 0x20 || value == 0x7F) {
                text.push_back('\\');
                text.push_back(static_cast<char>('0' + (value >> 6)));
                text.push_back(static_cast<char>('0' + ((value >> 3) & 7)));
                text.push_back(static_cast<char>('0' + (value & 7)));
            } else {
                text.push_back(byte);
            }
        }
        text.push_back(')');
    }
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

} // namespace Keelson
