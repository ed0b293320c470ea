#pragma once

// The PDF test of a dropped file and the planning of its output.

#include "conversion/ConvertFormat.h"

#include <string>

// Whether the file starts with "%PDF", or has it behind a 128-byte header (as a MacBinary
// header puts it). A folder cannot be read as a file, so its name decides: it counts when the
// name ends in ".pdf" in any letter case; so does a file that cannot be opened at all. Other
// entries that are not regular files (pipes, sockets, devices) never count: reading them could
// block or never end.
bool IsPdfFile(const std::string& path);

// Tests the job's source for the PDF signature and plans its output for the format index:
// fills the base name and source extension in every case, and the output extension, converter
// and output path when the index has a row. True when the file is a PDF and the format exists.
bool CheckPdfAndPlanOutput(CConvertJob& job, int formatIndex);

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
