/*
 * Tests ByteBuffer, the accumulator for content-stream bytes. A table of single calls fixes the
 * exact bytes each overload leaves on an empty buffer and is run twice, once as is and once under
 * a locale with a decimal comma. Numbers and C strings are written after a space, while chars,
 * std::string and data ranges go in bare. The other tests cover chaining, flat copies, copying,
 * streaming out, the static HIGH_PRECISION and handing the bytes to a PDFStream.
 */
#include "inkwright26/ByteBuffer.h"
#include "keelson/PDFSmartPtr.h"
#include "keelson/PDFStream.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

using Keelson::ByteBuffer;

namespace {

// One table row: the call as text for SCOPED_TRACE, the call itself, and the bytes it must leave.
struct Case {
    std::string call;
    std::function<void(ByteBuffer&)> write;
    std::string bytes;
};

// The bytes one call writes on an empty buffer.
const std::vector<Case>& singleCallCases() {
    // Numbers keep five decimals, a dropped 5 rounding away from zero (0.015625 gives 0.01563); a
    // float is written from its exact value, so 841.89f gives 841.89001; magnitudes below the
    // float nearest 0.00001, -0.0 and values that are not finite give 0, even at precision 8. A
    // negative precision means six, precision 30 stops at 17 significant digits, and whole numbers
    // beyond the int range gain ".0". write keeps the low byte, 0x141 giving A, and a null C
    // string leaves only the space.
    static const std::vector<Case> cases = {
        {"append(0.0f)", [](ByteBuffer& b) { b.append(0.0f); }, " 0"},
        {"append(1.0f)", [](ByteBuffer& b) { b.append(1.0f); }, " 1"},
        {"append(10.0f)", [](ByteBuffer& b) { b.append(10.0f); }, " 10"},
        {"append(100.0f)", [](ByteBuffer& b) { b.append(100.0f); }, " 100"},
        {"append(0.5f)", [](ByteBuffer& b) { b.append(0.5f); }, " 0.5"},
        {"append(-0.5f)", [](ByteBuffer& b) { b.append(-0.5f); }, " -0.5"},
        {"append(0.1f)", [](ByteBuffer& b) { b.append(0.1f); }, " 0.1"},
        {"append(1.0f/3)", [](ByteBuffer& b) { b.append(1.0f / 3); }, " 0.33333"},
        {"append(2.0f/3)", [](ByteBuffer& b) { b.append(2.0f / 3); }, " 0.66667"},
        {"append(0.000004)", [](ByteBuffer& b) { b.append(0.000004); }, " 0"},
        {"append(0.00001f)", [](ByteBuffer& b) { b.append(0.00001f); }, " 0.00001"},
        {"append(-0.00001f)", [](ByteBuffer& b) { b.append(-0.00001f); }, " -0.00001"},
        {"append(0.015625)", [](ByteBuffer& b) { b.append(0.015625); }, " 0.01563"},
        {"append(-0.015625)", [](ByteBuffer& b) { b.append(-0.015625); }, " -0.01563"},
        // The threshold is the float nearest to 0.00001 (9.99999974737875e-06), not 1e-5.
        {"append(9.9999999e-6)", [](ByteBuffer& b) { b.append(9.9999999e-6); }, " 0.00001"},
        {"append(-9.9999998e-6)", [](ByteBuffer& b) { b.append(-9.9999998e-6); }, " -0.00001"},
        {"append(9.9999997e-6)", [](ByteBuffer& b) { b.append(9.9999997e-6); }, " 0"},
        {"append(841.89f)", [](ByteBuffer& b) { b.append(841.89f); }, " 841.89001"},
        {"append(595.28f)", [](ByteBuffer& b) { b.append(595.28f); }, " 595.28003"},
        {"append(123456.789f)", [](ByteBuffer& b) { b.append(123456.789f); }, " 123456.78906"},
        {"append(2147483647)", [](ByteBuffer& b) { b.append(2147483647); }, " 2147483647"},
        {"append(-5)", [](ByteBuffer& b) { b.append(-5); }, " -5"},
        {"append(3.14159, 2)", [](ByteBuffer& b) { b.append(3.14159, 2); }, " 3.14"},
        {"append(2.5, 0)", [](ByteBuffer& b) { b.append(2.5, 0); }, " 3"},
        {"append(100.0, 0)", [](ByteBuffer& b) { b.append(100.0, 0); }, " 100"},
        {"append(-0.001, 2)", [](ByteBuffer& b) { b.append(-0.001, 2); }, " -0"},
        {"append(\"m\")", [](ByteBuffer& b) { b.append("m"); }, " m"},
        {"append(\" m\")", [](ByteBuffer& b) { b.append(" m"); }, "  m"},
        {"append('[')", [](ByteBuffer& b) { b.append('['); }, "["},
        {"append(string)", [](ByteBuffer& b) { b.append(std::string("/F1")); }, "/F1"},
        {"append(data, 2, 3)", [](ByteBuffer& b) { b.append("abcdef", 2, 3); }, "cde"},
        {"write(0x141)", [](ByteBuffer& b) { b.write(0x141); }, "A"},
        {"write(data, 1, 2)", [](ByteBuffer& b) { b.write("xyz", 1, 2); }, "yz"},
        {"append_i('\\n')", [](ByteBuffer& b) { b.append_i('\n'); }, "\n"},
        // Values beyond the usual ones.
        {"append(NaN)", [](ByteBuffer& b) { b.append(std::nan("")); }, " 0"},
        {"append(inf)", [](ByteBuffer& b) { b.append(std::numeric_limits<double>::infinity()); },
         " 0"},
        {"append(-inf float)",
         [](ByteBuffer& b) { b.append(-std::numeric_limits<float>::infinity()); }, " 0"},
        {"append(-0.0)", [](ByteBuffer& b) { b.append(-0.0); }, " 0"},
        {"append(1e20)", [](ByteBuffer& b) { b.append(1e20); }, " 100000000000000000000.0"},
        {"append(2^100)", [](ByteBuffer& b) { b.append(std::ldexp(1.0, 100)); },
         " 12676506002282294" + std::string(14, '0') + ".0"},
        {"append(1.5e300)", [](ByteBuffer& b) { b.append(1.5e300); },
         " 15000000000000001" + std::string(284, '0') + ".0"},
        {"append(0.999996)", [](ByteBuffer& b) { b.append(0.999996); }, " 1"},
        {"append(-9.999995, 5)", [](ByteBuffer& b) { b.append(-9.999995, 5); }, " -10"},
        {"append(0.1, 30)", [](ByteBuffer& b) { b.append(0.1, 30); }, " 0.10000000000000001"},
        {"append(3e-5, 400)", [](ByteBuffer& b) { b.append(3e-5, 400); },
         " 0.000030000000000000001"},
        {"append(0.125, -1)", [](ByteBuffer& b) { b.append(0.125, -1); }, " 0.125"},
        {"append(1.0/3, -5)", [](ByteBuffer& b) { b.append(1.0 / 3, -5); }, " 0.333333"},
        {"append(-2.5, INT_MAX)", [](ByteBuffer& b) { b.append(-2.5, INT_MAX); }, " -2.5"},
        {"append(data, -1, 2)", [](ByteBuffer& b) { b.append("abc", -1, 2); }, ""},
        {"append(2.5e-6, 8)", [](ByteBuffer& b) { b.append(2.5e-6, 8); }, " 0"},
        {"append(null string)", [](ByteBuffer& b) { b.append(static_cast<const char*>(nullptr)); },
         " "},
        {"appendHex('\\xAF')", [](ByteBuffer& b) { b.appendHex('\xAF'); }, "AF"},
    };
    return cases;
}

} // namespace

