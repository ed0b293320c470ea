/*
 * Collects PDF content bytes in a stream's buffer: strings and numbers are appended with a leading
 * blank, while single characters and raw bytes go in bare. Short strings and most numbers are
 * written straight into room reserved in the buffer and then committed; anything else falls back
 * to a whole append or to the exact number format. Readers get the bytes as a std::string, an
 * ostream write, a PDFStream's content, or a flat heap copy that the buffer owns and that each
 * getBuffer() call replaces.
 */
#include "inkwright26/ByteBuffer.h"

#include "NumberFormat.h"
#include "keelson/PDFStream.h"

#include <cstring>
#include <ostream>

namespace Keelson {

// Decimal places used by the int, float and double appends that take no precision; it is a
// non-const static, so changing it affects every buffer.
int ByteBuffer::HIGH_PRECISION = 5;

ByteBuffer::ByteBuffer() : stream_(nullptr, 8192, false) {}

// Only the stream is copied; the flat copy is not taken over.
ByteBuffer::ByteBuffer(const ByteBuffer& other) : stream_(other.stream_) {}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
    // The flat copy stays: a pointer handed out by getBuffer() lives until the next getBuffer().
    if (this != &other)
        stream_ = other.stream_;
    return *this;
}

// Frees the block from the last getBuffer(); pointers to it dangle afterwards.
ByteBuffer::~ByteBuffer() {
    delete[] flatCopy_;
}

// Bytes go in as given, with no blank before them.
void ByteBuffer::appendRaw(const char* data, std::size_t count) {
    stream_.buffer()->appendBytes(data, count);
}

ByteBuffer& ByteBuffer::append(char c) {
    stream_.buffer()->appendByte(c);
    return *this;
}

// Like append(char): no blank is added.
ByteBuffer& ByteBuffer::append_i(char c) {
    return append(c);
}

ByteBuffer& ByteBuffer::append(const char* s) {
    // Operator names and other short strings are copied in place with their blank, in one
    // pass that also finds their end; longer ones are appended as a whole.
    constexpr std::size_t SHORT_STRING = 64;
    // For "re" the room gets the blank, 'r' and 'e', and the commit ends after three bytes; a null
    // string leaves just the blank.
    if (char* room = stream_.buffer()->reserve(SHORT_STRING + 1)) {
        room[0] = SPACE;
        std::size_t length = 0;
        if (s) {
            for (; length < SHORT_STRING && s[length] != '\0'; ++length)
                room[1 + length] = s[length];
        }
        // A length of 64 means the string may go on; nothing was committed, so the copied bytes
        // are dropped and the whole string is written again below.
        if (length < SHORT_STRING) {
            stream_.buffer()->commit(room + 1 + length);
            return *this;
        }
    }
    append(SPACE);
    if (s)
        appendRaw(s, std::strlen(s));
    return *this;
}

ByteBuffer& ByteBuffer::append(const char* data, int offset, int length) {
    // A null pointer, negative offset or length below 1 appends nothing.
    if (data && offset >= 0 && length > 0)
        appendRaw(data + offset, static_cast<std::size_t>(length));
    return *this;
}

ByteBuffer& ByteBuffer::append(const std::string& s) {
    appendRaw(s.data(), s.size());
    return *this;
}

ByteBuffer& ByteBuffer::append(const ByteBuffer& other) {
    // The copy is taken first so that forEachBlock does not walk a buffer that grows as it is
    // read.
    if (&other == this) {
        const ByteBuffer copy(other);
        return append(copy);
    }
    other.stream_.buffer()->forEachBlock(
        [this](const char* data, std::size_t count) { appendRaw(data, count); });
    return *this;
}

ByteBuffer& ByteBuffer::append(int v) {
    return append(static_cast<double>(v), HIGH_PRECISION);
}

ByteBuffer& ByteBuffer::append(float v) {
    return append(static_cast<double>(v), HIGH_PRECISION);
}

ByteBuffer& ByteBuffer::append(double v) {
    return append(v, HIGH_PRECISION);
}

ByteBuffer& ByteBuffer::append(double v, int precision) {
    // Most numbers are written in place; the rest go through the exact format.
    if (char* room = stream_.buffer()->reserve(detail::SHORT_NUMBER_ROOM + 1)) {
        room[0] = SPACE;
        // formatShortNumber returns -1 where it cannot settle the rounding. For example, 1.5 at
        // precision 5 is written here as " 1.5", with the trailing zeros dropped.
        if (const int length = detail::formatShortNumber(v, precision, room + 1); length >= 0) {
            stream_.buffer()->commit(room + 1 + length);
            return *this;
        }
    }
    appendLongNumber(v, precision);
    return *this;
}

void ByteBuffer::appendLongNumber(double v, int precision) {
    // One byte for the blank, then up to MAX_NUMBER_LENGTH characters of number text.
    char text[MAX_NUMBER_LENGTH + 1];
    text[0] = SPACE;
    const int length = formatNumber(v, precision, text + 1);
    appendRaw(text, static_cast<std::size_t>(length) + 1);
}

ByteBuffer& ByteBuffer::appendHex(char c) {
    static const char digits[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    // Two upper-case hex digits and no blank; a byte 0xA7 gives "A7".
    const char text[2] = {digits[byte >> 4], digits[byte & 0x0F]};
    appendRaw(text, 2);
    return *this;
}

ByteBuffer& ByteBuffer::write(int b) {
    // Only the low 8 bits are kept: 0x141 becomes 0x41.
    return append(static_cast<char>(b & 0xFF));
}

ByteBuffer& ByteBuffer::write(const char* data, int offset, int length) {
    return append(data, offset, length);
}

int ByteBuffer::size() const {
    return static_cast<int>(stream_.length());
}

const char* ByteBuffer::getBuffer() const {
    const auto count = static_cast<std::size_t>(stream_.length());
    // At least one byte, so that an empty buffer still yields a valid, distinct block.
    char* block = new char[count > 0 ? count : 1]();
    stream_.buffer()->copyTo(block);
    delete[] flatCopy_;
    flatCopy_ = block;
    return block;
}

std::string ByteBuffer::toString() const {
    // Embedded zero bytes are kept, because the length comes from the stream and not from a
    // terminator.
    std::string bytes(static_cast<std::size_t>(stream_.length()), '\0');
    stream_.buffer()->copyTo(bytes.data());
    return bytes;
}

std::string ByteBuffer::toByteArray() const {
    return toString();
}

void ByteBuffer::appendTo(PDFStream& stream) const {
    // The whole stream object is handed over rather than a byte copy.
    stream.appendContent(stream_);
}

void ByteBuffer::writeTo(std::ostream& out) const {
    stream_.buffer()->forEachBlock([&out](const char* data, std::size_t count) {
        out.write(data, static_cast<std::streamsize>(count));
    });
}

void ByteBuffer::copyTo(char* dest) const {
    stream_.buffer()->copyTo(dest);
}

void ByteBuffer::reset() {}

} // namespace Keelson
