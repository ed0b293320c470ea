/*
 * Implements property pages and the sheet that hosts them. The sheet keeps non-owning pointers to
 * its pages and each page keeps a pointer back to its sheet; each destructor clears the other
 * side's link. AddPage links a page and rebuilds the sheet's generated template, sized to fit the
 * largest page. OnInitDialog fills the tab control and activates the start page, and SetActivePage
 * creates a page's controls the first time that page is shown. OK, Apply and Cancel go through
 * OnCommand to Apply or OnReset, and TearDownChildren destroys the page state when the sheet
 * closes.
 */
#include "framework/PropertySheet.h"

#include "framework/DialogMarshal.h"

#include <algorithm>

namespace fw {

// --- pages -------------------------------------------------------------------------------

CPropertyPage::CPropertyPage(const DialogTemplate& tmpl)
    : CDialog(tmpl, nullptr), title_(tmpl.caption) {}

// Unlinks the page so the sheet's list holds no pointer to a destroyed page; after the sheet is
// gone, sheet_ is already null and nothing is erased.
CPropertyPage::~CPropertyPage() {
    if (sheet_ != nullptr) {
        std::erase(sheet_->pages_, this);
    }
}

// Runs on the UI thread so that modified_ and the sheet's Apply button change together. Only
// marking the page modified enables Apply; clearing the flag leaves the button as it is.
void CPropertyPage::SetModified(bool modified) {
    InvokeOnUiThread([&] {
        modified_ = modified;
        if (modified && sheet_ != nullptr) {
            sheet_->PageModified();
        }
    });
}

// A page counts as created while it has a dialog model: WithModel then returns the lambda's true,
// and otherwise the fallback false.
bool CPropertyPage::IsCreated() const {
    return WithModel(false, [](DialogModel&) { return true; });
}

// The default leave step copies control values into members; a false result keeps the page active
// in SetActivePage and stops Apply.
bool CPropertyPage::OnKillActive() {
    return UpdateData(true);
}

// activePage_ is -1 before the first switch and after teardown, so the >= 0 test must come before
// indexing pages_.
bool CPropertyPage::AcceptsInputHere() const {
    return IsCreated() && sheet_ != nullptr && sheet_->AcceptsInputHere() &&
           sheet_->activePage_ >= 0 && sheet_->pages_[sheet_->activePage_] == this;
}

void CPropertyPage::DefaultKeyHandling(Key key, int focusId) {
    const ControlState* focused = Control(focusId);
    // Help goes to the page first and to the sheet when the page has no handler for it.
    if (key == Key::F1 && OnCommand(ID_HELP, BN_CLICKED)) {
        return;
    }
    // Enter on a focused button-like control clicks that control instead of going to the sheet's
    // default button.
    if (key == Key::Enter && focused != nullptr && focused->isButtonLike()) {
        UserClick(focusId);
        return;
    }
    // Every other key goes to the sheet's handling with focus id 0, the dialog itself. This
    // includes Enter on a non-button and F1 that the page did not handle.
    if (sheet_ != nullptr) {
        static_cast<CDialog*>(sheet_)->DefaultKeyHandling(key, 0);
    }
}

// --- sheet -------------------------------------------------------------------------------

CPropertySheet::CPropertySheet(std::string caption, CDialog* parent, int selectPage)
    : CDialog(DeferredTemplate{}, parent), caption_(std::move(caption)), startPage_(selectPage) {
    // The template is built at once, so a sheet with no pages still has a tab and button layout;
    // each AddPage rebuilds it.
    RebuildTemplate();
}

// Clears each page's back pointer so that a page destroyed later does not erase from this sheet's
// freed list.
CPropertySheet::~CPropertySheet() {
    for (CPropertyPage* page : pages_) {
        page->sheet_ = nullptr;
    }
}

// The page is not owned; the caller keeps it alive while the sheet uses it. Rebuilding lets the
// sheet grow to fit the new page.
void CPropertySheet::AddPage(CPropertyPage& page) {
    page.sheet_ = this;
    pages_.push_back(&page);
    RebuildTemplate();
}

void CPropertySheet::RebuildTemplate() {
    // The page area is at least 200 by 100 dialog units and grows to the widest and tallest page
    // template; pages without a template do not count.
    int pageWidth = 200;
    int pageHeight = 100;
    for (const CPropertyPage* page : pages_) {
        if (page->template_ != nullptr) {
            pageWidth = std::max(pageWidth, page->template_->width);
            pageHeight = std::max(pageHeight, page->template_->height);
        }
    }
    // Tab control around the page area, then one row of buttons aligned right.
    const int tabWidth = pageWidth + 8;
    // The tab adds 4 units on each side and 18 above the page for the tab strip plus 4 below it.
    // These are the insets that PageArea subtracts.
    const int tabHeight = pageHeight + 22;
    // The button row leaves room for one more button left of OK, at the same spacing.
    const int buttonRow = 5 * kButtonWidth + 4 * kButtonGap;
    // With no pages: tab 208 by 122, button row 5*50+4*6 = 274, width 274+14 = 288, buttonsY
    // 7+122+7 = 136, height 136+14+7 = 157.
    const int width = std::max(tabWidth, buttonRow) + 2 * kMargin;
    const int buttonsY = kMargin + tabHeight + kMargin;
    const int height = buttonsY + kButtonHeight + kMargin;
    const int step = kButtonWidth + kButtonGap;
    // Buttons are laid out leftwards from the right edge, one step apart; with helpX 231 and step
    // 56, Help sits at 231, Apply at 175, Cancel at 119 and OK at 63.
    const int helpX = width - kMargin - kButtonWidth;
    // The tab control must stay first, because PageArea reads controls_.front().
    controls_ = {
        {IDC_SHEET_TAB,
         ControlKind::Tab,
         style::TabStop,
         "",
         {kMargin, kMargin, tabWidth, tabHeight}},
        {IDOK,
         ControlKind::DefPushButton,
         style::TabStop,
         "OK",
         {helpX - 3 * step, buttonsY, kButtonWidth, kButtonHeight}},
        {IDCANCEL,
         ControlKind::PushButton,
         style::TabStop,
         "ｷｬﾝｾﾙ",
         {helpX - 2 * step, buttonsY, kButtonWidth, kButtonHeight}},
        {ID_APPLY_NOW,
         ControlKind::PushButton,
         style::TabStop | style::Disabled,
         "適用(&A)",
         {helpX - step, buttonsY, kButtonWidth, kButtonHeight}},
        {IDHELP,
         ControlKind::PushButton,
         style::TabStop,
         "ヘルプ(&H)",
         {helpX, buttonsY, kButtonWidth, kButtonHeight}},
    };
    sheetTemplate_ = DialogTemplate{0,
                                    caption_,
                                    width,
                                    height,
                                    "ＭＳ Ｐゴシック",
                                    9,
                                    wstyle::SysMenu | wstyle::ModalFrame,
                                    controls_};
    // The sheet takes the first page's font, so the sheet and its pages measure dialog units with
    // the same font. The default font stays when there is no page or the first page has no
    // template.
    if (!pages_.empty() && pages_.front()->template_ != nullptr) {
        sheetTemplate_.fontName = pages_.front()->template_->fontName;
        sheetTemplate_.fontPoints = pages_.front()->template_->fontPoints;
    }
    SetTemplate(sheetTemplate_);
}

// Reverses the insets of RebuildTemplate: the default tab (7, 7, 208, 122) gives a page area of
// (11, 25, 200, 100), exactly the page size.
DuRect CPropertySheet::PageArea() const {
    const ControlTemplate& tab = controls_.front();
    return {tab.position.x + 4, tab.position.y + 18, tab.position.width - 8,
            tab.position.height - 22};
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
    // Any out-of-range index, including the -1 for no active page, gives null.
    return index >= 0 && index < GetPageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

int CPropertySheet::GetActiveIndex() const {
    int index = -1;
    // The read happens on the UI thread, where activePage_ changes; if the lambda does not run, -1
    // is returned.
    InvokeOnUiThread([&] { index = activePage_; });
    return index;
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    return GetPage(GetActiveIndex());
}

bool CPropertySheet::SetActivePage(int index) {
    bool switched = false;
    WithModelDo([&](DialogModel&) {
        CPropertyPage* next = GetPage(index);
        if (next == nullptr) {
            // An index outside the pages changes nothing and returns false.
            return;
        }
        // Reselecting the active page counts as a switch, without running OnKillActive or
        // OnSetActive.
        if (index == activePage_) {
            switched = true;
            return;
        }
        // A refusing page keeps the sheet where it was. The tab selection is put back because a
        // tab click has already moved it by the time CBN_SELCHANGE arrives.
        if (CPropertyPage* current = GetPage(activePage_); current && !current->OnKillActive()) {
            SetCurSel(IDC_SHEET_TAB, activePage_);
            return;
        }
        // activePage_ is set before the new page's OnInitDialog and OnSetActive, so
        // AcceptsInputHere already treats this page as active in those handlers.
        activePage_ = index;
        SetCurSel(IDC_SHEET_TAB, index);
        // A page gets its window state, parented to the sheet's peer, only on its first
        // activation. Pages never shown have no controls, so Apply and Cancel skip them.
        if (!next->IsCreated()) {
            next->CreateWindowState(Peer());
            next->OnCreate();
            next->OnInitDialog();
        }
        next->OnSetActive();
        NotifyWindow(WindowChange::ActivePage);
        switched = true;
    });
    return switched;
}

bool CPropertySheet::Apply() {
    bool applied = false;
    WithModelDo([&](DialogModel&) {
        // The current page's controls go to members first; a refusal here stops the apply before
        // any OnApply runs.
        if (CPropertyPage* current = GetPage(activePage_); current && !current->OnKillActive()) {
            return;
        }
        for (int i = 0; i < GetPageCount(); ++i) {
            CPropertyPage* page = GetPage(i);
            // OnApply runs in page order. The first page that refuses is brought to the front and
            // later pages are not applied, while earlier pages already have been.
            if (page->IsCreated() && !page->OnApply()) {
                SetActivePage(i);
                return;
            }
        }
        // Only a full success clears the modified flags, including those of pages never shown, and
        // disables Apply again.
        for (CPropertyPage* page : pages_) {
            page->modified_ = false;
        }
        EnableDlgItem(ID_APPLY_NOW, false);
        applied = true;
    });
    return applied;
}

void CPropertySheet::PageModified() {
    EnableDlgItem(ID_APPLY_NOW, true);
}

bool CPropertySheet::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const CPropertyPage* page : pages_) {
        // Tabs are added in page order, so tab i is page i; SetActivePage and CBN_SELCHANGE rely
        // on this mapping.
        AddString(IDC_SHEET_TAB, page->Title());
    }
    // startPage_ is clamped into range: 5 with three pages gives 2. With no pages it gives 0,
    // which GetPage rejects, so no page is activated.
    SetActivePage(std::clamp(startPage_, 0, std::max(0, GetPageCount() - 1)));
    return true;
}

