/*
 * Lets a stop signal end the converter at once and remove the temporary output file registered in
 * shared globals. The handlers read those globals, and every write to them happens with the abort
 * signals blocked, so a handler never sees a half-written name. Handlers must be installed before
 * any file is registered.
 */
#include "abort_signals.h"

#include "exit_codes.h"

#include <csignal>
#include <cstring>

#include <limits.h>
#include <unistd.h>

namespace Converter {
namespace {

// Read by the signal handlers; written only while the abort signals are blocked.
char g_cleanupName[NAME_MAX + 1] = {};
// An empty name with folder -1 means there is nothing to remove.
int g_cleanupFolder = -1;

constexpr int kAbortSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGXCPU};

void removeCleanupFile() {
    if (g_cleanupName[0] != '\0') {
        ::unlinkat(g_cleanupFolder, g_cleanupName, 0);
    }
}

// Uses only unlinkat, write and _exit. _exit skips destructors and atexit handlers, which could
// otherwise run in the middle of interrupted code.
extern "C" void onAbortSignal(int signal) {
    removeCleanupFile();
    if (signal == SIGXCPU) {
        static const char kMessage[] = "converter: the document needs more processor time than "
                                       "a conversion may take\n";
        // Writes straight to descriptor 2. The size leaves out the terminating NUL of the array.
        [[maybe_unused]] const ssize_t written = ::write(2, kMessage, sizeof kMessage - 1);
        ::_exit(ExitConversionFailed);
    }
    ::_exit(ExitAborted);
}

sigset_t abortSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kAbortSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

} // namespace

void installAbortHandlers() {
    struct sigaction action {};
    action.sa_handler = &onAbortSignal;
    // All four signals stay blocked while a handler runs, so a second stop request cannot
    // interrupt the cleanup of the first.
    action.sa_mask = abortSignalSet();
    for (int signal : kAbortSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    // A parent may have started us with these signals blocked; a stop request must get through.
    const sigset_t set = abortSignalSet();
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void setAbortCleanupFile(int folderFd, const char* name) {
    const sigset_t set = abortSignalSet();
    sigset_t previous;
    ::sigprocmask(SIG_BLOCK, &set, &previous);
    if (name == nullptr) {
        g_cleanupName[0] = '\0';
        g_cleanupFolder = -1;
    } else {
        // A longer name is cut to NAME_MAX bytes, and the terminator is set by hand because
        // strncpy omits it on truncation.
        std::strncpy(g_cleanupName, name, NAME_MAX);
        g_cleanupName[NAME_MAX] = '\0';
        g_cleanupFolder = folderFd;
    }
    ::sigprocmask(SIG_SETMASK, &previous, nullptr);
}

AbortSignalGuard::AbortSignalGuard() {
    const sigset_t set = abortSignalSet();
    ::sigprocmask(SIG_BLOCK, &set, &m_previous);
}

AbortSignalGuard::~AbortSignalGuard() {
    ::sigprocmask(SIG_SETMASK, &m_previous, nullptr);
}

void holdAbortSignals() {
    const sigset_t set = abortSignalSet();
    ::sigprocmask(SIG_BLOCK, &set, nullptr);
}

} // namespace Converter
