#include "prompts/PasswordDialog.h"

#include "conversion/OutputPlanning.h"
#include "resources/Resources.h"

#include <platform/ansi_code_page.h>

CPasswordDialog::CPasswordDialog(fw::CDialog* parent)
    : CDialog(res::GetDialogTemplate(res::IDD_PASSWORD), parent) {}

void CPasswordDialog::DoDataExchange(fw::CDataExchange& dx) {
    // The length is kept by OnPasswordChange() in code page 932 bytes, which no text limit of
    // the control can measure.
    dx.Text(res::IDC_PASSWORD, m_password);
}

std::string CPasswordDialog::UnwritableHint(const std::string& character) {
    return "「" + character + "」はパスワードに使えない文字です（Shift_JIS で書けません）。";
}

bool CPasswordDialog::OnCommand(int id, int notifyCode) {
    if (id == res::IDC_PASSWORD && notifyCode == fw::EN_CHANGE) {
        OnPasswordChange();
        return true;
    }
    return CDialog::OnCommand(id, notifyCode);
}

void CPasswordDialog::OnPasswordChange() {
    const std::string text = GetDlgItemText(res::IDC_PASSWORD);
    const Platform::AnsiConversion converted = Platform::toAnsiCodePage(text);
    if (converted.ok() && converted.bytes.size() <= kMaxPasswordBytes) {
        m_acceptedText = text;
        SetDlgItemText(res::IDC_PASSWORD_PROMPT, m_promptText);
        return;
    }
    // Refused visibly: the field keeps its text, the prompt line tells why.
    SetDlgItemText(res::IDC_PASSWORD, m_acceptedText);
    SetDlgItemText(res::IDC_PASSWORD_PROMPT, converted.ok() ? std::string(kTooLongHint)
                                                            : UnwritableHint(converted.unwritable));
}

bool CPasswordDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_mode == kEditPasswordMode) {
        SetDlgItemText(res::IDC_PASSWORD_PROMPT, res::LoadString(res::IDS_EDIT_PASSWORD_PROMPT));
    }
    const PathParts parts = SplitPath(m_path);
    SetDlgItemText(res::IDC_FILE_NAME, parts.baseName + parts.extension);
    m_promptText = GetDlgItemText(res::IDC_PASSWORD_PROMPT);
    // Whatever the caller passed, the field starts empty.
    m_password.clear();
    m_acceptedText.clear();
    SetDlgItemText(res::IDC_PASSWORD, "");
    GotoDlgCtrl(res::IDC_PASSWORD);
    return false;
}
