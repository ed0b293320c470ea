#pragma once

// The password prompt: asks for the password that opens a document (mode 1) or for its
// editing password (mode 0). The caller sets the members, runs DoModal() and, after IDOK,
// reads m_password. The prompt always starts with an empty password field.
//
// The password is stored in code page 932 in a 32-byte field (32 ASCII or 16 Japanese
// characters). Input that would not fit, or a character code page 932 cannot write, is
// refused as it is typed: the field keeps its text and the prompt line says why.

#include "framework/Dialog.h"

#include <string>

class CPasswordDialog : public fw::CDialog {
public:
    static constexpr int kEditPasswordMode = 0;
    static constexpr int kOpenPasswordMode = 1;
    // The stored record holds 32 bytes (code page 932) and a NUL.
    static constexpr int kMaxPasswordBytes = 32;
    static constexpr const char* kTooLongHint = "パスワードは半角32文字（全角16文字）までです。";

    explicit CPasswordDialog(fw::CDialog* parent = nullptr);

    std::string m_path;             // the PDF file
    int m_mode = kOpenPasswordMode; // kOpenPasswordMode or kEditPasswordMode
    std::string m_password;         // in: ignored (the field starts empty); out: typed text

    // The hint for a character code page 932 cannot write.
    static std::string UnwritableHint(const std::string& character);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(fw::CDataExchange& dx) override;
    bool OnCommand(int id, int notifyCode) override;

private:
    void OnPasswordChange();

    std::string m_acceptedText; // the field's last text that fits the store
    std::string m_promptText;   // the prompt line as initialised
};
