/*
 * Tests Converter's option records: byte records built in, stored records laid over them, and
 * optionsFromRecords decoding a read, a text and a word record into ConverterOptions. The helpers
 * make records by patching copies of the built-in ones. Multi-byte values in these records are
 * little-endian 32-bit words. A missing record (std::nullopt) falls back to its built-in.
 */
#include "options.h"

#include <gtest/gtest.h>

using namespace Converter;

namespace {

// Copies the password bytes from offset 32 without writing a terminator, so the string ends at the
// built-in zeros that follow. Only the low byte of the word at 28 is set.
Record readOptionWith(const std::string& password, std::uint32_t mode) {
    Record record = builtInReadOption();
    std::copy(password.begin(), password.end(), record.begin() + 32);
    record[28] = static_cast<std::uint8_t>(mode);
    return record;
}

Record prefix(const Record& record, std::size_t size) {
    return Record(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size));
}

// Stores value little-endian at offset, so 0x101 becomes the bytes 01 01 00 00.
Record withWord(Record record, std::size_t offset, std::uint32_t value) {
    for (std::size_t k = 0; k < 4; ++k) {
        record[offset + k] = static_cast<std::uint8_t>(value >> (8 * k));
    }
    return record;
}

TEST(OptionsTest, BuiltInRecords) {
    const Record read = builtInReadOption();
    ASSERT_EQ(read.size(), 328U);
    EXPECT_EQ(wordAt(read, 0), 0U);
    EXPECT_EQ(wordAt(read, 4), 1U);
    EXPECT_EQ(wordAt(read, 8), 1U);
    // All bytes after the first three words of the read record are zero.
    EXPECT_EQ(std::count(read.begin() + 12, read.end(), 0), 328 - 12);

    const Record text = builtInTextOption();
    ASSERT_EQ(text.size(), 20U);
    EXPECT_EQ(wordAt(text, 12), 1U);
    EXPECT_EQ(wordAt(text, 16), 1U);

    const Record word = builtInWordOption();
    ASSERT_EQ(word.size(), 52U);
    const std::uint32_t expected[13] = {0, 100, 0, 1, 0, 1, 0, 1, 0, 0, 1, 0, 0};
    for (std::size_t k = 0; k < 13; ++k) {
        EXPECT_EQ(wordAt(word, 4 * k), expected[k]) << "word at " << 4 * k;
    }
}

