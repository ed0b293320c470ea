#pragma once

// Hands the stop signals (SIGTERM, SIGHUP, SIGINT; see platform/stop_signals.h) to the Qt
// event loop: once one arrives, onStop runs on the user-interface thread, from the event loop
// itself (never from a queued framework call), and again a moment later for as long as it
// returns false.

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace fwqt {

class StopSignalWatcher : public QObject {
public:
    // Installs the signal handler when that has not been done yet.
    explicit StopSignalWatcher(std::function<bool()> onStop, QObject* parent = nullptr);

private:
    void deliver();

    std::function<bool()> onStop_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace fwqt
