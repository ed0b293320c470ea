/*
 * Sets up the option sheet, adds a defaults button beside OK, and routes help and defaults clicks.
 * Each command first records the page on top. Help then opens that page's manual entry, and the
 * defaults button calls ApplyDefaults on the page when it is an option page. The base sheet still
 * handles every command afterwards.
 */
#include "options/ConditionSheet.h"

#include "app/DropverterApp.h"
#include "app/HelpPages.h"
#include "framework/Backend.h"
#include "options/OptionPage.h"
#include "resources/Resources.h"

CConditionSheet::CConditionSheet(const CDropverterApp& app, std::string caption, int selectPage)
    : CPropertySheet(std::move(caption), nullptr, selectPage), m_app(app),
      m_currentPage(selectPage) {}

bool CConditionSheet::OnInitDialog() {
    const bool result = CPropertySheet::OnInitDialog();
    CreateDefaultsButton();
    return result;
}

void CConditionSheet::CreateDefaultsButton() {
    // OK's size, left of OK at the distance Cancel keeps right of it.
    const fw::Rect ok = GetDlgItemScreenRect(fw::IDOK);
    const fw::Rect cancel = GetDlgItemScreenRect(fw::IDCANCEL);
    // For OK at left 300 and Cancel at left 380 the step is 80, so the new button spans from 220
    // to OK's right minus 80.
    const int step = cancel.left - ok.left;
    const fw::Rect screen{ok.left - step, ok.top, ok.right - step, ok.bottom};
    CreateButton(res::IDC_DEFAULTS, res::LoadString(res::IDS_DEFAULTS_BUTTON),
                 ScreenToClient(screen));
    SetDlgItemFontFrom(res::IDC_DEFAULTS, fw::IDOK);
}

std::string CConditionSheet::HelpPagePath(int pageIndex) const {
    switch (pageIndex) {
    case kReadPage:
        return ManualPagePath(m_app.InstallFolder(), res::IDS_HELP_SETTING_READ);
    case kWordPage:
    // The Word and text pages share one manual page.
    case kTextPage:
        return ManualPagePath(m_app.InstallFolder(), res::IDS_HELP_SETTING_WRITE);
    default:
        return {};
    }
}

bool CConditionSheet::OnCommand(int id, int notifyCode) {
    m_currentPage = GetActiveIndex();
    const bool help = (id == fw::IDHELP && notifyCode == fw::BN_CLICKED) || id == fw::ID_HELP;
    if (help) {
        if (const std::string path = HelpPagePath(m_currentPage); !path.empty()) {
            fw::OpenDocument(path);
        }
    } else if (id == res::IDC_DEFAULTS && notifyCode == fw::BN_CLICKED) {
        // A page not derived from COptionPage is left unchanged.
        if (auto* page = dynamic_cast<COptionPage*>(GetPage(m_currentPage))) {
            page->ApplyDefaults();
        }
    }
    return CPropertySheet::OnCommand(id, notifyCode);
}
