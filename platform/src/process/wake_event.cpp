/*
 * An eventfd counter used to wake a waiting poll. signal adds one, which makes the descriptor
 * readable, and drain reads the counter back to zero. Both calls are non-blocking and do nothing
 * when the eventfd could not be created.
 */
#include <platform/wake_event.h>

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace Platform {

WakeEvent::WakeEvent() : handle_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void WakeEvent::signal() {
    const std::uint64_t one = 1;
    if (handle_.isOpen()) [[maybe_unused]]
        const auto written = ::write(handle_.get(), &one, sizeof one);
}

void WakeEvent::drain() {
    std::uint64_t count = 0;
    if (handle_.isOpen()) [[maybe_unused]]
        const auto read = ::read(handle_.get(), &count, sizeof count);
}

} // namespace Platform
