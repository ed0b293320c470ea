/*
 * Stops and joins the run, then removes the temporary folder.
 */
#include "DropconvWindow.h"

#include <platform/file_search.h>

namespace Dropconv {

void CDropconvWindow::OnDestroy() {
    StopAndJoinRun();
    RemoveTempFolder();
}

} // namespace Dropconv
