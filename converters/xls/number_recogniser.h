#pragma once

#include <unicode/unistr.h>

#include <optional>

namespace Converter::Xls {

struct RecognisedNumber {
    double value = 0;
    icu::UnicodeString numberFormat; // "General" or an Excel format code
};

// The number a cell's text writes, with a number format that shows it the way it was written:
// digit grouping ("120,000"), decimals ("1,234.5"), percent ("12.5%" is 0.125), the yen sign
// before ("¥1,200", "￥1,200", also closed by a dash as in "¥1,200-") or "円" after, negatives as
// "-500", "△500", "▲500" or "(500)", and full-width digits and signs. Nothing when the text is not
// clearly one number: dates, times, phone numbers, codes with leading zeros ("007"), odd grouping,
// more than 15 digits.
std::optional<RecognisedNumber> recogniseNumber(const icu::UnicodeString& text);

} // namespace Converter::Xls