TEST(ByteBuffer, EachCallWritesItsBytes) {
    for (const auto& c : singleCallCases()) {
        SCOPED_TRACE(c.call);
        ByteBuffer buffer;
        c.write(buffer);
        EXPECT_EQ(buffer.toString(), c.bytes);
        // size() must count exactly the bytes toString returns.
        EXPECT_EQ(buffer.size(), static_cast<int>(c.bytes.size()));
    }
}

TEST(ByteBuffer, NumbersIgnoreALocaleWithADecimalComma) {
    // When the locale is missing the test stops here, before anything is changed, so nothing needs
    // restoring.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is missing; scripts/install-deps.sh generates it";
    // Sets the C++ global locale on top of the C locale; both are put back at the end, which
    // EXPECT failures in between do not skip.
    const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
    char printed[16];
    // snprintf follows the C locale, so "0,5" proves the comma locale is in force and the table
    // run below means something.
    std::snprintf(printed, sizeof printed, "%.1f", 0.5);
    EXPECT_STREQ(printed, "0,5") << "the locale did not take effect";

    for (const auto& c : singleCallCases()) {
        SCOPED_TRACE(c.call);
        ByteBuffer buffer;
        c.write(buffer);
        EXPECT_EQ(buffer.toString(), c.bytes);
    }
    std::setlocale(LC_ALL, "C");
    std::locale::global(previous);
}

TEST(ByteBuffer, AppendsChainIntoOneLine) {
    ByteBuffer buffer;
    // Each append returns the buffer; SPACE adds one byte with no space before it, so 10, SPACE
    // and 20 give " 10  20".
    buffer.append(10.0f).append(ByteBuffer::SPACE).append(20.0f).append(" m").append_i('\n');
    EXPECT_EQ(buffer.toString(), " 10  20  m\n");
}

