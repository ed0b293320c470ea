/*
 * Shows the password dialog for a file and returns the entered password converted for the
 * converters, or nothing.
 */
#include "conversion/DialogPasswordPrompt.h"

#include "mainwindow/DropverterDlg.h"
#include "prompts/PasswordDialog.h"

#include <platform/ansi_code_page.h>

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
    // The store, the toolkit and the converters take the password in code page 932.
    const Platform::AnsiConversion converted = Platform::toAnsiCodePage(prompt.m_password);
    // A password that cannot be converted is dropped, giving the same empty answer as a cancelled
    // dialog.
    if (!converted.ok())
        return std::nullopt;
    return converted.bytes;
}
