#pragma once

// Calls queued by other threads for the user-interface thread, shared by the backends. A thread
// that waits for its call wakes when the call has run, or when the queue shuts down before the
// user-interface thread took the call; a call once taken runs to its end, since it uses the
// waiting thread's data. A backend that must be woken to run the queue (an event loop) passes a
// wake function; it is called, under the queue's lock, once per batch of queued calls.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace fw {

class UiTaskQueue {
public:
    explicit UiTaskQueue(std::function<void()> wake = {});
    UiTaskQueue(const UiTaskQueue&) = delete;
    UiTaskQueue& operator=(const UiTaskQueue&) = delete;

    // From another thread: queues fn and waits until it has run (true) or was dropped by a
    // shutdown (false). Exceptions thrown by fn are rethrown here.
    bool invokeAndWait(const std::function<void()>& fn);
    // From any thread: queues fn and returns; dropped at shutdown.
    void post(std::function<void()> fn);
    // On the user-interface thread: runs the calls queued so far; false when there were none.
    bool runPending();
    // Waits at most timeout for a call to be queued; true when one is waiting.
    bool waitForCalls(std::chrono::steady_clock::duration timeout);
    // Drops the calls not yet taken and releases their waiting threads.
    void shutdown();

private:
    struct Task {
        std::function<void()> fn;
        bool taken = false; // the user-interface thread has started it
        bool done = false;
        std::exception_ptr error;
    };
    void enqueueLocked(std::shared_ptr<Task> task);

    std::function<void()> wake_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<Task>> tasks_;
    bool shutDown_ = false;
    bool wakePending_ = false;
};

} // namespace fw
