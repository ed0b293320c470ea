#pragma once

#include <signal.h>

namespace Converter {

// SIGTERM, SIGINT and SIGHUP end the converter at once with the abort bit, after removing the
// temporary output file registered here, so that a stopped conversion leaves nothing behind.
void installAbortHandlers();

// Registers the temporary file to remove on abort (null: none). The path is copied.
void setAbortCleanupPath(const char* path);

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
