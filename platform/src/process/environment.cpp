/*
 * EnvironmentBlock holds a list of NAME=value strings for a child process, either copied from this
 * process's environment or built up by calls. Lookups match the exact, case-sensitive name before
 * the equals sign. set replaces the first matching entry or appends a new one, and unset removes
 * every match. setProcessVariable instead changes the running process's own environment through
 * setenv.
 */
#include <platform/environment.h>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

extern char** environ;

namespace Platform {

namespace {
bool hasName(const std::string& entry, std::string_view name) {
    // An entry matches only when '=' follows the name directly, so PATH does not match PATHEXT=x.
    return entry.size() > name.size() && entry[name.size()] == '=' &&
           std::string_view(entry).substr(0, name.size()) == name;
}
} // namespace

EnvironmentBlock EnvironmentBlock::fromProcess() {
    EnvironmentBlock block;
    for (char** entry = environ; entry && *entry; ++entry)
        block.entries_.emplace_back(*entry);
    return block;
}

std::vector<std::string>::iterator EnvironmentBlock::find(std::string_view name) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [name](const std::string& entry) { return hasName(entry, name); });
}

std::vector<std::string>::const_iterator EnvironmentBlock::find(std::string_view name) const {
    return std::find_if(entries_.begin(), entries_.end(),
                        [name](const std::string& entry) { return hasName(entry, name); });
}

bool EnvironmentBlock::set(std::string_view name, std::string_view value) {
    // A name containing '=' or NUL, or a value containing NUL, is refused, because it could not be
    // stored in the NAME=value form as a C string.
    if (name.empty() || name.find_first_of(std::string_view("=\0", 2)) != std::string_view::npos ||
        value.find('\0') != std::string_view::npos)
        return false;
    std::string entry(name);
    entry.push_back('=');
    entry.append(value);
    // Only the first match is replaced, so any duplicates copied in by fromProcess are left in
    // place.
    if (auto existing = find(name); existing != entries_.end())
        *existing = std::move(entry);
    else
        entries_.push_back(std::move(entry));
    return true;
}

void EnvironmentBlock::unset(std::string_view name) {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(),
                       [name](const std::string& entry) { return hasName(entry, name); }),
        entries_.end());
}

std::optional<std::string> EnvironmentBlock::get(std::string_view name) const {
    const auto entry = find(name);
    if (entry == entries_.end())
        return std::nullopt;
    // Skips the name and its '=': FOO=bar gives bar, and FOO= gives an empty string.
    return entry->substr(name.size() + 1);
}

bool setProcessVariable(const std::string& name, const std::string& value) {
    return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

} // namespace Platform
