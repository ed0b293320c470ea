#pragma once

#include <signal.h>

namespace Converter {

// SIGTERM, SIGINT and SIGHUP end the converter at once with the abort bit, after removing the
// temporary output file registered here, so that a stopped conversion leaves nothing behind.
// SIGXCPU (the CPU-time limit) ends it the same way with the conversion-failed bit.
void installAbortHandlers();

// Registers the temporary file to remove on abort: name in the folder open as folderFd (null
// name: none). The name is copied.
void setAbortCleanupFile(int folderFd, const char* name);

// Blocks the abort signals for its lifetime: a stop request waits until the guarded steps
// (creating a file and registering it for cleanup) are done.
class AbortSignalGuard {
public:
    AbortSignalGuard();
    ~AbortSignalGuard();
    AbortSignalGuard(const AbortSignalGuard&) = delete;
    AbortSignalGuard& operator=(const AbortSignalGuard&) = delete;

private:
    sigset_t m_previous;
};

// Holds back the abort signals from now on: once the output is complete a late stop request
// no longer turns a finished conversion into an aborted one.
void holdAbortSignals();

} // namespace Converter
