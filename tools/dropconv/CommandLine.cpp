/*
 * Turns dropconv's arguments into a CommandLine or an error text. Arguments that do not start with
 * '-', and every argument after "--", become absolute file paths. Options are matched one by one,
 * and a value is either attached with '=' or taken from the next argument. The first problem found
 * ends the parse: Fail returns it with no CommandLine. The optional fields record what an earlier
 * option chose, so conflicting options are refused in either order.
 */
#include "CommandLine.h"

#include <platform/path_helpers.h>

#include <array>

namespace Dropconv {

namespace {

// Position in this array becomes formatIndex, the row of the format table, so "xls" gives 2.
constexpr std::array<const char*, 4> kFormatNames = {"doc", "jtd", "xls", "txt"};

// A path that starts with the separator is kept as it is. Any other path, even an empty one, is
// joined to currentFolder after AppendBackslash.
std::string Absolute(const std::string& path, const std::string& currentFolder) {
    if (!path.empty() && path.front() == Platform::kPathSeparator)
        return path;
    std::string folder = currentFolder;
    Platform::AppendBackslash(folder);
    return folder + path;
}

std::optional<int> FormatIndex(const std::string& name) {
    for (std::size_t i = 0; i < kFormatNames.size(); ++i)
        if (name == kFormatNames[i])
            return static_cast<int>(i);
    return std::nullopt;
}

ParseResult Fail(std::string error) {
    return ParseResult{std::nullopt, std::move(error)};
}

} // namespace

std::string UsageText() {
    return "usage: dropconv [--format doc|jtd|xls|txt] [--same-folder | --out-dir DIR]\n"
           "                [--ask | --no-ask] [--quiet] [--json] FILE...\n"
           "       dropconv --help | --version\n"
           "Converts PDF files as dropping them on the Dropverter window would. Options left\n"
           "out keep the window's stored settings.\n"
           "  --format FORMAT   doc (Word), jtd (Ichitaro), xls (Excel) or txt (text)\n"
           "  --same-folder     write each output beside its PDF file\n"
           "  --out-dir DIR     write the outputs into DIR\n"
           "  --ask, --no-ask   ask, or do not ask, before replacing an existing file\n"
           "  --quiet           print only the files that did not convert, with the reason\n"
           "  --json            print one JSON object per file instead of the progress list:\n"
           "                    source, output, outcome (converted, error, stopped, cancelled\n"
           "                    or refused), reason, status (the Status of the outcome line)\n"
           "                    and seconds; bytes of a name that are not UTF-8 appear as\n"
           "                    \\udc80 to \\udcff\n"
           "Every file that did not convert is named on standard error with the reason.\n"
           "Exit status: 0 every file converted, 1 some file did not convert (or none was a\n"
           "PDF file), 2 usage error or another Dropverter running, 130 stopped (Ctrl-C).\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& arguments,
                             const std::string& currentFolder) {
    CommandLine line;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string argument = arguments[i];
        // A lone "-" and an empty argument count as files. A file whose name starts with '-' must
        // come after "--".
        if (optionsEnded || argument.empty() || argument.front() != '-' || argument == "-") {
            line.files.push_back(Absolute(argument, currentFolder));
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::optional<std::string> attached;
        // Only the first '=' splits the argument: "--format=xls" leaves argument "--format" with
        // attached "xls".
        if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
            attached = argument.substr(equals + 1);
            argument.resize(equals);
        }
        // An attached value wins. Otherwise the next argument is consumed whatever it looks like,
        // so "--out-dir --quiet" takes "--quiet" as the folder.
        const auto takeValue = [&]() -> std::optional<std::string> {
            if (attached)
                return attached;
            if (i + 1 < arguments.size())
                return arguments[++i];
            return std::nullopt;
        };
        const bool takesValue = argument == "--format" || argument == "--out-dir";
        // Values on flags, such as "--json=1", are refused before the option itself is matched.
        if (attached && !takesValue)
            return Fail("option " + argument + " takes no value");

        if (argument == "--help" || argument == "-h") {
            line.help = true;
        } else if (argument == "--version") {
            line.version = true;
        } else if (argument == "--quiet" || argument == "-q") {
            line.quiet = true;
        } else if (argument == "--json") {
            line.json = true;
        } else if (argument == "--format") {
            const std::optional<std::string> name = takeValue();
            if (!name)
                return Fail("--format needs one of doc, jtd, xls, txt");
            // An empty or unknown name gives no index and fails. A later --format replaces an
            // earlier one.
            line.formatIndex = FormatIndex(*name);
            if (!line.formatIndex)
                return Fail("unknown format \"" + *name + "\" (doc, jtd, xls or txt)");
        } else if (argument == "--same-folder") {
            // An engaged false means --out-dir came first. A repeated --same-folder passes.
            if (line.sameFolder == false)
                return Fail("--same-folder and --out-dir exclude each other");
            line.sameFolder = true;
        } else if (argument == "--out-dir") {
            const std::optional<std::string> folder = takeValue();
            if (!folder || folder->empty())
                return Fail("--out-dir needs a folder");
            if (line.sameFolder == true)
                return Fail("--same-folder and --out-dir exclude each other");
            line.sameFolder = false;
            std::string absolute = Absolute(*folder, currentFolder);
            Platform::AppendBackslash(absolute);
            line.outputFolder = absolute;
        } else if (argument == "--ask" || argument == "--no-ask") {
            const bool ask = argument == "--ask";
            // Repeating the same choice is allowed; only the opposite choice fails.
            if (line.askSameName && *line.askSameName != ask)
                return Fail("--ask and --no-ask exclude each other");
            line.askSameName = ask;
        } else {
            return Fail("unknown option " + argument);
        }
    }
    // --help or --version alone is enough; anything else needs at least one file.
    if (!line.help && !line.version && line.files.empty())
        return Fail("no files given");
    return ParseResult{std::move(line), {}};
}

} // namespace Dropconv
