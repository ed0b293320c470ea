/*
 * Checks the library's number formatter against an independent reference implementation, on fixed
 * tables and on large sets of generated values. Each random family feeds values through
 * compareWithReference, which formats every value both ways and reports at most five differences.
 * All families draw from one shared fixed-seed generator, so the values a test sees depend on
 * which tests ran before it. Counts are divided by NUMBER_REFERENCE_SCALE so slower builds check
 * fewer values. The last test appends numbers and strings to a ByteBuffer to cover writing near
 * block ends.
 */
#include "inkwright26/ByteBuffer.h"

#include "ReferenceFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>

using Keelson::ByteBuffer;

namespace {

// Values per random family; the sanitizer build checks fewer (NUMBER_REFERENCE_SCALE).
#ifndef NUMBER_REFERENCE_SCALE
#define NUMBER_REFERENCE_SCALE 1
#endif
// With the default scale of 1 the counts stay as written; a scale of 10 would turn 200000 into
// 20000.
constexpr long scaled(long count) {
    return count / NUMBER_REFERENCE_SCALE;
}

// formatNumber writes into the caller's array of MAX_NUMBER_LENGTH bytes and returns the character
// count, which sets the string length; no terminator is relied on.
std::string formatted(double v, int precision) {
    char text[ByteBuffer::MAX_NUMBER_LENGTH];
    return std::string(text,
                       static_cast<std::size_t>(ByteBuffer::formatNumber(v, precision, text)));
}

// Compares the library's format with the reference for count values from next(); stops at the
// first few differences so that a fault is reported readably.
void compareWithReference(long count, const std::function<double()>& next,
                          const std::function<int()>& precision) {
    int differences = 0;
    for (long i = 0; i < count && differences < 5; ++i) {
        const double v = next();
        const int p = precision();
        const std::string expected = reference::formatNumber(v, p);
        const std::string actual = formatted(v, p);
        if (actual != expected) {
            ++differences;
            // std::hexfloat prints the exact bits of the value, so a failing case can be rebuilt
            // precisely.
            ADD_FAILURE() << "value " << std::hexfloat << v << std::defaultfloat << " (" << v
                          << ") precision " << p << ": library \"" << actual << "\", reference \""
                          << expected << "\"";
        }
    }
}

// The function-local static keeps one engine for the whole run; every test advances the same
// sequence.
std::mt19937_64& generator() {
    static std::mt19937_64 engine(20261212);
    return engine;
}

int defaultPrecision() {
    return 5;
}

int anyPrecision() {
    return static_cast<int>(generator()() % 13); // 0 to 12
}

} // namespace

TEST(NumberFormatReference, ReferenceAgreesWithTheDocumentedTable) {
    // Worked cases: 0.015625 is exactly halfway and rounds up to 0.01563, 2.5 at precision 0
    // becomes 3, 841.89f widens to a value just above 841.89, a tiny negative keeps its sign as
    // -0, and 0.000004 drops to a bare 0.
    EXPECT_EQ(reference::formatNumber(0.015625, 5), "0.01563");
    EXPECT_EQ(reference::formatNumber(841.89f, 5), "841.89001");
    EXPECT_EQ(reference::formatNumber(-0.001, 2), "-0");
    EXPECT_EQ(reference::formatNumber(2.5, 0), "3");
    EXPECT_EQ(reference::formatNumber(100.0, 0), "100");
    EXPECT_EQ(reference::formatNumber(0.000004, 5), "0");
}

