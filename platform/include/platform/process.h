#pragma once

// Child processes: started from an argument vector (no shell), in a process group of their
// own, with standard input and output on /dev/null and no inherited descriptors but stderr.
// A child gets SIGTERM when the thread that started it ends, so it never outlives a front end
// that was killed; start a child on a thread that lives until the child is reaped (the
// conversion worker starts each converter and waits for it itself).

#include <platform/environment.h>
#include <platform/file_handle.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Platform {

// Raw exit code of a child that has no readable one (ended by a signal).
inline constexpr std::uint32_t kExitCodeUnreadable = 0xFFFFFFFFu;

class ChildProcess {
public:
    enum class WaitResult { Exited, Running, Failed };

    ChildProcess() = default;
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // A child still running is ended (its group terminated) and reaped.
    ~ChildProcess();

    // Starts program with argv (argv[0] included) and the given environment. On failure the
    // result is not running and *error (when given) holds the errno value.
    static ChildProcess spawn(const std::string& program, const std::vector<std::string>& argv,
                              const EnvironmentBlock& environment, int* error = nullptr);

    bool isStarted() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // Waits at most timeout for the child to end and returns as soon as it does. A child that
    // ended is reaped and its exit code kept. When wakeFd (an eventfd or pipe) becomes
    // readable the wait returns Running early, so another thread can cut a slice short.
    WaitResult wait(std::chrono::milliseconds timeout, int wakeFd = -1);

    // The exit status (0..255), or kExitCodeUnreadable for a child ended by a signal or not
    // yet ended.
    std::uint32_t exitCode() const { return exitCode_; }

    // Ends the child's whole process group: SIGTERM, then SIGKILL once grace has passed
    // without the child ending. Returns when the child is reaped.
    void terminateGroup(std::chrono::milliseconds grace = std::chrono::milliseconds(200));

private:
    void reset() noexcept;
    bool reap(bool block);

    pid_t pid_ = -1;
    FileHandle pidfd_;
    bool exited_ = false;
    std::uint32_t exitCode_ = kExitCodeUnreadable;
};

} // namespace Platform
