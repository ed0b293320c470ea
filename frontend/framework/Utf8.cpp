/*
 * Counts and cuts UTF-8 text by spotting continuation bytes (10xxxxxx); every other byte begins a
 * character, and the text is not otherwise validated.
 */
#include "framework/Utf8.h"

#include <algorithm>

namespace fw {
namespace {

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

} // namespace

std::size_t Utf8CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) {
        if (!IsContinuation(c)) {
            ++count;
        }
    }
    return count;
}

std::string TruncateToLimit(std::string_view text, int limit, TextLimit unit) {
    if (limit <= 0) {
        return std::string(text);
    }
    std::size_t cut = 0;
    if (unit == TextLimit::Bytes) {
        cut = std::min(text.size(), static_cast<std::size_t>(limit));
        // Steps back off continuation bytes: limit 4 on "aé€" (1, 2 and 3 bytes) lands on the
        // second byte of €, which steps back to 3 and gives "aé".
        while (cut > 0 && cut < text.size() && IsContinuation(text[cut])) {
            --cut;
        }
    } else {
        std::size_t characters = 0;
        while (cut < text.size()) {
            // characters counts the starts already passed, so the cut stops at the start of
            // character limit+1: limit 2 on "aé€" stops at byte 3.
            if (!IsContinuation(text[cut]) && characters++ == static_cast<std::size_t>(limit)) {
                break;
            }
            ++cut;
        }
    }
    return std::string(text.substr(0, cut));
}

bool ExceedsLimit(std::string_view text, int limit, TextLimit unit) {
    if (limit <= 0) {
        return false;
    }
    const std::size_t size = unit == TextLimit::Bytes ? text.size() : Utf8CharacterCount(text);
    return size > static_cast<std::size_t>(limit);
}

} // namespace fw
