#pragma once

// Command lines of the converter programs: the exact text (for logs and tests) and the
// argument vector the child receives, field for field.

#include <platform/environment.h>

#include <string>
#include <vector>

namespace ConverterCommand {

// Passed to every converter twice: in TXR_COMMAND_KEY and as the second field.
inline constexpr const char* kCommandKey = "NxbbadXzbobtu_dyegrlk_dor";
inline constexpr const char* kCommandKeyVariable = "TXR_COMMAND_KEY";
inline constexpr const char* kExcelConverter = "Outxls.exe";
inline constexpr const char* kTablePathFolder = "base2";

struct CommandLine {
    std::string text;
    std::vector<std::string> arguments;
};

// "program" "key" "source" "output"
CommandLine BuildCommandLine(const std::string& programPath, const std::string& source,
                             const std::string& output);
// "program" "key" "source" "output" "-1" "-1" 0 "null" ""
CommandLine BuildExcelCommandLine(const std::string& programPath, const std::string& source,
                                  const std::string& output);

// Whether a converter file name is the Excel converter's, ignoring case.
bool IsExcelConverter(const std::string& converter);

// The variables every converter gets: DMC_TBLPATH and ZDL_DMC_TBLPATH (the table folder
// "base2" in the installation folder, with a trailing separator) and, when there is a private
// temporary folder, "temp", "tmp" and TMPDIR naming it.
void AddConverterVariables(Platform::EnvironmentBlock& environment,
                           const std::string& installFolder, const std::string& tempFolder);

} // namespace ConverterCommand
