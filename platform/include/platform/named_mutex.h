#pragma once

// A mutex shared by every process of the user, named like a Win32 named mutex. It is an
// flock() on a lock file, so the kernel releases it when the owning process dies. A lock file
// that belongs to another user is never used (the mutex then counts as failed).

#include <string>
#include <string_view>

namespace Platform {

// $XDG_RUNTIME_DIR, else <temporary folder>/dropverter-<uid>, created 0700 when missing and
// used only while it is a real folder of this user that nobody else may enter; empty when it
// cannot be had. The lock files live here, and what a run must find after a crash.
std::string privateLockFolder();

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

    // <private lock folder>/<name>.lock; empty when there is no private lock folder.
    static std::string lockFilePath(std::string_view name);

private:
    int fd_ = -1;
    State state_ = State::Failed;
};

} // namespace Platform
