#include "abort_signals.h"

#include "exit_codes.h"

#include <csignal>
#include <cstring>

#include <limits.h>
#include <unistd.h>

namespace Converter {
namespace {

// Read by the signal handler; written only while the abort signals are blocked.
char g_cleanupPath[PATH_MAX + 1] = {};

constexpr int kAbortSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onAbortSignal(int) {
    if (g_cleanupPath[0] != '\0') {
        ::unlink(g_cleanupPath);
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
    action.sa_mask = abortSignalSet();
    for (int signal : kAbortSignals) {
        ::sigaction(signal, &action, nullptr);
    }
    // A parent may have started us with these signals blocked; a stop request must get through.
    const sigset_t set = abortSignalSet();
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void setAbortCleanupPath(const char* path) {
    const sigset_t set = abortSignalSet();
    sigset_t previous;
    ::sigprocmask(SIG_BLOCK, &set, &previous);
    if (path == nullptr) {
        g_cleanupPath[0] = '\0';
    } else {
        std::strncpy(g_cleanupPath, path, PATH_MAX);
        g_cleanupPath[PATH_MAX] = '\0';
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
