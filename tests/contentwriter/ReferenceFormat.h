#pragma once

#include <string>

namespace reference {

// The number text of the content format, computed the slow and obvious way: the exact decimal
// expansion of v (big-integer arithmetic), rounded half to even to 17 significant digits, then
// rounded at the precision-th decimal with a first dropped digit of 5 to 9 rounding up, then
// written with precision decimals, trailing zeros and point removed; a whole number beyond
// +-2147483647 gains ".0". "0" below 1e-5f and for values that are not finite; a negative
// precision means 6.
std::string formatNumber(double v, int precision);

} // namespace reference
