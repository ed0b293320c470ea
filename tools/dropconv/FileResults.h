#pragma once

// The result of every file given to dropconv, taken from the window's job values after the run.

#include "conversion/ConvertFormat.h"

#include <cstdio>
#include <string>
#include <vector>

namespace Dropconv {

// One job per file given, in the order given: the run's job when the file was queued, its
// refusal when the drop refused it. A file the window never took is refused as not converted.
std::vector<CConvertJob> ResultsInGivenOrder(const std::vector<std::string>& files,
                                             const std::vector<CConvertJob>& jobs,
                                             const std::vector<CConvertJob>& refusals);

// "dropconv: FILE: REASON" for every file that was not converted.
void PrintReasons(std::FILE* out, const std::vector<CConvertJob>& results);

// 0 when every file was converted, otherwise 1 (also when there is no file).
int ExitCodeOf(const std::vector<CConvertJob>& results);

} // namespace Dropconv
