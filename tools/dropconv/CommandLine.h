#pragma once

// The command line of dropconv:
//   dropconv [--format doc|jtd|xls|txt] [--same-folder | --out-dir DIR] [--ask | --no-ask]
//            [--quiet] [--json] FILE...
// Options left out keep what the window would use from the stored settings.

#include <optional>
#include <string>
#include <vector>

namespace Dropconv {

struct CommandLine {
    std::optional<int> formatIndex;          // row of the format table
    std::optional<bool> sameFolder;          // true: --same-folder, false: --out-dir
    std::optional<std::string> outputFolder; // with --out-dir, absolute, ending in '/'
    std::optional<bool> askSameName;
    std::vector<std::string> files; // absolute paths, in the order given
    bool help = false;
    bool version = false;
    bool quiet = false; // only errors, on standard error
    bool json = false;  // one JSON object per file on standard output instead of the list
};

struct ParseResult {
    std::optional<CommandLine> commandLine;
    std::string error; // set when commandLine is not
};

// Relative paths are taken from currentFolder.
ParseResult ParseCommandLine(const std::vector<std::string>& arguments,
                             const std::string& currentFolder);

std::string UsageText();

} // namespace Dropconv
