/*
 * Names and clears leftover partial outputs of an output file. Each one sits in the output's
 * folder and is named '.dv-', then eight hex digits of a hash of the output's name and a dash,
 * then an alphanumeric part of fixed length and a fixed suffix. partialOutputPrefix builds the
 * stem, and isPartialOutputName checks a whole directory entry against it. removePartialOutputs
 * lists the output's folder and unlinks the matching entries.
 */
#include <platform/partial_output.h>

#include <platform/file_handle.h>

#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {
namespace {

// FNV-1a over the bytes of the name: stable across builds and programs.
std::uint32_t nameHash(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

bool isRandomPart(const std::string& text) {
    for (const char c : text) {
        const bool alphanumeric =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alphanumeric)
            return false;
    }
    return true;
}

void splitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
    } else {
        // A path such as /x gives the folder / rather than an empty string, and a bare name such
        // as x gives the folder . (the current folder).
        folder = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

} // namespace

std::string partialOutputPrefix(const std::string& outputName) {
    char hex[9];
    // The %08x format pads the 32-bit hash to exactly eight digits, so the prefix always has the
    // same length. The buffer hex holds those eight digits plus the terminator.
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(nameHash(outputName)));
    return std::string(".dv-") + hex + "-";
}

bool isPartialOutputName(const std::string& name, const std::string& outputName) {
    const std::string prefix = partialOutputPrefix(outputName);
    const std::string suffix = kPartialOutputSuffix;
    // The exact length is checked first, so the compare and substr calls below always stay inside
    // the name.
    if (name.size() != prefix.size() + kPartialOutputRandomLength + suffix.size())
        return false;
    return name.compare(0, prefix.size(), prefix) == 0 &&
           name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
           isRandomPart(name.substr(prefix.size(), kPartialOutputRandomLength));
}

int removePartialOutputs(const std::string& outputPath) {
    std::string folderPath;
    std::string outputName;
    splitPath(outputPath, folderPath, outputName);
    FileHandle folderHandle(::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* folder = folderHandle.isOpen() ? ::fdopendir(folderHandle.get()) : nullptr;
    if (folder == nullptr)
        return 0;
    // The listing owns the descriptor from here on.
    const int folderFd = folderHandle.release();
    int removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        if (!isPartialOutputName(entry->d_name, outputName))
            continue;
        struct stat info {};
        // With AT_SYMLINK_NOFOLLOW, a symbolic link with a matching name fails the S_ISREG test.
        // Only regular files owned by the real user id are counted and unlinked, and the unlink is
        // relative to the opened folder descriptor.
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && info.st_uid == ::getuid() &&
            ::unlinkat(folderFd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(folder);
    return removed;
}

} // namespace Platform
