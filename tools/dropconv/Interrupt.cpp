/*
 * Passes each stop-signal call on to the Platform handler, so dropconv reaches Ctrl-C only through
 * these functions.
 */
#include "Interrupt.h"

#include <platform/stop_signals.h>

namespace Dropconv {

void InstallInterruptHandler() {
    Platform::installStopSignalHandler();
}

bool InterruptArrived() {
    return Platform::stopSignalArrived();
}

bool InterruptPending() {
    return Platform::stopSignalPending();
}

bool TakeInterrupt() {
    return Platform::takeStopSignal();
}

int InterruptFd() {
    return Platform::stopSignalFd();
}

} // namespace Dropconv
