#pragma once

// The option records the converters read from the settings store: fixed-size blocks of
// little-endian 32-bit words, always read and written whole.

#include <array>
#include <cstddef>
#include <cstdint>

class CDropverterApp;

template <std::size_t Size> struct OptionRecord {
    static constexpr std::size_t kSize = Size;
    std::array<std::uint8_t, Size> bytes{};

    std::uint32_t Word(std::size_t offset) const {
        return static_cast<std::uint32_t>(bytes.at(offset)) |
               static_cast<std::uint32_t>(bytes.at(offset + 1)) << 8 |
               static_cast<std::uint32_t>(bytes.at(offset + 2)) << 16 |
               static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24;
    }
    void SetWord(std::size_t offset, std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i) {
            bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
    friend bool operator==(const OptionRecord&, const OptionRecord&) = default;
};

// PDF reading options, value "ReadOption" of "ENGOPTION\PD0000R"; also carries the password
// of the document being converted.
struct ReadOptionBlock : OptionRecord<328> {
    static constexpr std::size_t kColumns = 12;      // 0: reproduce columns
    static constexpr std::size_t kNoTableCells = 16; // 1: tables not as cells
    static constexpr std::size_t kNoLineArt = 20;    // 1: no line art
    static constexpr std::size_t kLayoutMode = 28;   // non-zero: layout priority
    static constexpr std::size_t kPassword = 32;     // 32 bytes and a NUL
    static constexpr std::size_t kPasswordField = 33;

    static ReadOptionBlock BuiltIn();
};

// Text output, value "WriteOption" of "ENGOPTION\T_0001R".
struct TextWriteOptionBlock : OptionRecord<20> {
    static constexpr std::size_t kEncoding = 16;
    static constexpr std::uint32_t kShiftJis = 1;
    static constexpr std::uint32_t kUtf8 = 5;
    static constexpr std::uint32_t kUtf16 = 4;
    static constexpr std::uint32_t kUtf16LittleEndian = 10;

    static TextWriteOptionBlock BuiltIn();
};

// Word output, value "WriteOption" of "ENGOPTION\VB0001R".
struct WordWriteOptionBlock : OptionRecord<52> {
    static constexpr std::size_t kVertical = 48;

    static WordWriteOptionBlock BuiltIn();
};

// The stored record laid over the built-in one (a shorter stored value keeps the built-in
// tail, a longer one is cut to the record's size); the built-in record when none is stored.
ReadOptionBlock LoadReadOptionBlock(const CDropverterApp& app);
TextWriteOptionBlock LoadTextWriteOptionBlock(const CDropverterApp& app);
WordWriteOptionBlock LoadWordWriteOptionBlock(const CDropverterApp& app);

bool StoreReadOptionBlock(const CDropverterApp& app, const ReadOptionBlock& record);
bool StoreTextWriteOptionBlock(const CDropverterApp& app, const TextWriteOptionBlock& record);
bool StoreWordWriteOptionBlock(const CDropverterApp& app, const WordWriteOptionBlock& record);
