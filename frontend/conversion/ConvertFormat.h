#pragma once

// The output formats and the job record of one dropped PDF file.

#include "conversion/JobResult.h"

#include <cstddef>
#include <optional>
#include <string>

// One row of the format table: fixed-size fields, NUL-terminated.
struct ConvertFormat {
    char displayName[128];
    char outputExtension[5];
    char converterExecutable[32];
};
static_assert(sizeof(ConvertFormat) == 165, "a format row is 165 bytes");

// The four output formats, in the order of the format list, ended by a row with an empty name.
// The row index is the format index stored in the settings.
extern const ConvertFormat ConvertFormatTable[5];

// The number of rows before the end row.
std::size_t ConvertFormatCount();
// The row of a format index, or null when the index has no row.
const ConvertFormat* FindConvertFormat(int formatIndex);

// One dropped file with its planned output. Copyable: the worker works on a copy.
struct CConvertJob {
    std::string outputFolder; // the chosen folder, ending in a separator; empty in same-folder mode
    unsigned char sameFolder = 1;
    unsigned char isPdf = 0;
    std::string sourcePath;
    std::string outputPath;
    std::string converterExecutable;
    std::string baseName;        // replaced by the new name when the output is renamed
    std::string sourceExtension; // with its dot, as the file has it
    std::string outputExtension;
    JobResult result; // written by the run (or by the drop when the file is refused)

    CConvertJob() = default;
    CConvertJob(std::string source, bool sameFolderMode, std::string folder)
        : outputFolder(sameFolderMode ? std::string() : std::move(folder)),
          sameFolder(sameFolderMode ? 1 : 0), sourcePath(std::move(source)) {}
};
