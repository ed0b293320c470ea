/*
 * Builds ConverterOptions from three stored byte records. Each record is first laid over its
 * fixed-size built-in record, so every offset read lies within the record and missing bytes keep
 * built-in values. Fields are read as little-endian 32-bit words, and the password as bytes up to
 * a NUL.
 */
#include "options.h"

#include <algorithm>
#include <initializer_list>

namespace Converter {
namespace {

constexpr std::size_t kPasswordOffset = 32;
constexpr std::size_t kPasswordMaxLength = 32;

// A zero-filled record of the given size, with each word written little-endian at its offset: {4,
// 100} sets byte 4 to 100 and bytes 5 to 7 to 0.
Record wordsRecord(std::size_t size,
                   std::initializer_list<std::pair<std::size_t, std::uint32_t>> words) {
    Record record(size, 0);
    for (const auto& [offset, value] : words) {
        for (std::size_t k = 0; k < 4; ++k) {
            record[offset + k] = static_cast<std::uint8_t>(value >> (8 * k));
        }
    }
    return record;
}

// Any code other than 4, 5 or 10, including 0 and 1, gives ShiftJis.
TextEncoding encodingFromCode(std::uint32_t code) {
    switch (code) {
    case 4:
        return TextEncoding::Utf16BigEndian;
    case 5:
        return TextEncoding::Utf8;
    case 10:
        return TextEncoding::Utf16LittleEndian;
    default:
        return TextEncoding::ShiftJis;
    }
}

} // namespace

Record builtInReadOption() {
    return wordsRecord(kReadOptionSize, {{4, 1}, {8, 1}});
}
Record builtInTextOption() {
    return wordsRecord(kTextOptionSize, {{12, 1}, {16, 1}});
}
Record builtInWordOption() {
    return wordsRecord(kWordOptionSize, {{4, 100}, {12, 1}, {20, 1}, {28, 1}, {40, 1}});
}

Record overlayRecord(const Record& builtIn, const std::optional<Record>& stored) {
    Record record = builtIn;
    if (stored) {
        std::copy_n(stored->begin(), std::min(stored->size(), record.size()), record.begin());
    }
    return record;
}

// at() throws std::out_of_range if offset + 3 is past the end. The overlays below are 328, 20 and
// 52 bytes long, so offsets 28, 16 and 48 fit.
std::uint32_t wordAt(const Record& record, std::size_t offset) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        value |= static_cast<std::uint32_t>(record.at(offset + k)) << (8 * k);
    }
    return value;
}

ConverterOptions optionsFromRecords(const std::optional<Record>& readOption,
                                    const std::optional<Record>& textOption,
                                    const std::optional<Record>& wordOption) {
    const Record read = overlayRecord(builtInReadOption(), readOption);
    const Record text = overlayRecord(builtInTextOption(), textOption);
    const Record word = overlayRecord(builtInWordOption(), wordOption);

    ConverterOptions options;
    const auto passwordBegin = read.begin() + kPasswordOffset;
    // Up to 32 bytes from offset 32; with no NUL among them, all 32 bytes are taken.
    const auto passwordEnd = std::find(passwordBegin, passwordBegin + kPasswordMaxLength, 0);
    options.password.assign(passwordBegin, passwordEnd);
    options.reproduceColumns = wordAt(read, 12) == 0;
    options.tablesAsCells = wordAt(read, 16) != 1;
    options.lineArt = wordAt(read, 20) != 1;
    options.layoutPriority = wordAt(read, 28) != 0;
    // The encoding comes from the text record; vertical writing comes from the word record at
    // offset 48, the last word of its 52 bytes.
    options.encoding = encodingFromCode(wordAt(text, 16));
    options.verticalWriting = wordAt(word, 48) != 0;
    return options;
}

} // namespace Converter
