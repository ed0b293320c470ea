#pragma once

// The main window as dropconv runs it: the real window, whose exit step removes its private
// temporary folder but writes no settings back, since the command line only borrows them.

#include "mainwindow/DropverterDlg.h"

namespace Dropconv {

class CDropconvWindow : public CDropverterDlg {
public:
    using CDropverterDlg::CDropverterDlg;

protected:
    void OnDestroy() override;
};

} // namespace Dropconv
