// dropconv's command line: options, their conflicts and the paths of the files.

#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Dropconv::ParseCommandLine;

// Format xls maps to index 2. The relative --out-dir and a.pdf are joined to the working folder
// "/work/here", and the output folder gains a trailing slash. The absolute path is kept as it is.
TEST(DropconvCommandLineTest, OptionsAndFiles) {
    const auto parsed = ParseCommandLine(
        {"--format", "xls", "--out-dir", "out", "--no-ask", "a.pdf", "/abs/b.pdf"}, "/work/here");
    ASSERT_TRUE(parsed.commandLine) << parsed.error;
    const auto& line = *parsed.commandLine;
    EXPECT_EQ(line.formatIndex, 2);
    EXPECT_EQ(line.sameFolder, false);
    EXPECT_EQ(line.outputFolder, "/work/here/out/");
    EXPECT_EQ(line.askSameName, false);
    EXPECT_EQ(line.files, (std::vector<std::string>{"/work/here/a.pdf", "/abs/b.pdf"}));
}

// With only a file given, format, folder choice and asking all stay without a value; the file
// joins the root "/" as "/x.pdf" with no doubled slash.
TEST(DropconvCommandLineTest, LeftOutOptionsStayUnset) {
    const auto parsed = ParseCommandLine({"x.pdf"}, "/");
    ASSERT_TRUE(parsed.commandLine);
    EXPECT_FALSE(parsed.commandLine->formatIndex);
    EXPECT_FALSE(parsed.commandLine->sameFolder);
    EXPECT_FALSE(parsed.commandLine->askSameName);
    EXPECT_EQ(parsed.commandLine->files, (std::vector<std::string>{"/x.pdf"}));
}

// --format=doc takes its value after the equals sign, and "--" ends the options, so "--odd.pdf" is
// read as a file name.
TEST(DropconvCommandLineTest, AttachedValuesAndTheEndOfOptions) {
    const auto parsed =
        ParseCommandLine({"--format=doc", "--same-folder", "--ask", "--", "--odd.pdf"}, "/d");
    ASSERT_TRUE(parsed.commandLine) << parsed.error;
    EXPECT_EQ(parsed.commandLine->formatIndex, 0);
    EXPECT_EQ(parsed.commandLine->sameFolder, true);
    EXPECT_EQ(parsed.commandLine->askSameName, true);
    EXPECT_EQ(parsed.commandLine->files, (std::vector<std::string>{"/d/--odd.pdf"}));
}

// The format index follows the order doc, jtd, xls, txt.
TEST(DropconvCommandLineTest, FormatNames) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"doc", 0}, {"jtd", 1}, {"xls", 2}, {"txt", 3}};
    for (const auto& [name, index] : cases) {
        SCOPED_TRACE(name);
        const auto parsed = ParseCommandLine({"--format", name, "f.pdf"}, "/");
        ASSERT_TRUE(parsed.commandLine);
        EXPECT_EQ(parsed.commandLine->formatIndex, index);
    }
}

// Each case must give no command line and a non-empty error. The cases are: no files, a format but
// no file, and an unknown or upper-case format. Then --format without a value, --same-folder with
// --out-dir in either order, and an empty --out-dir. Last come --ask with --no-ask, an unknown
// option, and a value attached to a flag.
TEST(DropconvCommandLineTest, UsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--format", "txt"},
        {"--format", "pdf", "a.pdf"},
        {"--format", "TXT", "a.pdf"},
        {"a.pdf", "--format"},
        {"--same-folder", "--out-dir", "o", "a.pdf"},
        {"--out-dir", "o", "--same-folder", "a.pdf"},
        {"--out-dir", "", "a.pdf"},
        {"--ask", "--no-ask", "a.pdf"},
        {"--verbose", "a.pdf"},
        {"--ask=yes", "a.pdf"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const auto parsed = ParseCommandLine(arguments, "/");
        EXPECT_FALSE(parsed.commandLine);
        EXPECT_FALSE(parsed.error.empty());
    }
}

// Unlike the empty argument list, --help alone parses successfully.
TEST(DropconvCommandLineTest, HelpNeedsNoFiles) {
    const auto parsed = ParseCommandLine({"--help"}, "/");
    ASSERT_TRUE(parsed.commandLine);
    EXPECT_TRUE(parsed.commandLine->help);
}

} // namespace
