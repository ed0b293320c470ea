/*
 * Finds the system temporary folder and creates uniquely named folders under a parent through
 * mkdtemp, which makes each new folder with mode 0700.
 */
#include <platform/temp_folder.h>

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace Platform {

std::string systemTempFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    // TMPDIR is used only when it holds an absolute path. Trailing slashes are removed, but / on
    // its own is kept; for example, /var/tmp// becomes /var/tmp.
    std::string folder = tmpdir && tmpdir[0] == '/' ? tmpdir : "/tmp";
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string createPrivateTempFolder(const std::string& parent, std::string_view prefix) {
    std::string pattern = parent;
    if (pattern.empty() || pattern.back() != '/')
        pattern.push_back('/');
    pattern.append(prefix);
    pattern.append("XXXXXX");
    // mkdtemp rewrites the six X characters in place, so it needs a writable, NUL-terminated copy
    // of the pattern.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr)
        return {};
    return std::string(buffer.data());
}

std::string createPrivateTempFolder() {
    return createPrivateTempFolder(systemTempFolder());
}

} // namespace Platform
