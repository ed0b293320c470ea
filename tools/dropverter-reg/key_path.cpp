/*
 * Parses and prints the KEY argument. parseKeyPath accepts the short or long name of either root
 * in any case, drops trailing backslashes and rejects empty segments, so "hkcu\Software\" gives
 * CurrentUser with "Software", while "HKCU\\\\Software" fails. display always writes the long root
 * name.
 */
#include "key_path.h"

#include <array>
#include <cctype>

namespace RegTool {

namespace {

struct RootName {
    std::string_view name;
    Platform::HiveRoot root;
};

constexpr std::array<RootName, 4> kRootNames = {{
    {"HKEY_CURRENT_USER", Platform::HiveRoot::CurrentUser},
    {"HKCU", Platform::HiveRoot::CurrentUser},
    {"HKEY_LOCAL_MACHINE", Platform::HiveRoot::LocalMachine},
    {"HKLM", Platform::HiveRoot::LocalMachine},
}};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::string KeyPath::display() const {
    std::string text =
        root == Platform::HiveRoot::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
    if (!subkey.empty())
        text += "\\" + subkey;
    return text;
}

std::optional<KeyPath> parseKeyPath(std::string_view text) {
    // Without a backslash, find gives npos and substr takes the whole text as the root, leaving
    // the subkey empty.
    const std::size_t slash = text.find('\\');
    const std::string_view rootText = text.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
    while (!rest.empty() && rest.back() == '\\')
        rest.remove_suffix(1);
    // After the trailing backslashes are gone, a doubled or leading one can only mean an empty
    // segment in the middle or at the start.
    if (rest.find("\\\\") != std::string_view::npos || (!rest.empty() && rest.front() == '\\'))
        return std::nullopt;
    for (const RootName& candidate : kRootNames)
        if (equalsIgnoringCase(rootText, candidate.name))
            return KeyPath{candidate.root, std::string(rest)};
    return std::nullopt;
}

} // namespace RegTool
