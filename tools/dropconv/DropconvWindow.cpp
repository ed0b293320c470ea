#include "DropconvWindow.h"

#include <platform/file_search.h>

#include <cstdio>

namespace Dropconv {

void CDropconvWindow::ReportFileProblem(const std::string& message) {
    std::fprintf(stderr, "dropconv: %s\n", message.c_str());
}

void CDropconvWindow::OnDestroy() {
    StopAndJoinRun();
    RemoveTempFolder();
}

} // namespace Dropconv
