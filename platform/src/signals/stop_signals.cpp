#include <platform/stop_signals.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

namespace {

std::atomic<bool> g_pending{false};
std::atomic<bool> g_arrived{false};
int g_pipe[2] = {-1, -1};

void onStopSignal(int) {
    const int savedErrno = errno;
    g_pending.store(true);
    g_arrived.store(true);
    const char byte = 1;
    const ssize_t ignored = ::write(g_pipe[1], &byte, 1); // a full pipe is already readable
    (void)ignored;
    errno = savedErrno;
}

} // namespace

void installStopSignalHandler() {
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no restart: a blocking read returns
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    // A closed output pipe must not end the program in the middle of a run.
    std::signal(SIGPIPE, SIG_IGN);
}

bool stopSignalPending() {
    return g_pending.load();
}

bool stopSignalArrived() {
    return g_arrived.load();
}

bool takeStopSignal() {
    if (!g_pending.exchange(false))
        return false;
    char buffer[64];
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    return true;
}

int stopSignalFd() {
    return g_pipe[0];
}

} // namespace Platform
