#include "inkwright26/ByteBuffer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Keelson {

namespace {

// Magnitudes below this float (9.99999974737875e-06) are written as "0".
constexpr float SMALLEST_WRITTEN = 0.00001f;

constexpr double POWERS_OF_TEN[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr std::uint64_t INTEGER_POWERS_OF_TEN[] = {
    1ULL,      10ULL,      100ULL,      1000ULL,      10000ULL,
    100000ULL, 1000000ULL, 10000000ULL, 100000000ULL, 1000000000ULL};
constexpr int FAST_PRECISION_LIMIT = 9;
// Scaled magnitudes below this keep the fast path's error under FAST_PATH_MARGIN (see below).
constexpr double FAST_PATH_LIMIT = 1e13;
constexpr double FAST_PATH_MARGIN = 1.0 / 256;

// Writes whole and, when not zero, a point and the precision-digit fraction without its
// trailing zeros.
int writeScaled(std::uint64_t rounded, int precision, bool negative, char* out) {
    char* p = out;
    if (negative)
        *p++ = '-';
    const std::uint64_t unit = INTEGER_POWERS_OF_TEN[precision];
    p = std::to_chars(p, p + 24, rounded / unit).ptr;
    std::uint64_t fraction = rounded % unit;
    if (fraction != 0) {
        int digits = precision;
        while (fraction % 10 == 0) {
            fraction /= 10;
            --digits;
        }
        *p++ = '.';
        for (int i = digits - 1; i >= 0; --i) {
            p[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        p += digits;
    }
    return static_cast<int>(p - out);
}

// The fast path: the magnitude scaled by 10^precision and rounded in double arithmetic. The
// scaled value differs from the scaled 17-digit mantissa by less than 1.7e-16 of itself (half
// a unit of the 17th digit plus one rounding of the product), which is below FAST_PATH_MARGIN
// for scaled values under FAST_PATH_LIMIT. So when the fraction is further than the margin
// from one half, both round to the same integer. Returns -1 where it cannot decide.
int formatFast(double magnitude, int precision, bool negative, char* out) {
    if (precision > FAST_PRECISION_LIMIT)
        return -1;
    const double scaled = magnitude * POWERS_OF_TEN[precision];
    if (!(scaled < FAST_PATH_LIMIT))
        return -1;
    const auto whole = static_cast<std::uint64_t>(scaled);
    const double fraction = scaled - static_cast<double>(whole);
    if (std::fabs(fraction - 0.5) <= FAST_PATH_MARGIN)
        return -1;
    return writeScaled(whole + (fraction > 0.5 ? 1 : 0), precision, negative, out);
}

// The exact rule: the 17 significant digits of the magnitude, rounded at the precision-th
// decimal (a first dropped digit of 5 to 9 rounds up), written in fixed-point form.
int formatExact(double magnitude, int precision, bool negative, char* out) {
    // "d.dddddddddddddddde+XXX": 17 significant digits and the decimal exponent.
    char scientific[32];
    auto printed = std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                                 std::chars_format::scientific, 16);
    char digits[18];
    digits[0] = scientific[0];
    std::memcpy(digits + 1, scientific + 2, 16);
    int exponent = 0;
    const char* e = std::find(scientific, printed.ptr, 'e');
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), printed.ptr, exponent);

    // Digits kept: those at or above the precision-th decimal.
    long kept = static_cast<long>(exponent) + precision + 1;
    if (kept > 17)
        kept = 17;
    if (kept < 0) {
        kept = 0;
    } else if (kept < 17 && digits[kept] >= '5') {
        // Round up; with no digit kept (kept == 0) this yields one unit of the last decimal.
        long i = kept - 1;
        for (; i >= 0 && digits[i] == '9'; --i)
            digits[i] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            // 9...9 rounded up to 10...0: one more leading digit.
            std::memmove(digits + 1, digits, static_cast<std::size_t>(kept));
            digits[0] = '1';
            ++exponent;
            ++kept;
        }
    }
    while (kept > 0 && digits[kept - 1] == '0' && exponent < kept - 1)
        --kept; // trailing zeros of the fraction

    char* p = out;
    if (negative)
        *p++ = '-';
    if (kept == 0) {
        *p++ = '0';
        return static_cast<int>(p - out);
    }
    if (exponent < 0) {
        *p++ = '0';
        *p++ = '.';
        for (int i = 0; i < -exponent - 1; ++i)
            *p++ = '0';
        std::memcpy(p, digits, static_cast<std::size_t>(kept));
        p += kept;
        return static_cast<int>(p - out);
    }
    // exponent + 1 integer digits, zeros beyond the kept ones, then the rest as fraction.
    const long integerDigits = static_cast<long>(exponent) + 1;
    for (long i = 0; i < integerDigits; ++i)
        *p++ = i < kept ? digits[i] : '0';
    if (kept > integerDigits) {
        *p++ = '.';
        std::memcpy(p, digits + integerDigits, static_cast<std::size_t>(kept - integerDigits));
        p += kept - integerDigits;
    }
    return static_cast<int>(p - out);
}

} // namespace

int ByteBuffer::formatNumber(double v, int precision, char* out) {
    const double magnitude = std::fabs(v);
    if (!std::isfinite(v) || magnitude < SMALLEST_WRITTEN) {
        out[0] = '0';
        return 1;
    }
    if (precision < 0)
        precision = 6; // as printf treats a negative precision
    const bool negative = std::signbit(v);
    const int length = formatFast(magnitude, precision, negative, out);
    return length >= 0 ? length : formatExact(magnitude, precision, negative, out);
}

} // namespace Keelson
