#include "conversion/DialogPasswordPrompt.h"

#include "mainwindow/DropverterDlg.h"
#include "prompts/PasswordDialog.h"

std::optional<std::string> CDialogPasswordPrompt::Ask(const std::string& path, int mode,
                                                      const std::string& currentPassword) {
    if (m_window.IsStopping())
        return std::nullopt;
    CPasswordDialog prompt(&m_window);
    prompt.m_path = path;
    prompt.m_mode = mode;
    prompt.m_password = currentPassword;
    if (prompt.DoModal() != fw::IDOK)
        return std::nullopt;
    return prompt.m_password;
}
