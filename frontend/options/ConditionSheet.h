#pragma once

// The option sheet "変換条件": the reading, Word and text pages, in that order, and the
// button "既定値(&D)" left of OK that resets the page on top. Apply and OK save every page
// that has been shown; Cancel writes nothing.

#include "framework/PropertySheet.h"

#include <memory>
#include <string>

class CDropverterApp;

class CConditionSheet : public fw::CPropertySheet {
public:
    static constexpr int kReadPage = 0;
    static constexpr int kWordPage = 1;
    static constexpr int kTextPage = 2;

    // The caption is the sheet's title; the pages are added by the caller, in page order.
    CConditionSheet(const CDropverterApp& app, std::string caption, int selectPage = kReadPage);

    int CurrentPageIndex() const { return m_currentPage; }
    // The help page of a page index (empty for an index without a page).
    std::string HelpPagePath(int pageIndex) const;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int notifyCode) override;

private:
    void CreateDefaultsButton();

    const CDropverterApp& m_app;
    int m_currentPage;
};
