#include "DropconvWindow.h"

#include <platform/file_search.h>

namespace Dropconv {

void CDropconvWindow::OnDestroy() {
    StopAndJoinRun();
    if (!TempFolder().empty())
        Platform::RemoveDirectoryTree(TempFolder());
}

} // namespace Dropconv
