#include <platform/path_helpers.h>

namespace Platform {

namespace {

enum class LastCharacter { None, Backslash, Other };

// Walks Shift-JIS characters from byte 2 and reports what the last one is.
LastCharacter lastShiftJisCharacter(const std::string& text) {
    LastCharacter last = LastCharacter::None;
    std::size_t index = 2;
    while (index < text.size()) {
        const auto byte = static_cast<unsigned char>(text[index]);
        if (IsShiftJisLeadByte(byte)) {
            last = LastCharacter::Other;
            index += 2;
        } else {
            last = byte == '\\' ? LastCharacter::Backslash : LastCharacter::Other;
            index += 1;
        }
    }
    return last;
}

} // namespace

void AppendBackslash(std::string& path) {
    if (!path.empty() && path.back() != kPathSeparator)
        path.push_back(kPathSeparator);
}

void StripBackslash(std::string& path) {
    if (path.size() > 1 && path.back() == kPathSeparator)
        path.pop_back();
}

bool IsShiftJisLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

void AppendBackslashShiftJis(std::string& path) {
    if (path.size() < 3)
        return;
    if (lastShiftJisCharacter(path) != LastCharacter::Backslash)
        path.push_back('\\');
}

void StripBackslashShiftJis(std::string& path) {
    if (path.size() < 3)
        return;
    if (lastShiftJisCharacter(path) == LastCharacter::Backslash)
        path.pop_back();
}

} // namespace Platform
