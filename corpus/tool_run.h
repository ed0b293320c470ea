#pragma once

#include <platform/environment.h>

#include <chrono>
#include <string>
#include <vector>

namespace Corpus {

struct ToolRun {
    bool finished = false; // ended on its own within the time allowed
    int exitCode = -1;     // when finished and not ended by a signal
    double seconds = 0;    // wall-clock time from start to end
};

// The python3 that Debian's python3-xlrd belongs to (another one may come first on PATH).
const char* systemPython();

// Runs argv[0] (searched on PATH when it has no slash) as a child process to its end, or ends
// it once timeout has passed.
ToolRun runTool(const std::vector<std::string>& argv, const Platform::EnvironmentBlock& env,
                std::chrono::seconds timeout = std::chrono::seconds(120));

} // namespace Corpus