TEST(ByteBuffer, SizeAndFlatCopies) {
    ByteBuffer buffer;
    EXPECT_EQ(buffer.size(), 0);
    const char* empty = buffer.getBuffer();
    // An empty buffer still yields a non-null flat pointer.
    EXPECT_NE(empty, nullptr);

    buffer.append(" m");
    EXPECT_EQ(buffer.size(), 3);
    buffer.append(std::string("a\0b", 3));
    const char* flat = buffer.getBuffer();
    // The NUL appended above is kept; the flat copy is read with an explicit length of six because
    // a C-string read would stop at it.
    EXPECT_EQ(std::string(flat, 6), std::string("  ma\0b", 6));
    // A second call makes a new, complete copy.
    const char* again = buffer.getBuffer();
    EXPECT_EQ(std::string(again, 6), std::string("  ma\0b", 6));
    EXPECT_EQ(buffer.toString(), buffer.toByteArray());
    EXPECT_EQ(buffer.toString().size(), 6U);
}

TEST(ByteBuffer, AppendingABufferCopiesAllItsBytes) {
    ByteBuffer a;
    ByteBuffer b;
    a.append("q").append_i('\n');
    b.append(1.5f).append(" w").append_i('\n');
    a.append(b);
    EXPECT_EQ(a.toString(), " q\n 1.5  w\n");
    EXPECT_EQ(b.toString(), " 1.5  w\n");
    // A buffer appended to itself ends up holding its earlier content twice.
    a.append(a);
    EXPECT_EQ(a.toString(), " q\n 1.5  w\n q\n 1.5  w\n");
}

TEST(ByteBuffer, CopiesHoldTheSameBytesIndependently) {
    ByteBuffer original;
    // 5000 numbers, each with " l", give roughly 40 kilobytes, so the copy has a large buffer to
    // duplicate.
    for (int i = 0; i < 5000; ++i)
        original.append(i).append(" l");
    const std::string bytes = original.toString();
    ByteBuffer copy(original);
    EXPECT_EQ(copy.toString(), bytes);
    // Appending to the copy must leave the original's bytes unchanged.
    copy.append('x');
    EXPECT_EQ(original.toString(), bytes);

    ByteBuffer assigned;
    assigned.append("old");
    const char* flat = assigned.getBuffer();
    assigned = original;
    EXPECT_EQ(std::string(flat, 4), " old"); // the earlier flat copy stays readable
    EXPECT_EQ(assigned.toString(), bytes);
}

TEST(ByteBuffer, WriteToPassesEveryByte) {
    ByteBuffer buffer;
    std::string expected;
    for (int i = 0; i < 20000; ++i) {
        // i % 251 cycles through byte values 0 to 250, NUL included, across 20000 bytes.
        buffer.append(static_cast<char>(i % 251));
        expected.push_back(static_cast<char>(i % 251));
    }
    std::ostringstream out;
    buffer.writeTo(out);
    EXPECT_EQ(out.str(), expected);
}

TEST(ByteBuffer, ResetKeepsTheBytes) {
    ByteBuffer buffer;
    buffer.append("BT");
    // reset does not empty the buffer; the bytes written before it are still there.
    buffer.reset();
    EXPECT_EQ(buffer.toString(), " BT");
}

TEST(ByteBuffer, HighPrecisionAppliesToLaterNumbers) {
    const int saved = ByteBuffer::HIGH_PRECISION;
    // HIGH_PRECISION is static and read at each float append: 0.125 gives 0.13 while it is 2 and
    // 0.125 once restored, and ints are unaffected. It is restored before the assertion so no
    // later test sees the changed value.
    ByteBuffer::HIGH_PRECISION = 2;
    ByteBuffer buffer;
    buffer.append(0.125f).append(1.0f).append(2);
    ByteBuffer::HIGH_PRECISION = saved;
    buffer.append(0.125f);
    EXPECT_EQ(buffer.toString(), " 0.13 1 2 0.125");
}

TEST(ByteBuffer, AppendToSharesTheBytesHeldNow) {
    ByteBuffer buffer;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        buffer.append(static_cast<float>(i) / 8).append(" l").append_i('\n');
        // Eighths are exact in binary, so the expected text can be built with integer arithmetic:
        // i = 13 gives " 1.625  l".
        static const char* const eighths[] = {"",   ".125", ".25", ".375",
                                              ".5", ".625", ".75", ".875"};
        expected.append(" ").append(std::to_string(i / 8)).append(eighths[i % 8]).append("  l\n");
    }
    ASSERT_TRUE(buffer.toString() == expected);
    Keelson::PDFSmartPtr<Keelson::PDFStream> stream(new Keelson::PDFStream);
    // The stream already holds one byte, so appendTo must add after it: the length becomes the
    // buffer's size plus one.
    stream->setContent("%", 1);
    buffer.appendTo(*stream);
    // Bytes appended after appendTo must not reach the stream.
    buffer.append(" S").append_i('\n');
    EXPECT_EQ(stream->getContentLength(), static_cast<long>(expected.size()) + 1);
    EXPECT_EQ(stream->getContent(), "%" + expected);
    EXPECT_EQ(buffer.toString(), expected + "  S\n");
}
