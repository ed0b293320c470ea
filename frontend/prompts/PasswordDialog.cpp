#include "prompts/PasswordDialog.h"

#include "resources/Resources.h"

#include <platform/path_helpers.h>

CPasswordDialog::CPasswordDialog(fw::CDialog* parent)
    : CDialog(res::GetDialogTemplate(res::IDD_PASSWORD), parent) {}

void CPasswordDialog::DoDataExchange(fw::CDataExchange& dx) {
    dx.Text(res::IDC_PASSWORD, m_password);
    dx.MaxChars(res::IDC_PASSWORD, m_password, kMaxPasswordBytes, fw::TextLimit::Bytes);
}

bool CPasswordDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_mode == kEditPasswordMode) {
        SetDlgItemText(res::IDC_PASSWORD_PROMPT, res::LoadString(res::IDS_EDIT_PASSWORD_PROMPT));
    }
    const Platform::PathParts parts = Platform::SplitPath(m_path);
    SetDlgItemText(res::IDC_FILE_NAME, parts.baseName + parts.extension);
    // Whatever the caller passed, the field starts empty.
    m_password.clear();
    SetDlgItemText(res::IDC_PASSWORD, "");
    GotoDlgCtrl(res::IDC_PASSWORD);
    return false;
}
