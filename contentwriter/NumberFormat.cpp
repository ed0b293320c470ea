#include "inkwright26/ByteBuffer.h"

#include "NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Keelson {

namespace {

// Magnitudes below this float (9.99999974737875e-06) are written as "0".
constexpr float SMALLEST_WRITTEN = 0.00001f;
// Magnitudes below this always round to a whole number within the PDF integer range.
constexpr double INTEGER_LIMIT = 2147483647.0;

constexpr double POWERS_OF_TEN[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr int FAST_PRECISION_LIMIT = 9;
// Scaled magnitudes below this keep the fast path's error under FAST_PATH_MARGIN (see below).
constexpr double FAST_PATH_LIMIT = 1e13;
constexpr double FAST_PATH_MARGIN = 1.0 / 256;

// The two digits of each number from 00 to 99.
constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes rounded / 10^precision: the whole part, and when the fraction is not zero a point and
// the precision-digit fraction without its trailing zeros. rounded is below 10^14; out needs
// SHORT_NUMBER_ROOM bytes.
int writeScaled(std::uint64_t rounded, int precision, bool negative, char* out) {
    // The digits of rounded, right-aligned at digits + 24 and padded with zeros so that there
    // is at least one whole digit. The zeros before them also make the fixed-size copies below
    // read only set bytes.
    char digits[48];
    std::memset(digits, '0', sizeof digits);
    char* end = digits + 24;
    char* p = end;
    // Four digits per step, then the last one to four.
    while (rounded >= 10000) {
        const std::uint64_t rest = rounded / 10000;
        const auto four = static_cast<std::uint32_t>(rounded - rest * 10000);
        const std::uint32_t high = four / 100;
        p -= 4;
        std::memcpy(p, DIGIT_PAIRS + 2 * high, 2);
        std::memcpy(p + 2, DIGIT_PAIRS + 2 * (four - high * 100), 2);
        rounded = rest;
    }
    auto last = static_cast<std::uint32_t>(rounded);
    if (last >= 100) {
        const std::uint32_t high = last / 100;
        p -= 2;
        std::memcpy(p, DIGIT_PAIRS + 2 * (last - high * 100), 2);
        last = high;
    }
    p -= 2;
    std::memcpy(p, DIGIT_PAIRS + 2 * last, 2);
    if (last < 10)
        ++p;
    if (end - p < precision + 1)
        p = end - (precision + 1);
    const long whole = (end - p) - precision;
    int fraction = precision;
    while (fraction > 0 && end[-1] == '0') {
        --end;
        --fraction;
    }

    char* q = out;
    *q = '-';
    q += negative ? 1 : 0;
    // At most 14 whole digits and 9 decimals: fixed 16-byte copies, the text's end set after.
    std::memcpy(q, p, 16);
    q += whole;
    if (fraction > 0) {
        *q++ = '.';
        std::memcpy(q, p + whole, 16);
        q += fraction;
    }
    return static_cast<int>(q - out);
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

// PDF integers end at 2147483647 in magnitude. A whole number beyond that is written as a real
// (a point and one zero added), which every reader takes; out needs two bytes beyond the text.
int asRealBeyondIntegerRange(char* out, int length) {
    if (std::memchr(out, '.', static_cast<std::size_t>(length)) != nullptr)
        return length;
    const int sign = out[0] == '-' ? 1 : 0;
    const int digits = length - sign;
    if (digits < 10 || (digits == 10 && std::memcmp(out + sign, "2147483647", 10) <= 0))
        return length;
    out[length] = '.';
    out[length + 1] = '0';
    return length + 2;
}

} // namespace

int detail::formatShortNumber(double v, int precision, char* out) {
    const double magnitude = std::fabs(v);
    // Not-a-number fails the comparison too.
    if (!(magnitude >= SMALLEST_WRITTEN) || std::isinf(magnitude)) {
        out[0] = '0';
        return 1;
    }
    if (precision < 0)
        precision = 6; // as printf treats a negative precision
    const int length = formatFast(magnitude, precision, std::signbit(v), out);
    if (length < 0 || magnitude < INTEGER_LIMIT)
        return length;
    return asRealBeyondIntegerRange(out, length);
}

int ByteBuffer::formatNumber(double v, int precision, char* out) {
    // out has room for MAX_NUMBER_LENGTH characters, more than the short form needs.
    static_assert(MAX_NUMBER_LENGTH >= detail::SHORT_NUMBER_ROOM);
    if (const int length = detail::formatShortNumber(v, precision, out); length >= 0)
        return length;
    const int length =
        formatExact(std::fabs(v), precision < 0 ? 6 : precision, std::signbit(v), out);
    return asRealBeyondIntegerRange(out, length);
}

} // namespace Keelson
