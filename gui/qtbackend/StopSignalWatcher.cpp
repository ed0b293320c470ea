/*
 * Watches the stop-signal descriptor from Platform with a QSocketNotifier. Each time it becomes
 * readable, takeStopSignal() decides whether a signal is pending. deliver() then calls onStop_ and
 * reschedules itself every kRetryMs milliseconds while onStop_ returns false.
 */
#include "qtbackend/StopSignalWatcher.h"

#include <platform/stop_signals.h>

#include <QSocketNotifier>
#include <QTimer>

namespace fwqt {

namespace {
constexpr int kRetryMs = 20;
}

StopSignalWatcher::StopSignalWatcher(std::function<bool()> onStop, QObject* parent)
    : QObject(parent), onStop_(std::move(onStop)) {
    Platform::installStopSignalHandler();
    // A negative descriptor leaves notifier_ null, so onStop_ is never called.
    if (Platform::stopSignalFd() < 0) {
        return;
    }
    notifier_ = new QSocketNotifier(Platform::stopSignalFd(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        if (Platform::takeStopSignal()) {
            deliver();
        }
    });
}

void StopSignalWatcher::deliver() {
    // An empty onStop_ ends delivery at once, without retrying.
    if (onStop_ && !onStop_()) {
        QTimer::singleShot(kRetryMs, this, [this] { deliver(); });
    }
}

} // namespace fwqt
