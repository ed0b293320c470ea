#pragma once

// Texts of the status line and the progress list during a conversion run.

#include "conversion/ConvertFormat.h"

#include <string>

namespace ProgressLines {

// "変換中です (2/5)"
std::string StatusLine(int current, int total);
std::string Separator();
std::string SourceLine(const CConvertJob& job);
std::string TargetLine(const CConvertJob& job);
std::string CancelledLine();
std::string ConvertingLine();
// "変換完了" for 0, "変換中止" for 32, otherwise "変換エラー（Status ： 10）" with the result in
// lower-case hexadecimal.
std::string OutcomeLine(int result);

} // namespace ProgressLines
