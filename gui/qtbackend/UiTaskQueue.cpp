/*
 * Hands calls from any thread to the Qt event loop. One mutex guards tasks_, shutDown_,
 * wakeupPosted_ and every task's flags. runPending() swaps out the whole batch under the lock,
 * marks it taken, then runs each call outside the lock and marks it done. invokeAndWait() sleeps
 * on wake_ until its task is done or was dropped untaken by shutdown().
 */
#include "qtbackend/UiTaskQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace fwqt {
namespace {

const QEvent::Type kRunTasks = static_cast<QEvent::Type>(QEvent::registerEventType());

// Lives on the user-interface thread and runs the queue when woken.
class Dispatcher final : public QObject {
public:
    explicit Dispatcher(UiTaskQueue& queue) : queue_(queue) {}

    bool event(QEvent* event) override {
        if (event->type() == kRunTasks) {
            queue_.runPending();
            return true;
        }
        return QObject::event(event);
    }

private:
    UiTaskQueue& queue_;
};

} // namespace

UiTaskQueue::UiTaskQueue() : dispatcher_(std::make_unique<Dispatcher>(*this)) {}

UiTaskQueue::~UiTaskQueue() {
    shutdown();
    dispatcher_.reset();
}

void UiTaskQueue::enqueueLocked(std::shared_ptr<Task> task) {
    tasks_.push_back(std::move(task));
    wake_.notify_all();
    // Coalesces wakeups: three posts before the thread wakes give one event. runPending() clears
    // the flag before swapping, so a task queued after the swap posts a new event.
    if (!wakeupPosted_) {
        wakeupPosted_ = true;
        QCoreApplication::postEvent(dispatcher_.get(), new QEvent(kRunTasks));
    }
}

bool UiTaskQueue::invokeAndWait(const std::function<void()>& fn) {
    auto task = std::make_shared<Task>();
    // Capturing fn by reference holds because invokeAndWait returns only once the task has run or
    // was dropped before being taken.
    task->fn = [&fn] { fn(); };
    std::unique_lock lock(mutex_);
    if (shutDown_) {
        return false;
    }
    enqueueLocked(task);
    // Once taken, a call runs to its end even during a shutdown: it uses this thread's data.
    wake_.wait(lock, [&] { return task->done || (shutDown_ && !task->taken); });
    // error is set only for a task that ran, so a dropped task returns false without throwing.
    if (task->error) {
        std::rethrow_exception(task->error);
    }
    return task->done;
}

void UiTaskQueue::post(std::function<void()> fn) {
    auto task = std::make_shared<Task>();
    task->fn = std::move(fn);
    std::lock_guard lock(mutex_);
    // After shutdown the call is discarded without any notice to the caller.
    if (!shutDown_) {
        enqueueLocked(std::move(task));
    }
}

bool UiTaskQueue::runPending() {
    std::deque<std::shared_ptr<Task>> batch;
    {
        std::lock_guard lock(mutex_);
        wakeupPosted_ = false;
        batch.swap(tasks_);
        for (auto& task : batch) {
            task->taken = true;
        }
    }
    for (auto& task : batch) {
        try {
            task->fn();
        } catch (...) {
            task->error = std::current_exception();
        }
        // Taking the lock per task lets each waiter return as soon as its own call finishes, not
        // at the end of the batch.
        std::lock_guard lock(mutex_);
        task->done = true;
        wake_.notify_all();
    }
    return !batch.empty();
}

void UiTaskQueue::shutdown() {
    std::lock_guard lock(mutex_);
    shutDown_ = true;
    // A waiter whose task is removed here wakes and returns false; a batch already swapped out
    // keeps running to its end.
    std::erase_if(tasks_, [](const std::shared_ptr<Task>& task) { return !task->taken; });
    wake_.notify_all();
}

} // namespace fwqt
