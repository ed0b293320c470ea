/*
 * Keeps a test away from the real user's files and settings. The constructor first saves each
 * listed environment variable, then makes a private mkdtemp folder and points HOME, the XDG
 * folders, TMPDIR and both hive paths into it. The destructor puts every saved variable back,
 * unsetting those that were absent, and then removes the folder. Saving comes before any setenv,
 * so the originals are what get restored.
 */
#include "IsolatedUserState.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>

namespace testsupport {

namespace {

std::string makeFolder(const std::string& path) {
    // Mode 0700 keeps each folder private. mkdir makes no parents and fails if the folder exists,
    // throwing on the first folder that cannot be made.
    if (::mkdir(path.c_str(), 0700) != 0)
        throw std::runtime_error("cannot create the test folder " + path);
    return path;
}

} // namespace

IsolatedUserState::IsolatedUserState() {
    for (const char* name : VARIABLES) {
        const char* value = std::getenv(name);
        // nullopt records that a variable was absent, so the destructor unsets it instead of
        // setting it to an empty string.
        former_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    // Created in the temporary folder the test was started with, then made the only one.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "textorra-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a private folder from " + pattern);
    root_ = pattern;

    const std::string home = makeFolder(root_ + "/home");
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", makeFolder(home + "/.config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", makeFolder(home + "/.cache").c_str(), 1);
    // Made only as the parent of share, because mkdir cannot create both at once.
    makeFolder(home + "/.local");
    ::setenv("XDG_DATA_HOME", makeFolder(home + "/.local/share").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", makeFolder(root_ + "/runtime").c_str(), 1);
    ::setenv("TMPDIR", makeFolder(root_ + "/tmp").c_str(), 1);
    ::setenv("DROPVERTER_USER_HIVE", (root_ + "/user.hive").c_str(), 1);
    ::setenv("DROPVERTER_MACHINE_HIVE", (root_ + "/machine.hive").c_str(), 1);
}

IsolatedUserState::~IsolatedUserState() {
    for (const auto& [name, value] : former_) {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::error_code ignored;
    // Errors are ignored, so removing the folder never throws from the destructor.
    std::filesystem::remove_all(root_, ignored);
}

} // namespace testsupport
