/*
 * Checks a converter's command line. The started program's file name chooses the output format,
 * then the field count, the command key and the two paths are checked in that order, and the first
 * failure sets the error text.
 */
#include "invocation.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace Converter {
namespace {

std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string fileNameOf(const std::string& path) {
    // Only '/' separates folders here, so text after a '\' stays part of the name.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::optional<OutputFormat> formatForProgram(const std::string& argv0) {
    static const std::pair<const char*, OutputFormat> kPrograms[] = {
        {"outdoc.exe", OutputFormat::Word},
        {"outjtd.exe", OutputFormat::Ichitaro},
        {"outxls.exe", OutputFormat::Excel},
        {"outtxt.exe", OutputFormat::Text},
    };
    // Matching ignores case: "/opt/OutXls.EXE" becomes "outxls.exe" and selects Excel.
    const std::string name = lowerAscii(fileNameOf(argv0));
    for (const auto& [program, format] : kPrograms) {
        if (name == program) {
            return format;
        }
    }
    return std::nullopt;
}

std::optional<Invocation> parseInvocation(const std::vector<std::string>& args,
                                          const char* environmentKey, std::string& error) {
    if (args.empty()) {
        error = "no program name";
        return std::nullopt;
    }
    const std::optional<OutputFormat> format = formatForProgram(args[0]);
    if (!format) {
        error = "unknown converter name \"" + fileNameOf(args[0]) +
                "\" (expected Outdoc.exe, Outjtd.exe, Outxls.exe or Outtxt.exe)";
        return std::nullopt;
    }
    // Only Excel may take nine fields; fields after the output path are never read.
    const bool fieldsFit = args.size() == 4 || (*format == OutputFormat::Excel && args.size() == 9);
    if (!fieldsFit) {
        error = "usage: " + fileNameOf(args[0]) + " COMMAND-KEY SOURCE.pdf OUTPUT";
        return std::nullopt;
    }
    // The second field must equal both the environment's key and the built-in key; an unset
    // environment key always fails.
    if (environmentKey == nullptr || args[1] != environmentKey || args[1] != kCommandKey) {
        error = "the command key does not match TXR_COMMAND_KEY";
        return std::nullopt;
    }
    if (args[2].empty() || args[3].empty()) {
        error = "empty source or output path";
        return std::nullopt;
    }
    Invocation invocation;
    invocation.format = *format;
    // programName keeps the case it was started with, unlike the lower-cased name used for
    // matching.
    invocation.programName = fileNameOf(args[0]);
    invocation.sourcePath = args[2];
    invocation.outputPath = args[3];
    return invocation;
}

} // namespace Converter
