#pragma once

// Where an output is written before it is complete. Where the file system can hold an unnamed
// file, the converter writes into one and links it into place when done, so nothing is left if
// it dies. Elsewhere it writes a hidden file beside the output whose name the front end can
// work out from the output path alone: ".dv-" + 8 hexadecimal digits of a hash of the
// output's file name + "-" + 6 random letters or digits + ".part" (24 bytes whatever the
// output's name is, so it fits wherever the output fits).

#include <cstddef>
#include <string>

namespace Platform {

inline constexpr std::size_t kPartialOutputRandomLength = 6;
inline constexpr const char* kPartialOutputSuffix = ".part";

// The part of the hidden name shared by every partial file of outputName (a file name, not a
// path): ".dv-XXXXXXXX-".
std::string partialOutputPrefix(const std::string& outputName);

// Whether name is a partial file name of outputName.
bool isPartialOutputName(const std::string& name, const std::string& outputName);

// Removes the partial files of outputPath that a converter could not remove itself (it was
// killed): regular files of this user in the output's folder, links are never followed.
// Returns how many were removed.
int removePartialOutputs(const std::string& outputPath);

} // namespace Platform
