#pragma once

// Looking up and removing directory entries.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct FileEntry {
    std::string name;
    bool isDirectory = false;
    bool isSymlink = false;
    std::uint64_t size = 0;
};

// The entry at path (a symbolic link is followed to describe its target, isSymlink tells it
// was one); nothing when no entry of that name exists.
std::optional<FileEntry> findFile(const std::string& path);

// The entries of folder whose names match the shell wildcard pattern ("*", "?", "[...]"),
// sorted by name; "." and ".." are never listed. Links are reported, not followed.
std::vector<FileEntry> findFiles(const std::string& folder, std::string_view pattern = "*");

// Removes a folder with its contents. Entries whose names begin with a dot are left in place,
// so the folder holding them stays too. Symbolic links are removed, never followed. Failures
// are ignored: whatever cannot be removed stays.
void RemoveDirectoryTree(const std::string& path);

} // namespace Platform
