/*
 * Records where an installation's converters live by writing two REG_SZ values under the
 * machine-wide AppID key. parse reads the options, falls back to the folder this program is
 * installed in and normalizes the path; write stores both values in one transaction on the machine
 * hive; registerInstallation makes sure the hive's folder exists first and reports the outcome.
 */
#include "register_command.h"

#include "commands.h"

#include <platform/installation.h>
#include <platform/registry.h>

#include <filesystem>
#include <optional>
#include <system_error>

namespace RegTool {

using namespace Platform;

namespace {

constexpr const char* kAppIdKey = "Software\\Tessaline\\TextorraDD\\3.0\\AppID";

struct Registration {
    std::string appPath;
    std::string version = "R" TEXTORRA_VERSION;
};

std::optional<Registration> parse(const std::vector<std::string>& arguments, std::string& error) {
    Registration registration;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Options come in pairs, each followed by a non-empty value; a repeated option keeps its
        // last value.
        if ((option != "--app-path" && option != "--version") || i + 1 >= arguments.size() ||
            arguments[i + 1].empty()) {
            error = "register takes --app-path DIR and --version TEXT";
            return std::nullopt;
        }
        (option == "--app-path" ? registration.appPath : registration.version) = arguments[++i];
    }
    if (registration.appPath.empty())
        registration.appPath = installedConverterFolder();
    // Also catches an empty default from installedConverterFolder, which would otherwise be stored
    // as "/".
    if (registration.appPath.empty() || registration.appPath.front() != '/') {
        error = "the installation folder must be an absolute path";
        return std::nullopt;
    }
    // The stored folder always ends in a slash, so "/opt/t" becomes "/opt/t/".
    if (registration.appPath.back() != '/')
        registration.appPath += '/';
    return registration;
}

RegResult write(const Registration& registration) {
    RegKey root;
    if (const RegResult result = regOpenKey(HiveRoot::LocalMachine, "", RegAccess::ReadWrite, root);
        result != RegResult::Success)
        return result;
    RegTransaction group(HiveRoot::LocalMachine);
    RegKey key;
    if (const RegResult result = regCreateKey(root, kAppIdKey, key); result != RegResult::Success)
        return result;
    for (const auto& [name, text] : {std::pair{"AppPath", &registration.appPath},
                                     std::pair{"MinorVersion", &registration.version}}) {
        const RegResult result =
            regSetValue(key, name, RegSz, reinterpret_cast<const std::uint8_t*>(text->c_str()),
                        static_cast<std::uint32_t>(text->size() + 1));
        if (result != RegResult::Success)
            return result;
    }
    return group.commit() ? RegResult::Success : RegResult::Failed;
}

} // namespace

int registerInstallation(const std::vector<std::string>& arguments, std::ostream& out,
                         std::ostream& err) {
    std::string error;
    const std::optional<Registration> registration = parse(arguments, error);
    if (!registration) {
        err << "ERROR: " << error << "\n";
        return kExitUsage;
    }
    const std::string hive = machineHivePath();
    std::error_code ignored;
    // A failure here is not reported on its own; it surfaces as the write error below.
    std::filesystem::create_directories(std::filesystem::path(hive).parent_path(), ignored);
    if (write(*registration) != RegResult::Success) {
        err << "ERROR: the machine-wide hive " << hive << " could not be written.\n";
        return kExitFailure;
    }
    out << "Registered " << registration->appPath << " (" << registration->version << ") in "
        << hive << "\n";
    return kExitSuccess;
}

} // namespace RegTool
