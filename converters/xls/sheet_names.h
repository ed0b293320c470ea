#pragma once

#include <unicode/unistr.h>

#include <vector>

namespace Converter::Xls {

inline constexpr int kMaxSheetName = 31;

// A name Excel accepts for a new sheet beside the taken ones: the characters []:*?/\ and control
// characters become "_", no apostrophe at either end, at most 31 UTF-16 units (never half a
// pair), "Sheet" when nothing is left, and " (2)", " (3)", ... appended while the name equals a
// taken one or the reserved "History", ignoring case.
icu::UnicodeString validSheetName(const icu::UnicodeString& wanted,
                                  const std::vector<icu::UnicodeString>& taken);

} // namespace Converter::Xls
