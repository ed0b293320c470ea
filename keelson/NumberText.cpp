/*
 * Writes numbers with std::to_chars, which never consults the locale, so the decimal separator is
 * a full stop whatever the global locale is.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>

namespace Keelson::detail {

std::string integerText(long value) {
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

namespace {

// With chars_format::fixed and no precision, to_chars picks the shortest digits that read back as
// the same value. Example: 0.1f gives 0.1 and 1e20 gives 100000000000000000000.
template <typename Real> std::string shortestFixed(Real value) {
    if (!std::isfinite(value))
        return "0";
    // A double in fixed notation needs at most 309 integer digits or 767 decimals.
    char text[1100];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    std::string out(text, result.ptr);
    // A negative zero would print as -0; it is written as 0.
    if (out == "-0")
        out = "0";
    return out;
}

} // namespace

std::string realText(double value) {
    return shortestFixed(value);
}

std::string realText(float value) {
    return shortestFixed(value);
}

} // namespace Keelson::detail
