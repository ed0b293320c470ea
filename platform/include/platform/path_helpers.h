#pragma once

// Path helpers: trailing separators of folder paths, the parts of a path and its limits.

#include <string>

namespace Platform {

// The separator of this platform's paths.
inline constexpr char kPathSeparator = '/';

// UTF-8 paths on POSIX: a trail byte is never '/', so only the last byte is tested.
// AppendBackslash adds '/' unless the path is empty or already ends in one.
void AppendBackslash(std::string& path);
// StripBackslash removes one trailing '/' unless the path is the root "/" itself.
void StripBackslash(std::string& path);

// The code-page-932 rule for narrow Windows paths, kept as a pure function. Texts shorter
// than three bytes are left alone (bare drive names such as "C:"); the walk starts at byte 2
// and steps over double-byte characters, so a trail byte 0x5C is never taken for a backslash.
bool IsShiftJisLeadByte(unsigned char byte);
void AppendBackslashShiftJis(std::string& path);
void StripBackslashShiftJis(std::string& path);

// The parts of a path: its folder (with the trailing separator, empty when there is none),
// the file name up to its last dot, and the extension from that dot on.
struct PathParts {
    std::string folder;
    std::string baseName;
    std::string extension;
};
PathParts SplitPath(const std::string& path);

// Whether the platform can use the path as it stands: shorter than its path limit and no
// component longer than the file name limit. Longer paths are refused, never cut.
bool PathFitsPlatform(const std::string& path);

// Whether the two paths name one file: the same text, or the same device and inode.
bool IsSameFile(const std::string& first, const std::string& second);

} // namespace Platform
