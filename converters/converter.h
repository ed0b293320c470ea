#pragma once

#include <string>
#include <vector>

namespace Converter {

// Runs one conversion as the program named by args[0] and returns the exit code (exit_codes.h).
// Reads TXR_COMMAND_KEY, DMC_TBLPATH / ZDL_DMC_TBLPATH and tmp / temp from the environment and
// the options from the per-user hive; explains every failure in one line on standard error.
int runConverter(const std::vector<std::string>& args);

} // namespace Converter
