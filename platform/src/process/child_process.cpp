/*
 * Starts a converter as a child process and waits for it or stops it. spawn forks, and the child
 * arms a parent-death SIGTERM, takes its own process group, resets signals and points standard
 * input and output at /dev/null before exec. A failure before exec is reported through a
 * close-on-exec pipe, which the parent reads to tell a started child from a failed start.
 * ChildProcess then holds the pid and, where the kernel offers one, a pidfd. wait polls these
 * together with an optional wake descriptor, and terminateGroup signals the whole group and reaps
 * its leader.
 */
#include <platform/process.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace Platform {

namespace {

using Clock = std::chrono::steady_clock;

int openPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
    // Returns -1 on failure. A handle that is not open makes wait and terminateGroup fall back to
    // sleeping in short steps.
    return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    errno = ENOSYS;
    return -1;
#endif
}

std::vector<char*> pointersOf(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    // The pointers point into the buffers of texts, so texts must outlive the returned vector and
    // stay unchanged. The final null ends the array, as execve expects.
    pointers.reserve(texts.size() + 1);
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Marks every descriptor from 3 on to close at exec, keeping none but the standard three.
void closeOnExecFromThree() {
    // close_range with CLOSE_RANGE_CLOEXEC marks every descriptor in one call. Where that call
    // fails, each descriptor below the soft open-file limit, capped at 65536, is marked one by
    // one.
    if (::syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    struct rlimit limit {};
    const rlim_t last = ::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                            ? std::min<rlim_t>(limit.rlim_cur, 65536)
                            : 65536;
    for (rlim_t fd = 3; fd < last; ++fd)
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
}

[[noreturn]] void reportAndExit(int errorPipe, int error) {
    // The error number goes to the pipe, and exit status 127 follows.
    [[maybe_unused]] const ssize_t written = ::write(errorPipe, &error, sizeof error);
    ::_exit(127);
}

// Runs in the new child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void execChild(const char* program, char* const* argv, char* const* envp, pid_t parent,
                            int errorPipe) {
    // The converter must not outlive the front end. The signal follows the thread that forked,
    // so children are started and waited for on one thread that outlives them.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0)
        reportAndExit(errorPipe, errno);
    // getppid differs from the saved parent pid once the parent has died and the child has been
    // reparented.
    if (::getppid() != parent)
        ::_exit(127); // the parent left before the death signal was armed
    ::setpgid(0, 0);
    // Ignored signal dispositions and the signal mask both survive exec, so every catchable signal
    // is set back to its default and the mask is cleared.
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP)
            ::sigaction(signal, &defaultAction, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Only standard input and output are redirected to /dev/null; standard error stays as
    // inherited.
    const int input = ::open("/dev/null", O_RDONLY);
    const int output = ::open("/dev/null", O_WRONLY);
    if (input < 0 || output < 0 || ::dup2(input, 0) < 0 || ::dup2(output, 1) < 0)
        reportAndExit(errorPipe, errno);
    closeOnExecFromThree();
    ::execve(program, argv, envp);
    reportAndExit(errorPipe, errno);
}

} // namespace

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), pidfd_(std::move(other.pidfd_)), exited_(other.exited_),
      exitCode_(other.exitCode_) {
    // Only the pid needs clearing in the source: a pid of -1 keeps its reset and destructor from
    // touching the process.
    other.pid_ = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // A child already held here is stopped and reaped before the new one is taken over.
        reset();
        pid_ = other.pid_;
        pidfd_ = std::move(other.pidfd_);
        exited_ = other.exited_;
        exitCode_ = other.exitCode_;
        other.pid_ = -1;
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    reset();
}

void ChildProcess::reset() noexcept {
    if (pid_ > 0 && !exited_)
        terminateGroup(std::chrono::milliseconds(0));
    pidfd_.reset();
    pid_ = -1;
    exited_ = false;
    exitCode_ = kExitCodeUnreadable;
}

