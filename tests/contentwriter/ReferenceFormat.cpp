#include "ReferenceFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace reference {

namespace {

// A non-negative big integer in base 10^9, least significant limb first.
class BigInteger {
public:
    explicit BigInteger(std::uint64_t value) {
        do {
            limbs_.push_back(static_cast<std::uint32_t>(value % BASE));
            value /= BASE;
        } while (value != 0);
    }

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % BASE);
            carry = product / BASE;
        }
        while (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry % BASE));
            carry /= BASE;
        }
    }

    std::string decimal() const {
        std::string text = std::to_string(limbs_.back());
        for (std::size_t i = limbs_.size() - 1; i-- > 0;) {
            const std::string part = std::to_string(limbs_[i]);
            text.append(9 - part.size(), '0');
            text.append(part);
        }
        return text;
    }

private:
    static constexpr std::uint64_t BASE = 1000000000;
    std::vector<std::uint32_t> limbs_;
};

// Adds one to the decimal digit string; returns true when a new leading digit appeared.
bool incrementDigits(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

} // namespace

std::string formatNumber(double v, int precision) {
    if (!std::isfinite(v) || std::fabs(v) < static_cast<double>(0.00001f))
        return "0";
    if (precision < 0)
        precision = 6;

    // |v| = mantissa * 2^exponent exactly, with an integer mantissa.
    int binaryExponent = 0;
    const double fraction = std::frexp(std::fabs(v), &binaryExponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int exponent = binaryExponent - 53;

    // digits with pointPosition digits before the decimal point (value = 0.digits * 10^pos).
    BigInteger number(mantissa);
    long pointPosition = 0;
    // Multiplied in steps of 2^30 or 5^13 (m / 2^k = m * 5^k / 10^k).
    for (int left = exponent; left > 0; left -= 30)
        number.multiply(std::uint32_t{1} << std::min(left, 30));
    for (int left = -exponent; left > 0; left -= 13) {
        std::uint32_t factor = 1;
        for (int i = 0; i < std::min(left, 13); ++i)
            factor *= 5;
        number.multiply(factor);
    }
    std::string digits = number.decimal();
    pointPosition = static_cast<long>(digits.size()) - (exponent < 0 ? -exponent : 0);

    // 17 significant digits, the exact value rounded half to even.
    if (digits.size() > 17) {
        const std::string dropped = digits.substr(17);
        digits.resize(17);
        const bool tie =
            dropped[0] == '5' && dropped.find_first_not_of('0', 1) == std::string::npos;
        const bool up = dropped[0] > '5' || (dropped[0] == '5' && !tie) ||
                        (tie && (digits.back() - '0') % 2 == 1);
        if (up && incrementDigits(digits)) {
            digits.pop_back();
            ++pointPosition;
        }
    }

    // Round at the precision-th decimal: keep pointPosition + precision digits.
    const long kept = pointPosition + precision;
    if (kept < 0) {
        digits.clear();
    } else if (kept < static_cast<long>(digits.size())) {
        const bool up = digits[static_cast<std::size_t>(kept)] >= '5';
        digits.resize(static_cast<std::size_t>(kept));
        if (up && incrementDigits(digits))
            ++pointPosition;
    }

    // Fixed notation with exactly precision decimals, as "%1.*f" writes it.
    std::string integerPart;
    std::string fractionPart;
    for (long position = 0; position < pointPosition; ++position)
        integerPart += position < static_cast<long>(digits.size())
                           ? digits[static_cast<std::size_t>(position)]
                           : '0';
    if (integerPart.empty())
        integerPart.push_back('0');
    for (long i = 0; i < precision; ++i) {
        const long position = pointPosition + i;
        fractionPart += position >= 0 && position < static_cast<long>(digits.size())
                            ? digits[static_cast<std::size_t>(position)]
                            : '0';
    }
    std::string text;
    if (std::signbit(v))
        text.push_back('-');
    text.append(integerPart);
    if (precision > 0) {
        text.push_back('.');
        text.append(fractionPart);
    }

    if (text.find('.') != std::string::npos) {
        while (text.size() > 1 && text.back() == '0')
            text.pop_back();
    }
    if (text.back() == '.')
        text.pop_back();

    // A whole number beyond the PDF integer range becomes a real.
    const bool whole = text.find('.') == std::string::npos;
    const std::string magnitude = text.substr(text[0] == '-' ? 1 : 0);
    if (whole && (magnitude.size() > 10 || (magnitude.size() == 10 && magnitude > "2147483647")))
        text += ".0";
    return text;
}

} // namespace reference
