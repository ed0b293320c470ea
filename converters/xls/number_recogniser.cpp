/*
 * Turns a cell's text into a double and an Excel number format code that shows it as written.
 * normalised trims blanks and narrows full-width characters, parse splits the result into sign,
 * currency, digits and suffix as a Parts record or rejects it, valueOf reads the digits with
 * std::from_chars, and formatOf builds the format code from the same Parts. If any stage gives
 * nothing, recogniseNumber gives nothing.
 */
#include "number_recogniser.h"

#include <charconv>
#include <string>

namespace Converter::Xls {
namespace {

constexpr char16_t kWhiteTriangle = u'△';
constexpr char16_t kBlackTriangle = u'▲';
constexpr char16_t kYen = u'¥';
constexpr char16_t kFullWidthYen = u'￥';
constexpr char16_t kYenSuffix = u'円';
constexpr int kMaxSignificantDigits = 15; // what a double holds exactly

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u3000';
}

// Full-width digits and signs as their ASCII forms, the minus sign as a hyphen-minus.
char16_t narrow(char16_t c) {
    // Full-width digits are contiguous, so '５' maps to '5' by offset.
    if (c >= u'０' && c <= u'９') {
        return static_cast<char16_t>(c - u'０' + u'0');
    }
    switch (c) {
    case u'，':
        return u',';
    case u'．':
        return u'.';
    case u'％':
        return u'%';
    case u'（':
        return u'(';
    case u'）':
        return u')';
    case u'－':
    case u'\u2212':
        return u'-';
    default:
        return c;
    }
}

// Only blanks at the ends are trimmed; a blank inside the text later makes parse fail.
std::u16string normalised(const icu::UnicodeString& text) {
    int begin = 0;
    int end = text.length();
    while (begin < end && isBlank(text.charAt(begin))) {
        ++begin;
    }
    while (end > begin && isBlank(text.charAt(end - 1))) {
        --end;
    }
    std::u16string out;
    for (int i = begin; i < end; ++i) {
        out += narrow(text.charAt(i));
    }
    return out;
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// How the minus was written, so that formatOf can show negatives the same way.
enum class Negative { None, Minus, MinusAfterCurrency, Triangle, Parentheses };

// integerDigits and fractionDigits hold only the digits, without separators or the point.
struct Parts {
    Negative negative = Negative::None;
    char16_t triangle = 0;
    char16_t currency = 0; // ¥ or ￥ before the digits
    bool yenSuffix = false;
    bool closingDash = false; // "¥1,000-": the amount and nothing more
    bool percent = false;
    bool grouped = false;
    std::string integerDigits;
    std::string fractionDigits;
};

// Digits with optional thousands separators and decimals; false for anything else.
bool parseDigits(const std::u16string& s, std::size_t& i, Parts& parts) {
    // The first group holds 1 to 3 digits and each later group exactly 3, so "1,234,567" passes
    // while "12,34", "1234,567" and ",5" fail.
    std::size_t groupLength = 0;
    bool firstGroup = true;
    for (; i < s.size() && (isDigit(s[i]) || s[i] == u','); ++i) {
        if (s[i] == u',') {
            if (groupLength == 0 || groupLength > 3 || (!firstGroup && groupLength != 3)) {
                return false;
            }
            parts.grouped = true;
            firstGroup = false;
            groupLength = 0;
        } else {
            parts.integerDigits += static_cast<char>(s[i]);
            ++groupLength;
        }
    }
    // Also rejects text with no integer digits, such as ".5".
    if (groupLength == 0 || (parts.grouped && groupLength != 3)) {
        return false;
    }
    if (parts.integerDigits.size() > 1 && parts.integerDigits[0] == '0') {
        return false; // a code such as "007"
    }
    // A decimal point needs a digit after it, so "12." fails.
    if (i < s.size() && s[i] == u'.') {
        for (++i; i < s.size() && isDigit(s[i]); ++i) {
            parts.fractionDigits += static_cast<char>(s[i]);
        }
        if (parts.fractionDigits.empty()) {
            return false;
        }
    }
    return true;
}

// Accepts, in order: "(", "-" or a triangle; a yen sign, which may be followed by "-" when no sign
// came before it; the digits; then "%", "円", or a dash closing a yen amount that has no sign; and
// ")" when one was opened. "¥-1,200" gives MinusAfterCurrency.
std::optional<Parts> parse(const std::u16string& s) {
    Parts parts;
    std::size_t i = 0;
    auto take = [&](char16_t c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    if (take(u'(')) {
        parts.negative = Negative::Parentheses;
    } else if (take(u'-')) {
        parts.negative = Negative::Minus;
    } else if (i < s.size() && (s[i] == kWhiteTriangle || s[i] == kBlackTriangle)) {
        parts.negative = Negative::Triangle;
        parts.triangle = s[i++];
    }
    if (i < s.size() && (s[i] == kYen || s[i] == kFullWidthYen)) {
        parts.currency = s[i++];
        if (parts.negative == Negative::None && take(u'-')) {
            parts.negative = Negative::MinusAfterCurrency;
        }
    }
    if (!parseDigits(s, i, parts)) {
        return std::nullopt;
    }
    if (take(u'%')) {
        parts.percent = true;
    } else if (take(kYenSuffix)) {
        parts.yenSuffix = true;
    } else if (parts.currency != 0 && parts.negative == Negative::None && take(u'-')) {
        parts.closingDash = true;
    }
    if (parts.negative == Negative::Parentheses && !take(u')')) {
        return std::nullopt;
    }
    // The whole text must be used, and a yen sign never combines with "%" or "円".
    if (i != s.size() || (parts.currency != 0 && (parts.percent || parts.yenSuffix))) {
        return std::nullopt;
    }
    // Counts every digit written, so "1234567890.123456", with 16 digits, fails.
    if (parts.integerDigits.size() + parts.fractionDigits.size() > kMaxSignificantDigits) {
        return std::nullopt;
    }
    return parts;
}

std::optional<double> valueOf(const Parts& parts) {
    // Builds ASCII text for from_chars: "12.5%" gives "12.5e-2", read as 0.125.
    std::string digits = parts.integerDigits;
    if (!parts.fractionDigits.empty()) {
        digits += "." + parts.fractionDigits;
    }
    if (parts.percent) {
        digits += "e-2"; // scaled while parsing, so 0.1% is the double nearest 0.001
    }
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    // Zero stays unsigned, so "-0" gives 0 rather than -0.0; every other sign form negates.
    return parts.negative == Negative::None || value == 0 ? value : -value;
}

icu::UnicodeString quoted(char16_t c) {
    return icu::UnicodeString(u'"') + icu::UnicodeString(c) + icu::UnicodeString(u'"');
}

icu::UnicodeString formatOf(const Parts& parts) {
    const bool notation = parts.currency != 0 || parts.yenSuffix || parts.percent ||
                          parts.negative == Negative::Triangle ||
                          parts.negative == Negative::Parentheses ||
                          parts.negative == Negative::MinusAfterCurrency;
    icu::UnicodeString decimals;
    if (!parts.fractionDigits.empty()) {
        decimals = u".";
        for (std::size_t i = 0; i < parts.fractionDigits.size(); ++i) {
            decimals += u'0';
        }
    }
    // Amounts in accounting notation are grouped whenever grouping would not have shown.
    const bool grouped =
        parts.grouped || (notation && !parts.percent && parts.integerDigits.size() <= 3);
    const icu::UnicodeString number = icu::UnicodeString(grouped ? u"#,##0" : u"0") + decimals;
    // "42" and "-42" give General, "3.50" gives "0.00" and "1,200" gives "#,##0".
    if (!notation && !parts.grouped && decimals.isEmpty()) {
        return u"General";
    }
    const icu::UnicodeString prefix = parts.currency != 0 ? quoted(parts.currency) : "";
    const icu::UnicodeString suffix = parts.percent       ? icu::UnicodeString(u"%")
                                      : parts.yenSuffix   ? quoted(kYenSuffix)
                                      : parts.closingDash ? quoted(u'-')
                                                          : icu::UnicodeString();
    const icu::UnicodeString positive = prefix + number + suffix;
    switch (parts.negative) {
    case Negative::Triangle:
        // The second section shows the absolute value, so "△500" gives -500 with
        // "#,##0;\"△\"#,##0".
        return positive + u";" + quoted(parts.triangle) + prefix + number + suffix;
    case Negative::Parentheses:
        // "(1,200)" gives "#,##0;(#,##0)".
        return positive + u";(" + prefix + number + suffix + u")";
    case Negative::MinusAfterCurrency:
        return positive + u";" + prefix + u"-" + number + suffix;
    // A plain minus needs no section of its own, because Excel adds the minus sign to negatives
    // itself.
    case Negative::Minus:
    case Negative::None:
        break;
    }
    return positive;
}

} // namespace

std::optional<RecognisedNumber> recogniseNumber(const icu::UnicodeString& text) {
    const std::optional<Parts> parts = parse(normalised(text));
    if (!parts) {
        return std::nullopt;
    }
    const std::optional<double> value = valueOf(*parts);
    if (!value) {
        return std::nullopt;
    }
    return RecognisedNumber{*value, formatOf(*parts)};
}

} // namespace Converter::Xls
