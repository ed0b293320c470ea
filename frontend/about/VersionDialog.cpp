/*
 * Fills the version dialog when it opens: the installed version text read from the machine-wide
 * settings, or kDefaultVersion when it is absent, and every acknowledgement line, empty separators
 * included, added to the list in order.
 */
#include "about/VersionDialog.h"

#include "app/DropverterApp.h"
#include "resources/Resources.h"
#include "settings/SettingsKeys.h"

CVersionDialog::CVersionDialog(const CDropverterApp& app, fw::CDialog* parent)
    : CDialog(res::GetDialogTemplate(res::IDD_ABOUTBOX), parent), m_app(app) {}

bool CVersionDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(res::IDC_VERSION,
                   m_app.ReadMachineSettingString(SettingsKeys::kAppId, SettingsKeys::kMinorVersion,
                                                  kDefaultVersion));
    for (std::string_view line : Acknowledgements()) {
        AddString(res::IDC_ACKNOWLEDGEMENTS, line);
    }
    return true;
}