TEST(OptionsTest, NothingStoredGivesTheDefaults) {
    const ConverterOptions options = optionsFromRecords(std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(options.password, "");
    EXPECT_FALSE(options.layoutPriority);
    EXPECT_TRUE(options.reproduceColumns);
    EXPECT_TRUE(options.tablesAsCells);
    EXPECT_TRUE(options.lineArt);
    EXPECT_EQ(options.encoding, TextEncoding::ShiftJis);
    EXPECT_FALSE(options.verticalWriting);
}

TEST(OptionsTest, PasswordAtOffset32) {
    struct Case {
        const char* name;
        Record record;
        std::string password;
    };
    Record full = builtInReadOption();
    // Bytes 32 to 64 all hold 'z', so the field has no terminator and the password must stop at 32
    // bytes.
    std::fill(full.begin() + 32, full.begin() + 65, 'z'); // no NUL within the field
    const std::vector<Case> cases = {
        {"empty", readOptionWith("", 0), ""},
        {"short", readOptionWith("secret", 0), "secret"},
        {"32 bytes, NUL at 64", readOptionWith(std::string(32, 'a'), 0), std::string(32, 'a')},
        {"no NUL: at most 32 bytes", full, std::string(32, 'z')},
        {"UTF-8 bytes kept as they are", readOptionWith("пароль日本", 0), "пароль日本"},
        {"record cut after the password", prefix(readOptionWith("abc", 0), 35), "abc"},
        {"record cut inside the password", prefix(readOptionWith("abcdef", 0), 35), "abc"},
        {"too short to hold it", Record(20, 0), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(optionsFromRecords(c.record, std::nullopt, std::nullopt).password, c.password);
    }
}

TEST(OptionsTest, OverlayKeepsTheBuiltInTailAndIgnoresExtraBytes) {
    const Record builtIn = builtInWordOption();
    const Record shortStored(8, 0xAA);
    // A stored record shorter than the built-in one replaces only its own bytes. Here the word at
    // 4 becomes 0xAAAAAAAA while the word at 12 keeps its built-in value of 1.
    const Record overlaid = overlayRecord(builtIn, shortStored);
    ASSERT_EQ(overlaid.size(), builtIn.size());
    EXPECT_EQ(wordAt(overlaid, 4), 0xAAAAAAAAU);
    EXPECT_EQ(wordAt(overlaid, 12), 1U);

    // Bytes of a stored record beyond the built-in 52 are dropped, so only the patched word at 48
    // survives.
    Record longStored = withWord(builtIn, 48, 1);
    longStored.resize(200, 0xFF);
    EXPECT_EQ(overlayRecord(builtIn, longStored), withWord(builtIn, 48, 1));
    EXPECT_EQ(overlayRecord(builtIn, std::nullopt), builtIn);
}

TEST(OptionsTest, EncodingCodes) {
    struct Case {
        std::uint32_t code;
        TextEncoding encoding;
    };
    // Only codes 1, 5, 4 and 10 are recognised; 0, 6 and any other value fall back to ShiftJis.
    const std::vector<Case> cases = {
        {1, TextEncoding::ShiftJis},          {5, TextEncoding::Utf8},
        {4, TextEncoding::Utf16BigEndian},    {10, TextEncoding::Utf16LittleEndian},
        {0, TextEncoding::ShiftJis},          {6, TextEncoding::ShiftJis},
        {0xFFFFFFFF, TextEncoding::ShiftJis},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Record text = withWord(builtInTextOption(), 16, c.code);
        EXPECT_EQ(optionsFromRecords(std::nullopt, text, std::nullopt).encoding, c.encoding);
    }
}

TEST(OptionsTest, LayoutPriorityAndVerticalWritingReadAnyNonZeroWord) {
    // 0x100 has a zero low byte, so it passes only if the whole word is read.
    for (std::uint32_t value : {0U, 1U, 5U, 0x100U}) {
        SCOPED_TRACE(value);
        const ConverterOptions options =
            optionsFromRecords(withWord(builtInReadOption(), 28, value), std::nullopt,
                               withWord(builtInWordOption(), 48, value));
        EXPECT_EQ(options.layoutPriority, value != 0);
        EXPECT_EQ(options.verticalWriting, value != 0);
    }
}

TEST(OptionsTest, ReadingOptionWords) {
    // Columns are reproduced only while their word is 0; the two "not" options count only at 1.
    struct Case {
        std::size_t offset;
        std::uint32_t value;
        bool columns;
        bool tablesAsCells;
        bool lineArt;
    };
    // Word 12 turns columns off for any nonzero value, while words 16 and 20 turn their options
    // off only at exactly 1. So 2, 3 and 0x101 leave tables and line art on.
    const std::vector<Case> cases = {
        {12, 0, true, true, true},  {12, 1, false, true, true}, {12, 2, false, true, true},
        {16, 1, true, false, true}, {16, 2, true, true, true},  {16, 0x101, true, true, true},
        {20, 1, true, true, false}, {20, 3, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "word " << c.offset << " = " << c.value);
        const ConverterOptions options = optionsFromRecords(
            withWord(builtInReadOption(), c.offset, c.value), std::nullopt, std::nullopt);
        EXPECT_EQ(options.reproduceColumns, c.columns);
        EXPECT_EQ(options.tablesAsCells, c.tablesAsCells);
        EXPECT_EQ(options.lineArt, c.lineArt);
        EXPECT_FALSE(options.layoutPriority);
    }
}

} // namespace
