/*
 * Connects fw::UiTaskQueue to Qt. The queue's wake callback posts a kRunTasks event to a
 * Dispatcher. The event loop of the thread that object lives on delivers that event, and event()
 * then runs the pending calls. dispatcher_ is declared before calls_, so it exists before the
 * callback is handed over.
 */
#include "qtbackend/QtUiTaskQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace fwqt {
namespace {

const QEvent::Type kRunTasks = static_cast<QEvent::Type>(QEvent::registerEventType());

// Lives on the user-interface thread and runs the queue when woken.
class Dispatcher final : public QObject {
public:
    explicit Dispatcher(QtUiTaskQueue& queue) : queue_(queue) {}

    bool event(QEvent* event) override {
        if (event->type() == kRunTasks) {
            queue_.runPending();
            return true;
        }
        return QObject::event(event);
    }

private:
    QtUiTaskQueue& queue_;
};

} // namespace

QtUiTaskQueue::QtUiTaskQueue()
    : dispatcher_(std::make_unique<Dispatcher>(*this)),
      calls_([this] { QCoreApplication::postEvent(dispatcher_.get(), new QEvent(kRunTasks)); }) {}

QtUiTaskQueue::~QtUiTaskQueue() {
    // The queue is shut down while dispatcher_, which the wake callback posts to, still exists;
    // only then is the dispatcher destroyed.
    calls_.shutdown();
    dispatcher_.reset();
}

} // namespace fwqt
