#pragma once

#include <cstddef>
#include <string>

namespace Keelson::detail {

// Locale-independent text of numbers in PDF syntax (no exponent).
std::string integerText(long value);
// The shortest fixed-point text that reads back as value; "0" for values that are not finite.
std::string realText(double value);
std::string realText(float value);

} // namespace Keelson::detail
