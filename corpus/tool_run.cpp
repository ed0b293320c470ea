/*
 * Runs an external tool as a child process under a wall-clock limit and reports whether it
 * finished, its exit code and the time taken. resolve looks up argv[0] on PATH before the spawn.
 * runTool then polls the child every 500 ms and ends its process group once the limit passes.
 */
#include "tool_run.h"

#include <platform/process.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <unistd.h>

namespace Corpus {
namespace {

std::string resolve(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return program;
    }
    const char* path = std::getenv("PATH");
    // An unset PATH falls back to /usr/bin then /bin; the first executable match wins, and with
    // none the bare name goes to spawn.
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / program;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return program;
}

} // namespace

const char* systemPython() {
    return TEXTORRA_SYSTEM_PYTHON;
}

ToolRun runTool(const std::vector<std::string>& argv, const Platform::EnvironmentBlock& env,
                std::chrono::seconds timeout) {
    using Clock = std::chrono::steady_clock;
    ToolRun run;
    const Clock::time_point start = Clock::now();
    Platform::ChildProcess child = Platform::ChildProcess::spawn(resolve(argv.at(0)), argv, env);
    if (!child.isStarted()) {
        // A child that never started returns the defaults: not finished, exit code -1, zero
        // seconds.
        return run;
    }
    while (child.wait(std::chrono::milliseconds(500)) ==
           Platform::ChildProcess::WaitResult::Running) {
        // The limit is checked only between polls, so a run can go up to about half a second past
        // it before being ended.
        if (Clock::now() - start > timeout) {
            child.terminateGroup();
            run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
            return run;
        }
    }
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    run.finished = true;
    // An unreadable exit code leaves exitCode at -1 while finished stays true.
    if (child.exitCode() != Platform::kExitCodeUnreadable) {
        run.exitCode = static_cast<int>(child.exitCode());
    }
    return run;
}

} // namespace Corpus
