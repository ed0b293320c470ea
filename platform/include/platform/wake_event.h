#pragma once

// A wake-up signal between threads: signal() makes the event readable, so a thread waiting on
// it (ChildProcess::wait) returns early; drain() clears the signals that arrived before.

#include <platform/file_handle.h>

namespace Platform {

class WakeEvent {
public:
    WakeEvent();

    void signal();
    void drain();
    // What a wait watches: readable while a signal is pending; -1 when the event could not be
    // created (waits then run their whole time).
    int waitHandle() const { return handle_.get(); }

private:
    FileHandle handle_;
};

} // namespace Platform
