/*
 * Converts value data between its stored bytes and the text the command line shows and takes.
 * formatData and parseData are inverse for the three types parseTypeName accepts. typeName also
 * names REG_NONE, and shows any other type as "REG_TYPE_" followed by its number.
 */
#include "value_text.h"

#include <cctype>
#include <charconv>

namespace RegTool {

using Platform::RegType;

namespace {

std::string upperHex(const std::vector<std::uint8_t>& data) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t byte : data) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0xF]);
    }
    return text;
}

// A bare "0x" is not stripped, since it needs more than two characters; from_chars then stops
// after "0" and the check below rejects it. Example: "0x1F" gives 31, "4294967296" is out of range
// and "-1" does not parse.
std::optional<std::uint32_t> parseDword(std::string_view text) {
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Returns -1 for anything that is not a hex digit of either case.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

} // namespace

std::string typeName(RegType type) {
    switch (type) {
    case Platform::RegNone:
        return "REG_NONE";
    case Platform::RegSz:
        return "REG_SZ";
    case Platform::RegBinary:
        return "REG_BINARY";
    case Platform::RegDword:
        return "REG_DWORD";
    }
    return "REG_TYPE_" + std::to_string(static_cast<std::uint32_t>(type));
}

std::optional<RegType> parseTypeName(std::string_view name) {
    std::string upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "REG_SZ")
        return Platform::RegSz;
    if (upper == "REG_DWORD")
        return Platform::RegDword;
    if (upper == "REG_BINARY")
        return Platform::RegBinary;
    return std::nullopt;
}

std::string formatData(RegType type, const std::vector<std::uint8_t>& data) {
    if (type == Platform::RegSz) {
        std::string text(data.begin(), data.end());
        return text.substr(0, text.find('\0'));
    }
    // DWORD data of any length other than 4 falls through to the hex form. Example: bytes 2A 00 00
    // 00 give "0x2a", since to_chars writes lower-case digits.
    if (type == Platform::RegDword && data.size() == 4) {
        const std::uint32_t value = data[0] | (data[1] << 8) | (data[2] << 16) |
                                    (static_cast<std::uint32_t>(data[3]) << 24);
        char buffer[16];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, 16).ptr;
        return "0x" + std::string(buffer, end);
    }
    return upperHex(data);
}

std::optional<std::vector<std::uint8_t>> parseData(RegType type, std::string_view text) {
    if (type == Platform::RegSz) {
        // An embedded NUL would cut the string where formatData stops reading it, so it is
        // refused.
        if (text.find('\0') != std::string_view::npos)
            return std::nullopt;
        std::vector<std::uint8_t> bytes(text.begin(), text.end());
        bytes.push_back(0);
        return bytes;
    }
    if (type == Platform::RegDword) {
        const auto value = parseDword(text);
        if (!value)
            return std::nullopt;
        return std::vector<std::uint8_t>{
            static_cast<std::uint8_t>(*value), static_cast<std::uint8_t>(*value >> 8),
            static_cast<std::uint8_t>(*value >> 16), static_cast<std::uint8_t>(*value >> 24)};
    }
    // Every type other than REG_SZ and REG_DWORD is read as hex pairs. An odd length fails, and
    // empty text gives empty data; "0aff" gives bytes 0A FF.
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return bytes;
}

} // namespace RegTool
