#pragma once

// The environment handed to a child process: a copy of this process's environment with the
// launch's own variables laid over it. The process environment itself is not changed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class EnvironmentBlock {
public:
    EnvironmentBlock() = default;
    // A copy of the current process environment.
    static EnvironmentBlock fromProcess();

    // Sets or replaces a variable (names are case-sensitive, as on POSIX). A name that is
    // empty or holds '=', or a text with a NUL byte, is refused.
    bool set(std::string_view name, std::string_view value);
    void unset(std::string_view name);
    std::optional<std::string> get(std::string_view name) const;

    // "NAME=value" entries in the order they were first set.
    const std::vector<std::string>& entries() const { return entries_; }

private:
    std::vector<std::string>::iterator find(std::string_view name);
    std::vector<std::string>::const_iterator find(std::string_view name) const;

    std::vector<std::string> entries_;
};

// Sets a variable of this process ("%s=%s"); for start-up only, before any thread exists.
bool setProcessVariable(const std::string& name, const std::string& value);

} // namespace Platform
