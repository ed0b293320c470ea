#pragma once

// The framework's queue of calls for the user-interface thread, woken by a posted Qt event: a
// queued call runs in whatever event loop that thread is in (the main window's, a prompt's, or
// a processEventsUntil() wait). A thread that waits for its call never waits on a Qt object
// that may have gone.

#include "framework/UiTaskQueue.h"

#include <functional>
#include <memory>

class QObject;

namespace fwqt {

class QtUiTaskQueue {
public:
    // Constructed on the user-interface thread.
    QtUiTaskQueue();
    ~QtUiTaskQueue();
    QtUiTaskQueue(const QtUiTaskQueue&) = delete;
    QtUiTaskQueue& operator=(const QtUiTaskQueue&) = delete;

    bool invokeAndWait(const std::function<void()>& fn) { return calls_.invokeAndWait(fn); }
    void post(std::function<void()> fn) { calls_.post(std::move(fn)); }
    bool runPending() { return calls_.runPending(); }
    void shutdown() { calls_.shutdown(); }

private:
    std::unique_ptr<QObject> dispatcher_;
    fw::UiTaskQueue calls_;
};

} // namespace fwqt
