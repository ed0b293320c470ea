/*
 * Runs a shell command line in one of two ways, and runCommand picks the way by the Streams value.
 * One way uses popen with standard error folded into standard output. The other uses system with
 * both streams redirected to files in a TempDir, which are read back once the shell ends.
 */
#include "RunCommand.h"

#include "TempDir.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace TestSupport {

namespace {

int exitCodeOf(int status) {
    // pclose and system return -1 when they fail, and a shell that did not exit normally also
    // gives -1.
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

CommandResult runTogether(const std::string& commandLine) {
    CommandResult result;
    FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> chunk{};
    std::size_t count = 0;
    while ((count = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0)
        result.output.append(chunk.data(), count);
    result.exitCode = exitCodeOf(::pclose(pipe));
    return result;
}

CommandResult runApart(const std::string& commandLine) {
    const TempDir folder;
    const std::string out = folder.file("out");
    const std::string err = folder.file("err");
    // The parentheses make the redirections apply to the whole command line, even one made of
    // several commands.
    const std::string redirected =
        "(" + commandLine + ") >" + quoted(out) + " 2>" + quoted(err) + " </dev/null";
    CommandResult result;
    result.exitCode = exitCodeOf(std::system(redirected.c_str()));
    if (fileExists(out))
        result.output = readFile(out);
    if (fileExists(err))
        result.errors = readFile(err);
    return result;
}

} // namespace

CommandResult runCommand(const std::string& commandLine, Streams streams) {
    return streams == Streams::Together ? runTogether(commandLine) : runApart(commandLine);
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

} // namespace TestSupport
