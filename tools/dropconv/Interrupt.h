#pragma once

// Ctrl-C as the stop request: SIGINT (and SIGTERM, SIGHUP) set a flag and wake whoever waits
// for input. SIGPIPE is ignored.

namespace Dropconv {

void InstallInterruptHandler();
// Whether SIGINT arrived since the last TakeInterrupt().
bool InterruptPending();
bool TakeInterrupt();
// Whether SIGINT (or SIGTERM, SIGHUP) arrived at any time: the run counts as stopped.
bool InterruptArrived();
// Readable once SIGINT has arrived (a pipe the handler writes to); for poll().
int InterruptFd();

} // namespace Dropconv
