#pragma once

#include <unicode/unistr.h>

#include <cstdint>
#include <string>

namespace Converter::Xls {

// Record types of the BIFF8 workbook stream.
enum class RecordType : std::uint16_t {
    Eof = 0x000A,
    CodePage = 0x0042,
    DefaultColumnWidth = 0x0055,
    Window1 = 0x003D,
    Continue = 0x003C,
    ColumnInfo = 0x007D, // COLINFO
    BoundSheet = 0x0085,
    Palette = 0x0092,
    Xf = 0x00E0,
    MergedCells = 0x00E5,
    SharedStrings = 0x00FC, // SST
    LabelSst = 0x00FD,
    ExtSst = 0x00FF,
    Dimensions = 0x0200,
    Blank = 0x0201,
    Number = 0x0203,
    Row = 0x0208,
    Window2 = 0x023E,
    Style = 0x0293,
    Font = 0x0031,
    Format = 0x041E,
    Bof = 0x0809,
};

// The largest body a record holds; longer data continues in CONTINUE records.
inline constexpr std::size_t kMaxRecordBody = 8224;

// Appends one record (type, length, body). Throws std::logic_error for a body over the limit.
void appendRecord(std::string& stream, RecordType type, const std::string& body);

// A string with a 16-bit (long) or 8-bit (short) character count, always in UTF-16LE.
void putLongString(std::string& body, const icu::UnicodeString& text);
void putShortString(std::string& body, const icu::UnicodeString& text);

} // namespace Converter::Xls
