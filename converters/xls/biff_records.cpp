/*
 * Builds BIFF8 records: a 16-bit type, a 16-bit body length and the body. Strings are written as a
 * character count, a flag byte marking two-byte characters, and then each UTF-16 code unit as a
 * 16-bit value.
 */
#include "biff_records.h"

#include "little_endian.h"

#include <stdexcept>

namespace Converter::Xls {
namespace {

constexpr std::uint8_t kUtf16Characters = 0x01; // fHighByte: two bytes per character

void putCharacters(std::string& body, const icu::UnicodeString& text) {
    putU8(body, kUtf16Characters);
    // Counts and writes UTF-16 code units, not code points, so a surrogate pair is two characters,
    // matching the count written before it.
    for (int i = 0; i < text.length(); ++i) {
        putU16(body, text.charAt(i));
    }
}

} // namespace

void appendRecord(std::string& stream, RecordType type, const std::string& body) {
    // The limit is checked before anything is appended, so the stream is left unchanged when this
    // throws.
    if (body.size() > kMaxRecordBody) {
        throw std::logic_error("workbook record body of " + std::to_string(body.size()) +
                               " bytes is over the limit");
    }
    putU16(stream, static_cast<std::uint16_t>(type));
    putU16(stream, static_cast<std::uint32_t>(body.size()));
    stream += body;
}

void putLongString(std::string& body, const icu::UnicodeString& text) {
    putU16(body, static_cast<std::uint32_t>(text.length()));
    putCharacters(body, text);
}

void putShortString(std::string& body, const icu::UnicodeString& text) {
    putU8(body, static_cast<std::uint32_t>(text.length()));
    putCharacters(body, text);
}

} // namespace Converter::Xls
