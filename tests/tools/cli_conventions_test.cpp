// The three programs answer --help and --version and refuse unknown options as command-line
// programs do: usage on stdout and exit 0, or a usage error on stderr and exit 2. None of
// them needs a display for it.

#include "RunCommand.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

namespace {

using TestSupport::readFile;
using TestSupport::TempDir;

// A program's name, which its usage and version lines must begin with, and the path the test runs.
struct Program {
    const char* name;
    const char* path;
};

// dropconv and dropverter-reg are always checked; dropverter joins only when the build defines
// DROPVERTER_PROGRAM.
std::vector<Program> Programs() {
    std::vector<Program> programs = {{"dropconv", DROPCONV_PATH},
                                     {"dropverter-reg", DROPVERTER_REG_PATH}};
#ifdef DROPVERTER_PROGRAM
    programs.push_back({"dropverter", DROPVERTER_PROGRAM});
#endif
    return programs;
}

using TestSupport::CommandResult;
using TestSupport::quoted;

class CliConventionsTest : public ::testing::Test {
protected:
    // Runs before each test: besides clearing the display variables, it points both hive variables
    // and XDG_RUNTIME_DIR at this test's folder, so what the programs read or write through them
    // stays inside it.
    void SetUp() override {
        // No display: --help and --version must not need one.
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("QT_QPA_PLATFORM");
        ::setenv("DROPVERTER_USER_HIVE", dir.file("user.hive").c_str(), 1);
        ::setenv("DROPVERTER_MACHINE_HIVE", dir.file("machine.hive").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    }

    // Quotes the program and its one argument for the shell; Streams::Apart keeps standard output
    // and standard error in separate fields of the result.
    CommandResult Run(const std::string& program, const std::string& argument) {
        return TestSupport::runCommand(quoted(program) + " " + quoted(argument),
                                       TestSupport::Streams::Apart);
    }

    TempDir dir;
};

TEST_F(CliConventionsTest, HelpPrintsUsageOnStandardOutput) {
    for (const Program& program : Programs()) {
        SCOPED_TRACE(program.name);
        const CommandResult result = Run(program.path, "--help");
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        // rfind from position 0 only matches at the very start, so the output must begin with
        // "usage: " and the program name.
        EXPECT_EQ(result.output.rfind("usage: " + std::string(program.name), 0), 0u)
            << result.output;
        EXPECT_EQ(result.errors, "");
    }
}

TEST_F(CliConventionsTest, VersionNamesTheProgramAndItsVersion) {
    for (const Program& program : Programs()) {
        SCOPED_TRACE(program.name);
        const CommandResult result = Run(program.path, "--version");
        EXPECT_EQ(result.exitCode, 0) << result.errors;
        // TEXTORRA_VERSION is joined by string-literal concatenation, and the whole line, newline
        // included, must match exactly.
        EXPECT_EQ(result.output, std::string(program.name) + " (Textorra) " TEXTORRA_VERSION "\n");
    }
}

TEST_F(CliConventionsTest, UnknownOptionIsAUsageError) {
    for (const Program& program : Programs()) {
        SCOPED_TRACE(program.name);
        const CommandResult result = Run(program.path, "--no-such-option");
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_EQ(result.output, "");
        EXPECT_NE(result.errors.find("usage: "), std::string::npos) << result.errors;
    }
}

// Every long option named in the help text must be offered by the bash completion and appear in
// the man page; requiring --json first stops an empty or changed help text from passing with
// nothing to check.
TEST_F(CliConventionsTest, DropconvCompletionAndManPageKnowEveryOptionOfTheUsage) {
    const CommandResult help = Run(DROPCONV_PATH, "--help");
    std::set<std::string> options;
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(help.output.begin(), help.output.end(), option);
         it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    ASSERT_TRUE(options.count("--json")) << help.output;

    const std::string script = dir.file("complete.sh");
    // The script sources the completion file, sets the command line to "dropconv --" with the
    // cursor on the second word, calls _dropconv and prints each candidate of COMPREPLY on its own
    // line.
    std::ofstream(script) << "source '" DROPCONV_COMPLETION "'\n"
                          << "COMP_WORDS=(dropconv --); COMP_CWORD=1; _dropconv\n"
                          << "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
    const CommandResult completion =
        TestSupport::runCommand("bash " + TestSupport::quoted(script), TestSupport::Streams::Apart);
    ASSERT_EQ(completion.exitCode, 0) << completion.errors;
    const std::string offered = completion.output;
    // The man page writes a dash as "\-".
    std::string manPage = readFile(DROPCONV_MAN_PAGE);
    // Removes the backslash of each "\-", so "\-\-json" becomes "--json"; each search starts again
    // from the beginning.
    for (std::size_t at; (at = manPage.find("\\-")) != std::string::npos;)
        manPage.erase(at, 1);
    for (const std::string& name : options) {
        SCOPED_TRACE(name);
        // The newline after the name makes it match the end of a whole candidate, not the start of
        // a longer option.
        EXPECT_NE(offered.find(name + "\n"), std::string::npos) << offered;
        EXPECT_NE(manPage.find(name), std::string::npos);
    }
}

} // namespace
