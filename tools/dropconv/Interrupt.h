#pragma once

// Ctrl-C as the stop request: SIGINT (and SIGTERM, SIGHUP) set a flag and wake whoever waits
// for input. SIGPIPE is ignored.

namespace Dropconv {

void InstallInterruptHandler();
// Whether SIGINT arrived since the last TakeInterrupt().
bool InterruptPending();
bool TakeInterrupt();
// Readable once SIGINT has arrived (a pipe the handler writes to); for poll().
int InterruptFd();

} // namespace Dropconv
