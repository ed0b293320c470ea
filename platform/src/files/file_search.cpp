/*
 * Describes, lists and removes directory entries through POSIX calls. Listings are opened from a
 * FileHandle's descriptor, after which the DIR owns and closes it. RemoveDirectoryTree opens the
 * top folder without following links, and removeContents walks it depth first by names relative to
 * each open folder, skipping dot-names and ignoring every failure.
 */
#include <platform/file_handle.h>
#include <platform/file_search.h>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Platform {

namespace {

bool isDotName(const char* name) {
    // Any leading dot counts, so '.', '..' and hidden entries are all skipped alike.
    return name[0] == '.';
}

// Opens a folder listing that takes over the descriptor; null (the handle still owning it)
// when the descriptor is no folder.
DIR* openListing(FileHandle& folderHandle) {
    DIR* listing = folderHandle.isOpen() ? ::fdopendir(folderHandle.get()) : nullptr;
    // Once fdopendir succeeds, closedir closes the descriptor, so the handle must let it go.
    if (listing)
        folderHandle.release();
    return listing;
}

// Removes what the open folder holds, except dot-names.
void removeContents(FileHandle folderHandle) {
    DIR* folder = openListing(folderHandle);
    if (!folder)
        return;
    // Names are gathered before anything is unlinked, so the listing is not changed while readdir
    // is still reading it.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(folder))
        if (!isDotName(entry->d_name))
            names.emplace_back(entry->d_name);
    const int fd = ::dirfd(folder);
    for (const std::string& name : names) {
        struct stat info {};
        // Because links are not followed, a link to a folder is unlinked as a link and never
        // descended.
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(info.st_mode)) {
            // Should the entry have become a link since fstatat, O_NOFOLLOW makes the open fail
            // and nothing below it is touched.
            FileHandle child(
                ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (child.isOpen())
                removeContents(std::move(child));
            ::unlinkat(fd, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(fd, name.c_str(), 0);
        }
    }
    ::closedir(folder);
}

} // namespace

std::optional<FileEntry> findFile(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) != 0)
        return std::nullopt;
    FileEntry entry;
    std::string trimmed = path;
    // Trailing slashes are trimmed, so 'a/b/' is named 'b'; the root '/' keeps its one slash and
    // gets an empty name.
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const std::size_t slash = trimmed.rfind('/');
    entry.name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    entry.isSymlink = S_ISLNK(info.st_mode);
    // A dangling link fails stat and comes back with isSymlink set, not a directory, and size 0.
    if (entry.isSymlink && ::stat(path.c_str(), &info) != 0)
        return entry;
    entry.isDirectory = S_ISDIR(info.st_mode);
    entry.size = entry.isDirectory ? 0 : static_cast<std::uint64_t>(info.st_size);
    return entry;
}

std::vector<FileEntry> findFiles(const std::string& folder, std::string_view pattern) {
    std::vector<FileEntry> entries;
    FileHandle folderHandle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    DIR* dir = openListing(folderHandle);
    if (!dir)
        return entries;
    const int fd = ::dirfd(dir);
    const std::string wildcard(pattern);
    while (const dirent* item = ::readdir(dir)) {
        const std::string name = item->d_name;
        // fnmatch without FNM_PERIOD lets '*' match hidden names too.
        if (name == "." || name == ".." || ::fnmatch(wildcard.c_str(), name.c_str(), 0) != 0)
            continue;
        struct stat info {};
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        FileEntry entry{name, S_ISDIR(info.st_mode), S_ISLNK(info.st_mode),
                        S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0};
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    // Plain byte order, so 'B' sorts before 'a'.
    std::sort(entries.begin(), entries.end(),
              [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
    return entries;
}

void RemoveDirectoryTree(const std::string& path) {
    // A trailing separator would make the system resolve a link named by the path itself.
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    FileHandle handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!handle.isOpen())
        return;
    removeContents(std::move(handle));
    ::rmdir(folder.c_str());
}

} // namespace Platform
