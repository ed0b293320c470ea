/*
 * Tests recogniseNumber, which takes cell text and returns either a value plus a spreadsheet
 * number format that shows it as written, or nothing when the text is not clearly one number. The
 * accepted cases cover thousands separators, decimals, yen signs and suffixes, percentages,
 * full-width digits, and triangle and bracket negatives. The refused list holds near-misses such
 * as leading zeros, misplaced commas, dates, phone numbers, exponents and mixed markers.
 */
#include "number_recogniser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

using Converter::Xls::recogniseNumber;

namespace {

// toUTF8String appends to out and returns it, so the format compares as a plain std::string.
std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    return text.toUTF8String(out);
}

struct NumberCase {
    const char* text;
    double value;
    const char* format;
};

TEST(NumberRecogniserTest, NumbersWithTheFormatThatShowsThemAsWritten) {
    // Percentages are stored divided by 100, e.g. 12.5% gives 0.125 with format 0.0%. Trailing
    // decimals set the zeros in the format, e.g. 1234.50 gives 0.00. Triangle and bracket
    // negatives add a second format section, e.g. (500) gives -500 with #,##0;(#,##0).
    const NumberCase cases[] = {
        {"10", 10, "General"},
        {"0", 0, "General"},
        {"-10", -10, "General"},
        {"1234567", 1234567, "General"},
        {"120,000", 120000, "#,##0"},
        {"1,234,567", 1234567, "#,##0"},
        {"-1,200", -1200, "#,##0"},
        {"1,234.5", 1234.5, "#,##0.0"},
        {"1234.50", 1234.5, "0.00"},
        {"0.5", 0.5, "0.0"},
        {"¥1,200", 1200, "\"¥\"#,##0"},
        {"￥1,200", 1200, "\"￥\"#,##0"},
        {"¥500", 500, "\"¥\"#,##0"},
        {"¥1200", 1200, "\"¥\"0"},
        {"¥1,200.50", 1200.5, "\"¥\"#,##0.00"},
        {"-¥1,200", -1200, "\"¥\"#,##0"},
        {"¥-1,200", -1200, "\"¥\"#,##0;\"¥\"-#,##0"},
        {"1,200円", 1200, "#,##0\"円\""},
        {"¥1,000-", 1000, "\"¥\"#,##0\"-\""},
        {"￥１，０００－", 1000, "\"￥\"#,##0\"-\""},
        {"12.5%", 0.125, "0.0%"},
        {"12%", 0.12, "0%"},
        {"0.1%", 0.001, "0.0%"},
        {"1,234%", 12.34, "#,##0%"},
        {"１２０", 120, "General"},
        {"１２０，０００", 120000, "#,##0"},
        {"１２．５％", 0.125, "0.0%"},
        {"△500", -500, "#,##0;\"△\"#,##0"},
        {"▲1,500", -1500, "#,##0;\"▲\"#,##0"},
        {"△５００", -500, "#,##0;\"△\"#,##0"},
        {"△¥1,200", -1200, "\"¥\"#,##0;\"△\"\"¥\"#,##0"},
        {"(500)", -500, "#,##0;(#,##0)"},
        {"（５００）", -500, "#,##0;(#,##0)"},
        {"(1,234.5)", -1234.5, "#,##0.0;(#,##0.0)"},
        {"  120,000\u3000", 120000, "#,##0"},
        {"－１０", -10, "General"},
        {"123456789012345", 123456789012345.0, "General"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto number = recogniseNumber(icu::UnicodeString::fromUTF8(c.text));
        ASSERT_TRUE(number.has_value());
        // Values are compared exactly, not within a tolerance.
        EXPECT_EQ(number->value, c.value);
        EXPECT_EQ(utf8(number->numberFormat), c.format);
    }
}

TEST(NumberRecogniserTest, NegativeZeroIsStoredAsZero) {
    const auto number = recogniseNumber(icu::UnicodeString::fromUTF8("△0"));
    ASSERT_TRUE(number.has_value());
    // The negative marker on zero must not leave a negative zero in the stored value.
    EXPECT_FALSE(std::signbit(number->value));
}

TEST(NumberRecogniserTest, TextThatIsNotClearlyOneNumberStaysText) {
    // Fifteen digits is the longest accepted, since 123456789012345 passes above while sixteen
    // digits fail here in either width; a plus sign, a bare marker, or doubled or mixed markers
    // also stay text.
    const char* const texts[] = {
        "",
        "   ",
        "007",
        "00",
        "01.5",
        "0,123",
        "1,23",
        "12,3456",
        "1,234,56",
        ",123",
        "1,,234",
        "123,",
        ".5",
        "5.",
        "1.2.3",
        "2024/01/05",
        "2024-01-05",
        "R6.4.1",
        "12:30",
        "03-1234-5678",
        "090-1234-5678",
        "1e5",
        "+5",
        "5-",
        "△",
        "¥",
        "%",
        "-",
        "(500",
        "500)",
        "(-500)",
        "△-500",
        "(△500)",
        "¥¥1",
        "12.5%%",
        "¥12%",
        "¥1,200円",
        "1,000-",
        "△¥500-",
        "¥-500-",
        "1 000",
        "¥ 1,200",
        "10個",
        "No.10",
        "A-100",
        "1234567890123456",
        "0.1234567890123456",
        "１２３４５６７８９０１２３４５６",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(recogniseNumber(icu::UnicodeString::fromUTF8(text)).has_value());
    }
}

} // namespace
