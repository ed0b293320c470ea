/*
 * Builds a manual page's path from the installation folder and string-table entries, then has the
 * framework open it.
 */
#include "app/HelpPages.h"

#include "framework/Backend.h"
#include "resources/Resources.h"

#include <platform/path_helpers.h>

std::string ManualPagePath(const std::string& installFolder, int pageStringId) {
    // No separator is added here, so installFolder must already end in one.
    std::string path = installFolder;
    path += res::LoadString(res::IDS_MANUAL_FOLDER);
    path += Platform::kPathSeparator;
    path += res::LoadString(pageStringId);
    return path;
}

void OpenManualPage(const std::string& installFolder, int pageStringId) {
    fw::OpenDocument(ManualPagePath(installFolder, pageStringId));
}
