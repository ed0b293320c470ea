#pragma once

#include "inkwright26/Export.h"
#include "keelson/PDFMemStream.h"

#include <iosfwd>
#include <string>

namespace Keelson {

class PDFStream;

// The byte sink of a content stream, and the one number format of all content streams: a
// blank, then fixed-point text with at most HIGH_PRECISION decimals, trailing zeros and a
// trailing point removed, "0" for magnitudes below 0.00001. The format never depends on the
// process locale. Appends return the buffer, so a line is built by chaining.
class INKWRIGHT26_EXPORT ByteBuffer {
public:
    // Decimals written by append(double), append(float) and append(int); read at every call.
    static int HIGH_PRECISION;
    // Written before every number and every C string.
    static constexpr char SPACE = ' ';
    // A NUL byte; part of the interface, not used by the library.
    static constexpr char ZERO = 0;

    ByteBuffer();
    ByteBuffer(const ByteBuffer& other);
    ByteBuffer& operator=(const ByteBuffer& other);
    virtual ~ByteBuffer();

    // The byte c.
    ByteBuffer& append(char c);
    // The byte c (the line feed that ends an operator line).
    ByteBuffer& append_i(char c);
    // A blank, then the bytes of the NUL-terminated string s (just the blank for a null s).
    ByteBuffer& append(const char* s);
    // length bytes from data + offset, unchanged (nothing for a negative offset or length).
    ByteBuffer& append(const char* data, int offset, int length);
    // The bytes of s, embedded NULs included; no blank.
    ByteBuffer& append(const std::string& s);
    // All bytes of other; no blank.
    ByteBuffer& append(const ByteBuffer& other);
    // A number, as append(double) of the exact value.
    ByteBuffer& append(int v);
    ByteBuffer& append(float v);
    ByteBuffer& append(double v);
    // A blank and v with at most precision decimals (see formatNumber).
    ByteBuffer& append(double v, int precision);
    // Two upper-case hexadecimal digits of the byte c.
    ByteBuffer& appendHex(char c);

    // The low byte of b.
    ByteBuffer& write(int b);
    // As append(data, offset, length).
    ByteBuffer& write(const char* data, int offset, int length);

    int size() const;
    // A new block holding a copy of all bytes (not NUL-terminated). The buffer owns it; it stays
    // valid until the next getBuffer() on this buffer or the buffer's destruction.
    const char* getBuffer() const;
    std::string toString() const;
    std::string toByteArray() const;
    // Writes all bytes to out.
    void writeTo(std::ostream& out) const;
    // Appends all bytes held now to the content of stream without copying them: the stream
    // shares this buffer's storage, and later appends to the buffer do not change it.
    void appendTo(PDFStream& stream) const;
    // Copies all bytes to dest, which must have room for size() bytes.
    void copyTo(char* dest) const;
    // Keeps the bytes: a builder's reset only starts a new state, it never drops content.
    void reset();

    // The number text of v (no leading blank): fixed-point with precision decimals taken from
    // the 17-significant-digit decimal form of v rounded half away from zero, then trailing
    // zeros and a trailing point removed; a whole number beyond +-2147483647, which readers
    // would not take as an integer, gains ".0"; "0" when |v| < 0.00001 (as a float) or v is not
    // finite. A negative precision means 6, as in printf. Returns the number of characters
    // written to out, which must have room for MAX_NUMBER_LENGTH characters.
    static int formatNumber(double v, int precision, char* out);
    static constexpr int MAX_NUMBER_LENGTH = 400;

private:
    void appendRaw(const char* data, std::size_t count);
    // A number through the exact format, for those the in-place form leaves aside.
    void appendLongNumber(double v, int precision);

    PDFMemStream stream_;
    mutable char* flatCopy_ = nullptr;
};

} // namespace Keelson
