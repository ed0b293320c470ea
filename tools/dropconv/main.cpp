// dropconv: converts PDF files from the command line as dropping them on Dropverter's window
// would, with the same settings, prompts and converters.

#include "CommandLine.h"
#include "RunCommand.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    char folder[4096];
    const std::string currentFolder = getcwd(folder, sizeof folder) ? folder : "/";
    const Dropconv::ParseResult parsed = Dropconv::ParseCommandLine(arguments, currentFolder);
    if (!parsed.commandLine) {
        std::fprintf(stderr, "dropconv: %s\n%s", parsed.error.c_str(),
                     Dropconv::UsageText().c_str());
        return Dropconv::kExitUsage;
    }
    if (parsed.commandLine->help) {
        std::fputs(Dropconv::UsageText().c_str(), stdout);
        return 0;
    }
    if (parsed.commandLine->version) {
        std::fputs("dropconv (Textorra) " TEXTORRA_VERSION "\n", stdout);
        return 0;
    }
    return Dropconv::runCommand(*parsed.commandLine);
}