bool CPropertySheet::OnCommand(int id, int notifyCode) {
    if (notifyCode == BN_CLICKED && id == IDOK) {
        // OK ends the dialog only when Apply succeeded; otherwise the sheet stays open on the
        // refusing page, and the click still counts as handled.
        if (Apply()) {
            EndDialog(IDOK);
        }
        return true;
    }
    if (notifyCode == BN_CLICKED && id == IDCANCEL) {
        // Cancel runs OnReset on each shown page and always ends the dialog; no OnKillActive runs,
        // so current control values are not copied.
        for (CPropertyPage* page : pages_) {
            if (page->IsCreated()) {
                page->OnReset();
            }
        }
        EndDialog(IDCANCEL);
        return true;
    }
    if (notifyCode == BN_CLICKED && id == ID_APPLY_NOW) {
        // The Apply button leaves the sheet open whatever the result.
        Apply();
        return true;
    }
    if (notifyCode == CBN_SELCHANGE && id == IDC_SHEET_TAB) {
        SetActivePage(GetCurSel(IDC_SHEET_TAB));
        return true;
    }
    return CDialog::OnCommand(id, notifyCode);
}

void CPropertySheet::TearDownChildren() {
    for (CPropertyPage* page : pages_) {
        // Each page with a model gets OnDestroy before its window state goes. The flags and active
        // index are reset so the next OnInitDialog starts over from startPage_.
        if (page->model_) {
            page->OnDestroy();
            page->DestroyWindowState();
        }
        page->modified_ = false;
    }
    activePage_ = -1;
}

} // namespace fw
