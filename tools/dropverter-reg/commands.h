#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace RegTool {

// Exit codes: 0 success, 1 the key or value does not exist (or the hive refused the
// operation), 2 the command line is wrong.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

int runCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

} // namespace RegTool
