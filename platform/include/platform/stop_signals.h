#pragma once

// SIGINT, SIGTERM and SIGHUP (Ctrl-C, kill, the end of the session) as a stop request that the
// program handles in its normal close path: the handler only notes the signal and makes a
// descriptor readable, which the program's event loop watches. SIGPIPE is ignored.

namespace Platform {

// Installs the handler once; later calls do nothing.
void installStopSignalHandler();
// Whether a stop signal arrived since the last takeStopSignal().
bool stopSignalPending();
// Whether a stop signal arrived at any time, taken or not.
bool stopSignalArrived();
// Clears the request (and empties the descriptor); tells whether there was one.
bool takeStopSignal();
// Readable once a stop signal has arrived; for poll() or a socket notifier. -1 before the
// handler is installed.
int stopSignalFd();

} // namespace Platform
