/*
 * Path string helpers. They add or remove a trailing separator, and do the same for Shift-JIS
 * strings, where a trailing 0x5C byte may be the second half of a double-byte character. They also
 * split a path into folder, base name and extension, check a path against PATH_MAX and NAME_MAX,
 * and test whether two paths name the same file.
 */
#include <platform/path_helpers.h>

#include <climits>
#include <sys/stat.h>

namespace Platform {

namespace {

enum class LastCharacter { None, Backslash, Other };

// Walks Shift-JIS characters from byte 2 and reports what the last one is.
LastCharacter lastShiftJisCharacter(const std::string& text) {
    LastCharacter last = LastCharacter::None;
    // The first two bytes never count as the last character, and callers skip strings shorter than
    // three bytes. A lead byte takes the following byte with it, so a 0x5C trail byte reports
    // Other rather than Backslash.
    std::size_t index = 2;
    while (index < text.size()) {
        const auto byte = static_cast<unsigned char>(text[index]);
        if (IsShiftJisLeadByte(byte)) {
            last = LastCharacter::Other;
            index += 2;
        } else {
            last = byte == '\\' ? LastCharacter::Backslash : LastCharacter::Other;
            index += 1;
        }
    }
    return last;
}

} // namespace

void AppendBackslash(std::string& path) {
    if (!path.empty() && path.back() != kPathSeparator)
        path.push_back(kPathSeparator);
}

void StripBackslash(std::string& path) {
    if (path.size() > 1 && path.back() == kPathSeparator)
        path.pop_back();
}

bool IsShiftJisLeadByte(unsigned char byte) {
    // These are the lead-byte ranges of Shift-JIS double-byte characters: 0x81 to 0x9F and 0xE0 to
    // 0xFC.
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

void AppendBackslashShiftJis(std::string& path) {
    if (path.size() < 3)
        return;
    if (lastShiftJisCharacter(path) != LastCharacter::Backslash)
        path.push_back('\\');
}

void StripBackslashShiftJis(std::string& path) {
    if (path.size() < 3)
        return;
    if (lastShiftJisCharacter(path) == LastCharacter::Backslash)
        path.pop_back();
}

PathParts SplitPath(const std::string& path) {
    PathParts parts;
    const std::size_t slash = path.rfind(kPathSeparator);
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // The folder keeps its trailing separator. When the path has no separator, the folder is empty
    // and the whole path is the name.
    parts.folder = path.substr(0, nameStart);
    const std::string name = path.substr(nameStart);
    // The name is split at its last dot. For example, archive.tar.gz gives the base name
    // archive.tar and the extension .gz, and .profile gives an empty base name.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        parts.baseName = name;
    } else {
        parts.baseName = name.substr(0, dot);
        parts.extension = name.substr(dot);
    }
    return parts;
}

bool PathFitsPlatform(const std::string& path) {
    if (path.empty() || path.size() >= PATH_MAX || path.find('\0') != std::string::npos)
        return false;
    std::size_t start = 0;
    // The condition start <= size also checks the part after the last separator. Each segment
    // between separators must fit within NAME_MAX, and setting start to end + 1 past the last
    // segment ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find(kPathSeparator, start);
        if (end == std::string::npos)
            end = path.size();
        if (end - start > NAME_MAX)
            return false;
        start = end + 1;
    }
    return true;
}

bool IsSameFile(const std::string& first, const std::string& second) {
    // Equal strings count as the same file without touching the file system. Otherwise stat
    // follows symbolic links, and both paths must exist with the same device and inode.
    if (first == second)
        return true;
    struct stat one {};
    struct stat other {};
    return ::stat(first.c_str(), &one) == 0 && ::stat(second.c_str(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

} // namespace Platform
