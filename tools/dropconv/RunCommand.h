#pragma once

// One dropconv run: the single-instance lock, the window on the headless backend, the drop,
// the prompts on the terminal and the progress lines; returns the process exit code.

#include "CommandLine.h"

namespace Dropconv {

inline constexpr int kExitConverted = 0; // every file given was converted
inline constexpr int kExitNotAll = 1;    // some file was not converted, or none was a PDF
inline constexpr int kExitUsage = 2;     // usage errors, another instance running
inline constexpr int kExitStopped = 130; // stopped by an interrupt (Ctrl-C, SIGTERM)

int runCommand(const CommandLine& commandLine);

} // namespace Dropconv
