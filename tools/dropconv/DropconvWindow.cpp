#include "DropconvWindow.h"

namespace Dropconv {

void CDropconvWindow::OnDestroy() {
    StopAndJoinRun();
    RemoveTempFolder();
}

} // namespace Dropconv
