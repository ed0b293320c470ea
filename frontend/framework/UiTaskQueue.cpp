/*
 * Hands calls from other threads to the user-interface thread through one mutex-guarded deque of
 * shared tasks. post and invokeAndWait enqueue under the lock. runPending swaps out the whole
 * deque and runs it outside the lock, marking each task done and signalling the one condition
 * variable, which also wakes waitForCalls. Tasks are shared so a waiter's task stays valid after
 * shutdown removes it from the deque.
 */
#include "framework/UiTaskQueue.h"

namespace fw {

UiTaskQueue::UiTaskQueue(std::function<void()> wake) : wake_(std::move(wake)) {}

void UiTaskQueue::enqueueLocked(std::shared_ptr<Task> task) {
    tasks_.push_back(std::move(task));
    changed_.notify_all();
    // wakePending_ allows one wake call until runPending clears it, so a burst of posts wakes the
    // loop once.
    if (wake_ && !wakePending_) {
        wakePending_ = true;
        wake_();
    }
}

bool UiTaskQueue::invokeAndWait(const std::function<void()>& fn) {
    auto task = std::make_shared<Task>();
    // The task refers to the caller's fn; this holds because the caller does not return while its
    // task is taken and not yet done.
    task->fn = [&fn] { fn(); };
    std::unique_lock lock(mutex_);
    if (shutDown_) {
        return false;
    }
    enqueueLocked(task);
    // A dropped task was never taken and yields false; a taken task is waited for even across a
    // shutdown.
    changed_.wait(lock, [&] { return task->done || (shutDown_ && !task->taken); });
    if (task->error) {
        std::rethrow_exception(task->error);
    }
    return task->done;
}

void UiTaskQueue::post(std::function<void()> fn) {
    auto task = std::make_shared<Task>();
    task->fn = std::move(fn);
    std::lock_guard lock(mutex_);
    if (!shutDown_) {
        enqueueLocked(std::move(task));
    }
}

bool UiTaskQueue::runPending() {
    std::deque<std::shared_ptr<Task>> batch;
    {
        std::lock_guard lock(mutex_);
        // Running outside the lock lets a task queue more calls; those wait for the next batch.
        wakePending_ = false;
        batch.swap(tasks_);
        for (auto& task : batch) {
            task->taken = true;
        }
    }
    for (auto& task : batch) {
        try {
            task->fn();
        } catch (...) {
            // The exception is kept for invokeAndWait to rethrow; posted tasks lose it.
            task->error = std::current_exception();
        }
        std::lock_guard lock(mutex_);
        task->done = true;
        changed_.notify_all();
    }
    return !batch.empty();
}

bool UiTaskQueue::waitForCalls(std::chrono::steady_clock::duration timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return !tasks_.empty(); });
}

void UiTaskQueue::shutdown() {
    std::lock_guard lock(mutex_);
    shutDown_ = true;
    std::erase_if(tasks_, [](const std::shared_ptr<Task>& task) { return !task->taken; });
    changed_.notify_all();
}

} // namespace fw
