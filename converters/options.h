#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Converter {

// Encoding codes of the text option record (word at offset 16).
enum class TextEncoding { ShiftJis = 1, Utf16BigEndian = 4, Utf8 = 5, Utf16LittleEndian = 10 };

using Record = std::vector<std::uint8_t>;

// Sizes and built-in contents of the three option records the front end stores.
inline constexpr std::size_t kReadOptionSize = 328;
inline constexpr std::size_t kTextOptionSize = 20;
inline constexpr std::size_t kWordOptionSize = 52;
Record builtInReadOption();
Record builtInTextOption();
Record builtInWordOption();

// The stored bytes laid over the built-in record: a shorter value keeps the built-in tail,
// bytes beyond the record's size are ignored; nothing stored gives the built-in record.
Record overlayRecord(const Record& builtIn, const std::optional<Record>& stored);

std::uint32_t wordAt(const Record& record, std::size_t offset);

struct ConverterOptions {
    std::string password;         // "ReadOption" offset 32: at most 32 bytes before a NUL
    bool reproduceColumns = true; // "ReadOption" word 12 == 0
    bool tablesAsCells = true;    // "ReadOption" word 16 != 1
    bool lineArt = true;          // "ReadOption" word 20 != 1
    bool layoutPriority = false;  // "ReadOption" word 28 non-zero
    TextEncoding encoding = TextEncoding::ShiftJis; // "WriteOption" of T_0001R, word 16
    bool verticalWriting = false;                   // "WriteOption" of VB0001R, word 48 non-zero
};

// Reads the options from the three records as stored (nothing: not stored or unreadable).
ConverterOptions optionsFromRecords(const std::optional<Record>& readOption,
                                    const std::optional<Record>& textOption,
                                    const std::optional<Record>& wordOption);

// Reads the three records from the per-user hive; anything missing takes its built-in value.
ConverterOptions readOptionsFromHive();

} // namespace Converter
