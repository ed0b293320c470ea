#pragma once

// Running a command line the way a user would type it, for tests that check a program's
// output or hand a file to qpdf, poppler or LibreOffice.

#include <string>

namespace TestSupport {

enum class Streams {
    Together, // standard error joins standard output in output
    Apart     // standard error is kept in errors; standard input reads /dev/null
};

struct CommandResult {
    int exitCode = -1;  // the exit status; -1 when the shell was ended by a signal
    std::string output; // standard output (with standard error when run Together)
    std::string errors; // standard error when run Apart
};

// Runs commandLine through /bin/sh and collects its output and exit status.
CommandResult runCommand(const std::string& commandLine, Streams streams = Streams::Together);

// text as one shell word.
std::string quoted(const std::string& text);

} // namespace TestSupport
