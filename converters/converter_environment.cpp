/*
 * Picks the conversion-table folder from the two environment values or the program's location, and
 * points TMPDIR at the first existing folder named by tmp or temp.
 */
#include "converter_environment.h"

#include <cstdlib>

#include <sys/stat.h>

namespace Converter {
namespace {

// Strips every trailing '/' or '\' but keeps one character, so "/" stays "/" and "tables//"
// becomes "tables".
std::string withoutTrailingSeparator(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) {
        path.pop_back();
    }
    return path;
}

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

} // namespace

std::string tableFolder(const char* dmcTablePath, const char* zdlTablePath,
                        const std::string& programPath) {
    if (isSet(dmcTablePath)) {
        return withoutTrailingSeparator(dmcTablePath);
    }
    if (isSet(zdlTablePath)) {
        return withoutTrailingSeparator(zdlTablePath);
    }
    const std::size_t slash = programPath.find_last_of('/');
    // A program path without '/' uses "./base2"; "/conv" gives an empty folder and so "/base2".
    const std::string folder = slash == std::string::npos ? "." : programPath.substr(0, slash);
    return (folder.empty() ? std::string() : folder) + "/base2";
}

void useTemporaryFolderFromEnvironment() {
    // tmp is tried before temp; when neither names an existing folder, TMPDIR is left as it was.
    for (const char* name : {"tmp", "temp"}) {
        const char* value = std::getenv(name);
        if (isSet(value) && isFolder(value)) {
            ::setenv("TMPDIR", value, 1);
            return;
        }
    }
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace Converter
