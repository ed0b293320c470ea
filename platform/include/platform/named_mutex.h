#pragma once

// A mutex shared by every process of the user, named like a Win32 named mutex. It is an
// flock() on a lock file, so the kernel releases it when the owning process dies.

#include <string>
#include <string_view>

namespace Platform {

class NamedMutex {
public:
    enum class State { Acquired, AlreadyExists, Failed };

    // Tries to take the mutex at once; never waits.
    explicit NamedMutex(std::string_view name);
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;
    ~NamedMutex();

    State state() const { return state_; }
    bool isOwned() const { return state_ == State::Acquired; }
    void release();

    // $XDG_RUNTIME_DIR/<name>.lock, else <temporary folder>/<name>-<uid>.lock.
    static std::string lockFilePath(std::string_view name);

private:
    int fd_ = -1;
    State state_ = State::Failed;
};

} // namespace Platform
