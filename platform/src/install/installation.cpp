#include <platform/installation.h>

#include <filesystem>
#include <string_view>
#include <system_error>

// Paths from the bin folder to the parts of the installation, set by the build.
#ifndef TEXTORRA_BINDIR_TO_MACHINE_HIVE
#define TEXTORRA_BINDIR_TO_MACHINE_HIVE "../etc/tessaline/machine.hive"
#endif
#ifndef TEXTORRA_BINDIR_TO_CONVERTER_FOLDER
#define TEXTORRA_BINDIR_TO_CONVERTER_FOLDER "../lib/dropverter"
#endif

namespace Platform {

namespace {
std::string besideProgram(const char* relative) {
    const std::string folder = runningProgramFolder();
    if (folder.empty())
        return {};
    return (std::filesystem::path(folder) / relative).lexically_normal().string();
}
} // namespace

std::string runningProgramFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute())
        return {};
    return program.parent_path().string();
}

std::string installedMachineHivePath() {
    // An installation in /usr keeps its configuration in /etc, as the file system layout asks.
    const std::string hive = besideProgram(TEXTORRA_BINDIR_TO_MACHINE_HIVE);
    const std::string_view systemPrefix = "/usr/etc/";
    if (hive.starts_with(systemPrefix))
        return hive.substr(4);
    return hive;
}

std::string installedConverterFolder() {
    std::string folder = besideProgram(TEXTORRA_BINDIR_TO_CONVERTER_FOLDER);
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

} // namespace Platform