ChildProcess ChildProcess::spawn(const std::string& program, const std::vector<std::string>& argv,
                                 const EnvironmentBlock& environment, int* error) {
    ChildProcess child;
    // The copies stay alive until after fork, because the pointer arrays point into their buffers.
    std::vector<std::string> arguments = argv;
    std::vector<std::string> entries = environment.entries();
    const std::vector<char*> argumentPointers = pointersOf(arguments);
    const std::vector<char*> environmentPointers = pointersOf(entries);
    int errorPipe[2] = {-1, -1};
    // With O_CLOEXEC, a successful exec closes the child's write end. The parent's read then
    // returns 0 once its own copy of the write end is closed as well.
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
        if (error)
            *error = errno;
        return child;
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0)
        execChild(program.c_str(), argumentPointers.data(), environmentPointers.data(), parent,
                  errorPipe[1]);
    // errno is saved before the close on the next line can change it.
    const int forkError = errno;
    ::close(errorPipe[1]);
    if (pid < 0) {
        ::close(errorPipe[0]);
        if (error)
            *error = forkError;
        return child;
    }
    // The pipe closes at a successful exec; an error number in it means the start failed.
    int childError = 0;
    ssize_t got = -1;
    do {
        got = ::read(errorPipe[0], &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    ::close(errorPipe[0]);
    // A positive byte count means the child sent an error number and exited. It is reaped here so
    // that no zombie remains, and the returned object holds no pid.
    if (got > 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (error)
            *error = childError;
        return child;
    }
    child.pid_ = pid;
    // The child cannot be reaped by anyone else, so its pid stays valid for pidfd_open.
    child.pidfd_ = FileHandle(openPidfd(pid));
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
    // A return of 0 happens only in the non-blocking case and means the child is still running. An
    // error other than EINTR is also treated as an exit, with the exit code unreadable.
    if (rc == 0)
        return false;
    exited_ = true;
    // Only a normal exit yields a code; a child killed by a signal leaves kExitCodeUnreadable.
    if (rc == pid_ && WIFEXITED(status))
        exitCode_ = static_cast<std::uint32_t>(WEXITSTATUS(status));
    else
        exitCode_ = kExitCodeUnreadable;
    return true;
}

ChildProcess::WaitResult ChildProcess::wait(std::chrono::milliseconds timeout, int wakeFd) {
    if (pid_ <= 0)
        return WaitResult::Failed;
    // A child that has already gone returns at once, even when the timeout is zero.
    if (exited_ || reap(false))
        return WaitResult::Exited;
    const auto deadline = Clock::now() + timeout;
    while (true) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // When the time is up, one last non-blocking reap decides between Exited and Running.
        if (left.count() <= 0)
            return reap(false) ? WaitResult::Exited : WaitResult::Running;
        bool woken = false;
        if (pidfd_.isOpen()) {
            // The pidfd becomes readable when the child exits. The wake descriptor is polled as
            // well, but only when one is given.
            pollfd entries[2] = {{pidfd_.get(), POLLIN, 0}, {wakeFd, POLLIN, 0}};
            const nfds_t count = wakeFd >= 0 ? 2 : 1;
            const int rc = ::poll(entries, count, static_cast<int>(left.count()));
            // An interrupted poll goes round the loop again and recomputes the time left.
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
        // A wake returns Running before the timeout, but only after the reap above has shown that
        // the child is still alive.
        if (woken)
            return WaitResult::Running;
    }
}

void ChildProcess::terminateGroup(std::chrono::milliseconds grace) {
    if (pid_ <= 0 || exited_)
        return;
    // The unreaped leader keeps the group id reserved, so the signals cannot reach strangers.
    ::kill(-pid_, SIGTERM);
    // With a pidfd, the grace period ends as soon as the leader exits. Without one, waitid with
    // WNOWAIT checks every 5 ms without reaping, so the group id stays reserved until the SIGKILL.
    if (grace.count() > 0 && pidfd_.isOpen()) {
        pollfd entry{pidfd_.get(), POLLIN, 0};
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
    // SIGKILL goes to the group even when the leader exited during the grace period, so members
    // still left are stopped too. The leader is then reaped with a blocking wait.
    reap(true);
}

} // namespace Platform
