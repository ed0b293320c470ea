#pragma once

// Calls queued by other threads for the user-interface thread. A queued call wakes that
// thread with a posted event and runs in whatever event loop it is in (the main window's,
// a prompt's, or a processEventsUntil() wait). A thread that waits for its call wakes when
// the call has run, or when the queue shuts down before the call was taken; it never waits
// on a Qt object that may have gone.

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

namespace fwqt {

class UiTaskQueue {
public:
    // Constructed on the user-interface thread.
    UiTaskQueue();
    ~UiTaskQueue();
    UiTaskQueue(const UiTaskQueue&) = delete;
    UiTaskQueue& operator=(const UiTaskQueue&) = delete;

    // From another thread: queues fn and waits until it has run (true) or was dropped by a
    // shutdown (false). Exceptions thrown by fn are rethrown here.
    bool invokeAndWait(const std::function<void()>& fn);
    // From any thread: queues fn and returns; dropped at shutdown.
    void post(std::function<void()> fn);
    // On the user-interface thread: runs the calls queued so far; false when there were none.
    bool runPending();
    void shutdown();

private:
    struct Task {
        std::function<void()> fn;
        bool taken = false;
        bool done = false;
        std::exception_ptr error;
    };
    void enqueueLocked(std::shared_ptr<Task> task);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<Task>> tasks_;
    bool shutDown_ = false;
    bool wakeupPosted_ = false;
    std::unique_ptr<QObject> dispatcher_;
};

} // namespace fwqt
