#pragma once

#include <string>
#include <string_view>

namespace Platform {

// $TMPDIR when it names an absolute path, else "/tmp"; never ends in '/'.
std::string systemTempFolder();

// Creates a new private folder <parent>/<prefix>XXXXXX (mode 0700, race-free) and returns its
// path without a trailing separator, or an empty text when it could not be made.
std::string createPrivateTempFolder(const std::string& parent, std::string_view prefix = "_tmp");
std::string createPrivateTempFolder();

} // namespace Platform
