#pragma once

// Runs one converter program as a child process and waits for it in slices, so that a stop
// request from the user-interface thread ends it. Owned by the main window; the running flag
// it keeps is guarded by the application's lock.

#include "launcher/ConverterCommandLine.h"

#include <chrono>
#include <mutex>
#include <string>

class CConverterLauncher {
public:
    static constexpr std::chrono::milliseconds kWaitSlice{500};
    static constexpr std::chrono::milliseconds kTerminateGrace{200};

    explicit CConverterLauncher(std::recursive_mutex& lock);
    ~CConverterLauncher();
    CConverterLauncher(const CConverterLauncher&) = delete;
    CConverterLauncher& operator=(const CConverterLauncher&) = delete;

    // The installation folder (ending in '/') and the private temporary folder (empty when
    // there is none); set at start-up, before any run.
    void SetInstallFolder(std::string folder) { m_installFolder = std::move(folder); }
    void SetTempFolder(std::string folder) { m_tempFolder = std::move(folder); }

    // Runs converter (a file name in the installation folder) on source, writing output, and
    // returns the result code: 0 success, 32 stopped, otherwise the error bit of the exit code.
    int RunConverter(const std::string& converter, const std::string& source,
                     const std::string& output, int reserved = 0);
    // The same with the nine-field command line of the Excel converter.
    int RunExcelConverter(const std::string& converter, const std::string& source,
                          const std::string& output, int reserved = 0);

    // The converter-running flag; each access takes the lock.
    void SetRunningFlag();
    void ClearRunningFlag();
    bool IsRunning() const;
    // The stop request: clears the flag when it is set and tells whether it was.
    bool RequestStop();
    // For closing the window during a run: stops the running converter like RequestStop, and
    // every later launch returns 32 at once without starting its converter.
    void Shutdown();
    // Launches start converters again after a Shutdown() (the next run after a stop).
    void Resume();

    // The environment the next converter gets: this process's plus the converter variables.
    Platform::EnvironmentBlock ConverterEnvironment() const;
    // The command-line text of the last launch, for logs.
    std::string LastCommandLine() const;

private:
    // Runs the command; afterwards removes what a converter that was killed left of output.
    int Launch(const ConverterCommand::CommandLine& commandLine, const std::string& output);
    int LaunchAndWait(const ConverterCommand::CommandLine& commandLine);
    // The stop request wakes the waiting worker at once instead of at the end of its slice.
    void WakeWaiter();
    void DrainWakeups();

    std::recursive_mutex& m_lock;
    bool m_running = false;
    bool m_shutdown = false;
    std::string m_installFolder;
    std::string m_tempFolder;
    std::string m_lastCommandLine;
    int m_wakeFd = -1;
};
