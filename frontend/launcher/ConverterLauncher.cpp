/*
 * Starts a converter as a child process and waits in slices that an eventfd can cut short, so
 * RequestStop or Shutdown on another thread ends the child promptly. m_running and m_shutdown are
 * accessed only under the application's recursive lock. Any non-zero result removes partial
 * output.
 */
#include "launcher/ConverterLauncher.h"

#include "launcher/ConverterExitCode.h"

#include <platform/partial_output.h>
#include <platform/process.h>

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

using namespace ConverterCommand;

CConverterLauncher::CConverterLauncher(std::recursive_mutex& lock)
    : m_lock(lock), m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CConverterLauncher::~CConverterLauncher() {
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void CConverterLauncher::WakeWaiter() {
    // Adding 1 makes the counter readable, which ends the child's wait before kWaitSlice runs out.
    const std::uint64_t one = 1;
    if (m_wakeFd >= 0) [[maybe_unused]]
        const auto written = ::write(m_wakeFd, &one, sizeof one);
}

void CConverterLauncher::DrainWakeups() {
    std::uint64_t count = 0;
    if (m_wakeFd >= 0) [[maybe_unused]]
        const auto read = ::read(m_wakeFd, &count, sizeof count);
}

void CConverterLauncher::SetRunningFlag() {
    std::lock_guard guard(m_lock);
    m_running = true;
}

void CConverterLauncher::ClearRunningFlag() {
    std::lock_guard guard(m_lock);
    m_running = false;
}

bool CConverterLauncher::IsRunning() const {
    std::lock_guard guard(m_lock);
    return m_running;
}

bool CConverterLauncher::RequestStop() {
    std::lock_guard guard(m_lock);
    const bool wasRunning = m_running;
    m_running = false;
    if (wasRunning)
        WakeWaiter();
    return wasRunning;
}

void CConverterLauncher::Shutdown() {
    std::lock_guard guard(m_lock);
    // The wakeup is sent whether or not a run is active, and m_shutdown stays set until Resume, so
    // later launches return 32 without spawning.
    m_shutdown = true;
    m_running = false;
    WakeWaiter();
}

void CConverterLauncher::Resume() {
    std::lock_guard guard(m_lock);
    m_shutdown = false;
}

std::string CConverterLauncher::LastCommandLine() const {
    std::lock_guard guard(m_lock);
    return m_lastCommandLine;
}

Platform::EnvironmentBlock CConverterLauncher::ConverterEnvironment() const {
    Platform::EnvironmentBlock environment = Platform::EnvironmentBlock::fromProcess();
    AddConverterVariables(environment, m_installFolder, m_tempFolder);
    // Set after the process environment is copied, so it replaces any inherited value of the same
    // name.
    environment.set(kCommandKeyVariable, kCommandKey);
    return environment;
}

int CConverterLauncher::RunConverter(const std::string& converter, const std::string& source,
                                     const std::string& output, int reserved) {
    if (IsExcelConverter(converter))
        return RunExcelConverter(converter, source, output, reserved);
    return Launch(BuildCommandLine(m_installFolder + converter, source, output), output);
}

int CConverterLauncher::RunExcelConverter(const std::string& converter, const std::string& source,
                                          const std::string& output, int /*reserved*/) {
    return Launch(BuildExcelCommandLine(m_installFolder + converter, source, output), output);
}

int CConverterLauncher::Launch(const CommandLine& commandLine, const std::string& output) {
    const int result = LaunchAndWait(commandLine);
    // A converter removes its own partial file unless it is killed outright (the out-of-memory
    // killer, SIGKILL after the stop's grace time) on a file system without unnamed files.
    if (result != ConverterExitCode::kSuccess)
        Platform::removePartialOutputs(output);
    return result;
}

int CConverterLauncher::LaunchAndWait(const CommandLine& commandLine) {
    {
        std::lock_guard guard(m_lock);
        m_lastCommandLine = commandLine.text;
        if (m_shutdown)
            return ConverterExitCode::kStopped;
        // Clears wakeups left by earlier stops, so they cannot cut the first wait of this child
        // short.
        DrainWakeups();
    }
    // Stays 0x10 when spawning throws, the child never starts, or waiting fails; MapExitCode turns
    // it into 16.
    std::uint32_t rawCode = ConverterExitCode::kNotStartedRawCode;
    try {
        Platform::ChildProcess child = Platform::ChildProcess::spawn(
            commandLine.arguments.front(), commandLine.arguments, ConverterEnvironment());
        if (child.isStarted()) {
            {
                std::lock_guard guard(m_lock);
                // Catches a Shutdown that came during the spawn. Because Shutdown takes the same
                // lock, the child is killed before it is ever marked running.
                if (m_shutdown) {
                    child.terminateGroup(kTerminateGrace);
                    return ConverterExitCode::kStopped;
                }
                m_running = true;
            }
            while (true) {
                // Any result other than Exited or Failed, such as a wakeup or the end of a 500 ms
                // slice, falls through to the flag test.
                const auto waited = child.wait(kWaitSlice, m_wakeFd);
                if (waited == Platform::ChildProcess::WaitResult::Exited) {
                    rawCode = child.exitCode();
                    break;
                }
                if (waited == Platform::ChildProcess::WaitResult::Failed)
                    break; // the child is ended with the object; the result is an error
                if (!IsRunning()) {
                    // Stop request: the flag is already clear and stays so.
                    child.terminateGroup(kTerminateGrace);
                    return ConverterExitCode::kStopped;
                }
            }
        }
    } catch (...) {
        rawCode = ConverterExitCode::kNotStartedRawCode;
    }
    const int result = ConverterExitCode::MapExitCode(rawCode);
    ClearRunningFlag();
    return result;
}
