#pragma once

#include "keelson/Export.h"
#include "keelson/PDFObject.h"

#include <string>

namespace Keelson {

// A PDF string: its bytes with what a writer needs to know to write them: which encoding they
// are in, whether they go out in hexadecimal or literal form, and whether they are to be
// written without escaping. As an object of a document it is written by writeTo.
class KEELSON_EXPORT PDFString : public PDFObject {
public:
    enum class Encoding {
        Raw,                 // bytes of no particular text encoding
        PDFDoc,              // one byte per character (PDFDocEncoding / WinAnsi of a simple font)
        UnicodeBigEndian,    // UTF-16, big endian, starting with the byte-order mark FE FF
        UnicodeLittleEndian, // UTF-16, little endian, starting with the byte-order mark FF FE
    };

    PDFString() = default;
    PDFString(std::string bytes, Encoding encoding)
        : bytes_(std::move(bytes)), encoding_(encoding) {}

    bool isPDFDocEncoding() const { return encoding_ == Encoding::PDFDoc; }
    bool isPDFUnicodeEncoding() const {
        return encoding_ == Encoding::UnicodeBigEndian ||
               encoding_ == Encoding::UnicodeLittleEndian;
    }
    Encoding getEncoding() const { return encoding_; }

    // String form: true for hexadecimal, false for literal.
    void putStringType(bool hexadecimal) { hexadecimal_ = hexadecimal; }
    bool getStringType() const { return hexadecimal_; }

    // True when the bytes are to be written as they are, without the escapes of a literal.
    void putNoEdit(bool noEdit) { noEdit_ = noEdit; }
    bool isNoEdit() const { return noEdit_; }

    // Turns a Unicode string into big-endian UTF-16 that starts with the byte-order mark FE FF
    // (swapping a little-endian one, adding a missing mark) and returns its bytes. Strings of
    // other encodings are left as they are.
    const std::string& getBigEndianUniStr();

    // The bytes (not NUL-terminated beyond getLenth() bytes) and their count.
    const char* getString() const { return bytes_.data(); }
    int getLenth() const { return static_cast<int>(bytes_.size()); }
    const std::string& bytes() const { return bytes_; }

    // Writes the string in PDF syntax: "<...>" in upper-case hexadecimal for the hexadecimal
    // type, else "(...)" with parentheses, backslashes and control characters escaped (noEdit
    // is ignored here: an object of a document is always written so that it reads back whole).
    void writeTo(std::ostream& out) const override;

private:
    std::string bytes_;
    Encoding encoding_ = Encoding::Raw;
    bool hexadecimal_ = false;
    bool noEdit_ = false;
};

} // namespace Keelson
