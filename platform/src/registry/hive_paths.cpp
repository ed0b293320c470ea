/*
 * Resolves where the user and machine hive files live. A non-empty environment override wins.
 * Otherwise the user hive sits under the per-user config directory, and the machine hive comes
 * from the installation.
 */
#include <platform/installation.h>
#include <platform/registry.h>

#include <cstdlib>

namespace Platform {

namespace {
std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}
} // namespace

std::string userHivePath() {
    if (std::string path = environmentValue("DROPVERTER_USER_HIVE"); !path.empty())
        return path;
    std::string config = environmentValue("XDG_CONFIG_HOME");
    // A relative or unset XDG_CONFIG_HOME is ignored in favour of HOME plus "/.config". With HOME
    // also unset the path starts at "/.config".
    if (config.empty() || config.front() != '/')
        config = environmentValue("HOME") + "/.config";
    return config + "/tessaline/user.hive";
}

std::string machineHivePath() {
    if (std::string path = environmentValue("DROPVERTER_MACHINE_HIVE"); !path.empty())
        return path;
    return installedMachineHivePath();
}

} // namespace Platform
