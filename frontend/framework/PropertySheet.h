#pragma once

// Property sheets and pages. A sheet is a dialog whose template the framework builds: a tab
// control over the pages and the buttons OK, Cancel, Apply (ID_APPLY_NOW, disabled until a
// page is marked modified) and Help (IDHELP). A page is a child dialog over its own template;
// its controls exist from the first time it is shown (its OnInitDialog runs then) until the
// sheet closes. Apply and OK run OnApply() of every page that has been shown, in page order;
// pages never shown are left alone. Cancel runs OnReset() of the shown pages and ends.

#include "framework/Dialog.h"

#include <string>
#include <vector>

namespace fw {

class CPropertySheet;

class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(const DialogTemplate& tmpl);
    ~CPropertyPage() override;

    // Marks the page modified (enables the sheet's Apply button) or unmodified.
    void SetModified(bool modified = true);
    bool IsModified() const { return modified_; }
    CPropertySheet* GetSheet() const { return sheet_; }
    bool IsCreated() const;
    std::string Title() const { return title_; }

protected:
    virtual bool OnSetActive() { return true; }
    // Leaving the page: controls to members; false keeps the page active.
    virtual bool OnKillActive();
    // The apply step; false stops the apply and keeps the sheet open.
    virtual bool OnApply() { return true; }
    virtual void OnReset() {}

    PeerRole Role() const override { return PeerRole::PropertyPage; }
    bool AcceptsInputHere() const override;
    void DefaultKeyHandling(Key key, int focusId) override;

private:
    friend class CPropertySheet;
    CPropertySheet* sheet_ = nullptr;
    std::string title_;
    bool modified_ = false;
};

class CPropertySheet : public CDialog {
public:
    static constexpr int kButtonWidth = 50;
    static constexpr int kButtonHeight = 14;
    static constexpr int kButtonGap = 6;
    static constexpr int kMargin = 7;

    explicit CPropertySheet(std::string caption, CDialog* parent = nullptr, int selectPage = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage& page); // before DoModal
    int GetPageCount() const { return static_cast<int>(pages_.size()); }
    CPropertyPage* GetPage(int index) const;
    int GetActiveIndex() const;
    CPropertyPage* GetActivePage() const;
    // Switches pages as a tab click does; false when the current page refused to leave.
    bool SetActivePage(int index);
    // The apply step of the Apply button; false when a page refused.
    bool Apply();
    // Where pages sit in the sheet's client area, in dialog units.
    DuRect PageArea() const;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;
    void TearDownChildren() override;
    PeerRole Role() const override { return PeerRole::PropertySheet; }

private:
    friend class CPropertyPage;
    void PageModified();
    void RebuildTemplate();

    std::string caption_;
    int startPage_;
    int activePage_ = -1;
    std::vector<CPropertyPage*> pages_;
    std::vector<ControlTemplate> controls_;
    std::vector<std::string> tabTitles_;
    DialogTemplate sheetTemplate_;
};

} // namespace fw
