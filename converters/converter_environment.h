#pragma once

#include <string>

namespace Converter {

// The table folder the front end names in DMC_TBLPATH (or ZDL_DMC_TBLPATH), else the "base2"
// folder beside the program. A trailing separator ('/' or '\') is removed.
std::string tableFolder(const char* dmcTablePath, const char* zdlTablePath,
                        const std::string& programPath);

// Scratch files go to the folder of "tmp" (or "temp") when it exists: TMPDIR is pointed there.
void useTemporaryFolderFromEnvironment();

bool isFolder(const std::string& path);

} // namespace Converter