// Whole numbers beyond the PDF integer range are written as reals; those within keep their form.
TEST(NumberFormatReference, WholeNumbersBeyondTheIntegerRangeAreReals) {
    struct Case {
        double value;
        int precision;
        const char* text;
    };
    // Integer form holds up to magnitude 2147483647; beyond it a .0 suffix makes the number a
    // real. Rounding can cross the limit: 2147483647.5 at precision 0 becomes 2147483648 and gains
    // .0. The float cases show the widened value with 17 significant digits followed by zeros.
    const Case cases[] = {
        {2147483647.0, 5, "2147483647"},
        {-2147483647.0, 5, "-2147483647"},
        {2147483647.4, 5, "2147483647.4"},
        {2147483647.4, 0, "2147483647"},
        {2147483647.5, 0, "2147483648.0"},
        {2147483648.0, 5, "2147483648.0"},
        {-2147483648.0, 5, "-2147483648.0"},
        {2147483648.25, 1, "2147483648.3"},
        {9999999999.0, 5, "9999999999.0"},
        {1e10, 0, "10000000000.0"},
        {static_cast<double>(3e9f), 5, "3000000000.0"},
        {static_cast<double>(1e20f), 5, "100000002004087730000.0"},
        {static_cast<double>(-1e20f), 5, "-100000002004087730000.0"},
        {static_cast<double>(std::numeric_limits<float>::max()), 5,
         "340282346638528860000000000000000000000.0"},
        {1000000000.0, 5, "1000000000"},
        {999999.9999999, 5, "1000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatted(c.value, c.precision), c.text);
        // Both the library and the reference must match the table, so neither can drift from the
        // documented form.
        EXPECT_EQ(reference::formatNumber(c.value, c.precision), c.text);
    }
}

TEST(NumberFormatReference, FloatsAroundTheIntegerLimits) {
    // Exponents from 31 to 40 put the floats between 2^31 and 2^40, straddling the point where
    // integer form gives way to reals; the sign is random.
    std::uniform_real_distribution<double> magnitude(31.0, 40.0);
    compareWithReference(
        scaled(200000),
        [&] {
            const auto f = static_cast<float>(std::exp2(magnitude(generator())));
            return static_cast<double>(generator()() % 2 ? f : -f);
        },
        anyPrecision);
}

TEST(NumberFormatReference, RandomFloatBitPatterns) {
    compareWithReference(
        scaled(1500000),
        [] {
            float f;
            do {
                // Any 32-bit pattern except NaN and infinities is used, so subnormals and the
                // largest floats are covered.
                f = std::bit_cast<float>(static_cast<std::uint32_t>(generator()()));
            } while (!std::isfinite(f));
            return static_cast<double>(f);
        },
        defaultPrecision);
}

TEST(NumberFormatReference, FloatsOfPageCoordinates) {
    std::uniform_real_distribution<float> coordinate(-20000.0f, 20000.0f);
    compareWithReference(
        scaled(1500000), [&] { return static_cast<double>(coordinate(generator())); },
        defaultPrecision);
}

TEST(NumberFormatReference, DoublesOverManyMagnitudes) {
    std::uniform_real_distribution<double> decade(-8.0, 22.0);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    compareWithReference(
        scaled(1500000),
        [&] {
            // A mantissa in [1, 10) times a power of ten from 10^-8 to 10^21.
            const double v = unit(generator()) * std::pow(10.0, std::floor(decade(generator())));
            return generator()() % 2 ? v : -v;
        },
        anyPrecision);
}

TEST(NumberFormatReference, RandomDoubleBitPatterns) {
    compareWithReference(
        scaled(300000),
        [] {
            double d;
            do {
                d = std::bit_cast<double>(generator()());
            } while (!std::isfinite(d));
            return d;
        },
        anyPrecision);
}

// Values at and next to the halfway points between two results, where the fast path must
// step aside and rounding direction matters most.
TEST(NumberFormatReference, HalfwayPointsAndTheirNeighbours) {
    std::uniform_int_distribution<std::int64_t> units(0, 100000000000LL);
    compareWithReference(
        scaled(1500000),
        [&] {
            const int p = 5;
            // For example 12345 units give 0.123455, halfway between two five-digit results; zero
            // to four nextafter steps then move it, toward zero for an odd count and upward for an
            // even one.
            double v = (static_cast<double>(units(generator())) + 0.5) / std::pow(10.0, p);
            const auto step = generator()() % 5;
            for (std::uint64_t i = 0; i < step; ++i)
                v = std::nextafter(v, step % 2 ? 0.0 : 1e300);
            return v;
        },
        defaultPrecision);
}

TEST(NumberFormatReference, IntegersAndSmallFractions) {
    std::uniform_int_distribution<int> integers(-2147483647, 2147483647);
    std::uniform_int_distribution<int> sixteenths(-160000, 160000);
    compareWithReference(
        scaled(500000),
        [&] {
            // Half the values are whole numbers across the int range, half are multiples of
            // 1/16384 up to about 9.77 in magnitude.
            return generator()() % 2 ? static_cast<double>(integers(generator()))
                                     : sixteenths(generator()) / 16.0 / 1024.0;
        },
        anyPrecision);
}

// Numbers appended to a buffer are written in place where there is room; many of them, with
// strings of varying length between them, reach every position near the end of a storage block.
TEST(NumberFormatReference, AppendedNumbersAcrossStorageBlocks) {
    std::uniform_real_distribution<float> coordinate(-20000.0f, 20000.0f);
    ByteBuffer buffer;
    std::string expected;
    const long count = scaled(400000);
    for (long i = 0; i < count; ++i) {
        double v;
        switch (i % 4) {
        case 0:
            v = static_cast<double>(coordinate(generator()));
            break;
        case 1:
            do {
                v = std::bit_cast<double>(generator()());
            } while (!std::isfinite(v));
            break;
        case 2:
            v = (static_cast<double>(generator()() % 100000000000ULL) + 0.5) / 1e5;
            break;
        default:
            // Up to 999999 scaled by a power of two from 2^-30 to 2^30, giving binary fractions
            // and large whole numbers.
            v = std::ldexp(static_cast<double>(generator()() % 1000000), (i % 61) - 30);
            break;
        }
        const int p = i % 3 == 0 ? ByteBuffer::HIGH_PRECISION : anyPrecision();
        // When the overload without a precision is used, the expected text still comes from
        // HIGH_PRECISION, so append(v) must format exactly as HIGH_PRECISION does.
        if (p == ByteBuffer::HIGH_PRECISION && i % 2 == 0)
            buffer.append(v);
        else
            buffer.append(v, p);
        // The expected text assumes each append, number or string, writes one leading space.
        expected += ' ' + reference::formatNumber(v, p);
        // Separators of zero to six characters shift where the next number falls relative to a
        // block end.
        const std::string separator(static_cast<std::size_t>(i % 7), 'x');
        buffer.append(separator.c_str());
        expected += ' ' + separator;
    }
    const std::string actual = buffer.toString();
    // Comparing the sizes first and then a bare boolean keeps a failure from printing two very
    // long strings.
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_TRUE(actual == expected);
}
