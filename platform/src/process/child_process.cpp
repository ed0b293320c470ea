#include <platform/process.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Platform {

namespace {

using Clock = std::chrono::steady_clock;

int openPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

std::vector<char*> pointersOf(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Spawn attributes: a new process group, no blocked signals, default dispositions.
class SpawnAttributes {
public:
    SpawnAttributes() {
        ::posix_spawnattr_init(&attributes_);
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        ::posix_spawnattr_setsigmask(&attributes_, &none);
        ::posix_spawnattr_setsigdefault(&attributes_, &all);
        ::posix_spawnattr_setpgroup(&attributes_, 0);
        ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                                     POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

private:
    posix_spawnattr_t attributes_;
};

// File actions: stdin and stdout on /dev/null, every descriptor above stderr closed.
class SpawnFileActions {
public:
    SpawnFileActions() {
        ::posix_spawn_file_actions_init(&actions_);
        ::posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
        ::posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0);
        ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
    }
    ~SpawnFileActions() { ::posix_spawn_file_actions_destroy(&actions_); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;
    const posix_spawn_file_actions_t* get() const { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

} // namespace

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), pidfd_(other.pidfd_), exited_(other.exited_), exitCode_(other.exitCode_) {
    other.pid_ = -1;
    other.pidfd_ = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        reset();
        pid_ = other.pid_;
        pidfd_ = other.pidfd_;
        exited_ = other.exited_;
        exitCode_ = other.exitCode_;
        other.pid_ = -1;
        other.pidfd_ = -1;
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    reset();
}

void ChildProcess::reset() noexcept {
    if (pid_ > 0 && !exited_)
        terminateGroup(std::chrono::milliseconds(0));
    if (pidfd_ >= 0)
        ::close(pidfd_);
    pid_ = -1;
    pidfd_ = -1;
    exited_ = false;
    exitCode_ = kExitCodeUnreadable;
}

ChildProcess ChildProcess::spawn(const std::string& program, const std::vector<std::string>& argv,
                                 const EnvironmentBlock& environment, int* error) {
    ChildProcess child;
    std::vector<std::string> arguments = argv;
    std::vector<std::string> entries = environment.entries();
    const std::vector<char*> argumentPointers = pointersOf(arguments);
    const std::vector<char*> environmentPointers = pointersOf(entries);
    const SpawnAttributes attributes;
    const SpawnFileActions actions;
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.c_str(), actions.get(), attributes.get(),
                                 argumentPointers.data(), environmentPointers.data());
    if (rc != 0) {
        if (error)
            *error = rc;
        return child;
    }
    child.pid_ = pid;
    // The child cannot be reaped by anyone else, so its pid stays valid for pidfd_open.
    child.pidfd_ = openPidfd(pid);
    if (error)
        *error = 0;
    return child;
}

bool ChildProcess::reap(bool block) {
    if (exited_)
        return true;
    int status = 0;
    pid_t rc = -1;
    do {
        rc = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (rc < 0 && errno == EINTR);
    if (rc == 0)
        return false;
    exited_ = true;
    if (rc == pid_ && WIFEXITED(status))
        exitCode_ = static_cast<std::uint32_t>(WEXITSTATUS(status));
    else
        exitCode_ = kExitCodeUnreadable;
    return true;
}

ChildProcess::WaitResult ChildProcess::wait(std::chrono::milliseconds timeout, int wakeFd) {
    if (pid_ <= 0)
        return WaitResult::Failed;
    if (exited_ || reap(false))
        return WaitResult::Exited;
    const auto deadline = Clock::now() + timeout;
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return reap(false) ? WaitResult::Exited : WaitResult::Running;
        bool woken = false;
        if (pidfd_ >= 0) {
            pollfd entries[2] = {{pidfd_, POLLIN, 0}, {wakeFd, POLLIN, 0}};
            const nfds_t count = wakeFd >= 0 ? 2 : 1;
            const int rc = ::poll(entries, count, static_cast<int>(left.count()));
            if (rc < 0 && errno != EINTR)
                return WaitResult::Failed;
            woken = count == 2 && (entries[1].revents & POLLIN) != 0;
        } else {
            // Without pidfd (old kernels) look again every few milliseconds.
            std::this_thread::sleep_for(std::min(left, std::chrono::milliseconds(5)));
            if (wakeFd >= 0) {
                pollfd entry{wakeFd, POLLIN, 0};
                woken = ::poll(&entry, 1, 0) > 0;
            }
        }
        if (reap(false))
            return WaitResult::Exited;
        if (woken)
            return WaitResult::Running;
    }
}

void ChildProcess::terminateGroup(std::chrono::milliseconds grace) {
    if (pid_ <= 0 || exited_)
        return;
    // The unreaped leader keeps the group id reserved, so the signals cannot reach strangers.
    ::kill(-pid_, SIGTERM);
    if (grace.count() > 0 && pidfd_ >= 0) {
        pollfd entry{pidfd_, POLLIN, 0};
        ::poll(&entry, 1, static_cast<int>(grace.count()));
    } else if (grace.count() > 0) {
        const auto deadline = Clock::now() + grace;
        while (Clock::now() < deadline) {
            siginfo_t info{};
            if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                info.si_pid != 0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ::kill(-pid_, SIGKILL);
    reap(true);
}

} // namespace Platform
