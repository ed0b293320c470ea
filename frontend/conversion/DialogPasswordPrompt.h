#pragma once

// The password prompt of the conversion run: CPasswordDialog, owned by the main window, run
// modally on the user-interface thread while the worker waits for its answer.

#include "conversion/PasswordQuery.h"

class CDropverterDlg;

class CDialogPasswordPrompt : public IPasswordPrompt {
public:
    explicit CDialogPasswordPrompt(CDropverterDlg& window) : m_window(window) {}

    // Nothing, without showing the prompt, once the window is closing.
    std::optional<std::string> Ask(const std::string& path, int mode,
                                   const std::string& currentPassword) override;

private:
    CDropverterDlg& m_window;
};
