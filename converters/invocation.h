#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Converter {

// The output format follows the name the program was started under.
enum class OutputFormat { Word, Ichitaro, Excel, Text };

// The key the front end passes in TXR_COMMAND_KEY and as the second command-line field.
inline constexpr const char* kCommandKey = "NxbbadXzbobtu_dyegrlk_dor";

struct Invocation {
    OutputFormat format = OutputFormat::Text;
    std::string programName; // file name of argv[0], as started
    std::string sourcePath;
    std::string outputPath;
};

// Outdoc.exe, Outjtd.exe, Outxls.exe or Outtxt.exe (any case), from a path or a bare name.
std::optional<OutputFormat> formatForProgram(const std::string& argv0);

// Checks the command line and the command key of the environment (null when unset). The four
// programs take four fields (program, key, source, output); the Excel one also accepts the nine
// of its own command line, whose last five fields carry nothing it needs. On failure returns
// nothing and puts the reason into error.
std::optional<Invocation> parseInvocation(const std::vector<std::string>& args,
                                          const char* environmentKey, std::string& error);

} // namespace Converter
