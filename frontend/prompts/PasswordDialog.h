#pragma once

// The password prompt: asks for the password that opens a document (mode 1) or for its
// editing password (mode 0). The caller sets the members, runs DoModal() and, after IDOK,
// reads m_password. The prompt always starts with an empty password field.

#include "framework/Dialog.h"

#include <string>

class CPasswordDialog : public fw::CDialog {
public:
    static constexpr int kEditPasswordMode = 0;
    static constexpr int kOpenPasswordMode = 1;
    // The stored record holds 32 bytes and a NUL; UTF-8 text is cut at a character boundary.
    static constexpr int kMaxPasswordBytes = 32;

    explicit CPasswordDialog(fw::CDialog* parent = nullptr);

    std::string m_path;             // the PDF file
    int m_mode = kOpenPasswordMode; // kOpenPasswordMode or kEditPasswordMode
    std::string m_password;         // in: ignored (the field starts empty); out: typed text

protected:
    bool OnInitDialog() override;
    void DoDataExchange(fw::CDataExchange& dx) override;
};
