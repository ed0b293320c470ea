#pragma once

// The --json output: one JSON object per file, one per line.

#include "conversion/ConvertFormat.h"

#include <string>
#include <string_view>

namespace Dropconv {

// A JSON string of bytes. Valid UTF-8 is kept as it is (with '"', '\' and control characters
// escaped); every byte that is not part of valid UTF-8 is written as the lone surrogate
// \udc80 to \udcff (0xdc00 + the byte), so that no two names look the same and the bytes can be
// had back (Python: os.fsencode of the parsed string).
std::string JsonString(std::string_view bytes);

// {"source":…,"output":…,"outcome":…,"reason":…,"status":…,"seconds":…}; output is null when
// none was planned, reason null when the file was converted.
std::string JobJson(const CConvertJob& job);

} // namespace Dropconv
