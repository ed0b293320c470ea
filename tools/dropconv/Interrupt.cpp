#include "Interrupt.h"

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Dropconv {

namespace {

std::atomic<bool> g_pending{false};
std::atomic<bool> g_arrived{false};
int g_pipe[2] = {-1, -1};

void OnInterrupt(int) {
    g_pending.store(true);
    g_arrived.store(true);
    const char byte = 1;
    const ssize_t ignored = write(g_pipe[1], &byte, 1); // the pipe may be full: already awake
    (void)ignored;
}

} // namespace

void InstallInterruptHandler() {
    if (g_pipe[0] < 0 && pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no restart: a blocking read returns
    // A hang-up or a polite kill stops the run like Ctrl-C, so that no converter is left
    // running with a password in the store.
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    // A closed output pipe must not end the program in the middle of a run.
    std::signal(SIGPIPE, SIG_IGN);
}

bool InterruptArrived() {
    return g_arrived.load();
}

bool InterruptPending() {
    return g_pending.load();
}

bool TakeInterrupt() {
    if (!g_pending.exchange(false))
        return false;
    char buffer[64];
    while (read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    return true;
}

int InterruptFd() {
    return g_pipe[0];
}

} // namespace Dropconv
