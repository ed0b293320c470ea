#pragma once

// Per-user state of one test process, kept away from the desktop and from other tests: a
// private folder (mode 0700) that holds the home and configuration folders, the runtime folder
// where single-instance locks live, the temporary folder and both registry hives. The process
// environment points at it while the object lives; the folder goes away with it and the
// variables get back their former values.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

class IsolatedUserState {
public:
    IsolatedUserState();
    ~IsolatedUserState();
    IsolatedUserState(const IsolatedUserState&) = delete;
    IsolatedUserState& operator=(const IsolatedUserState&) = delete;

    const std::string& root() const { return root_; }

    // The variables set, each pointing into root().
    static constexpr const char* VARIABLES[] = {"HOME",
                                                "XDG_CONFIG_HOME",
                                                "XDG_CACHE_HOME",
                                                "XDG_DATA_HOME",
                                                "XDG_RUNTIME_DIR",
                                                "TMPDIR",
                                                "DROPVERTER_USER_HIVE",
                                                "DROPVERTER_MACHINE_HIVE"};

private:
    std::string root_;
    std::vector<std::pair<const char*, std::optional<std::string>>> former_;
};

} // namespace testsupport
