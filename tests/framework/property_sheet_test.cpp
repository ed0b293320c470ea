// Property sheets: pages created when first shown, Apply/OK/Cancel, and commands.

#include "FrameworkTest.h"

#include "framework/PropertySheet.h"

#include <gtest/gtest.h>

namespace fwtest {
namespace {

// IDC_PAGE_CHECK and IDC_PAGE_EDIT are control ids shared by both pages. IDC_EXTRA is the id of
// the button the sheet creates.
inline constexpr int IDC_PAGE_CHECK = 200;
inline constexpr int IDC_PAGE_EDIT = 201;
inline constexpr int IDC_EXTRA = 1033;

// Both pages use these controls. The Auto style makes a click toggle the check box, which the page
// exchanges as checked.
inline constexpr std::array kPageControls = {
    ControlTemplate{IDC_PAGE_CHECK,
                    ControlKind::CheckBox,
                    style::Auto | style::TabStop,
                    "check",
                    {10, 10, 100, 10}},
    ControlTemplate{IDC_PAGE_EDIT, ControlKind::Edit, style::TabStop, "", {10, 30, 100, 12}},
};
// The pages differ in id, title and size: 200 by 120 and 250 by 100. The titles become the tab
// texts and the prefixes of log entries.
inline constexpr DialogTemplate kFirstPage{801, "最初",        200,          120, "ＭＳ Ｐゴシック",
                                           9,   wstyle::Child, kPageControls};
inline constexpr DialogTemplate kSecondPage{
    802, "二番目", 250, 100, "ＭＳ Ｐゴシック", 9, wstyle::Child, kPageControls};

// Writes its initialisation, apply and reset into a shared log, prefixed with its title. A click
// on its check box marks it modified, which enables the sheet's Apply.
class TestPage : public CPropertyPage {
public:
    TestPage(const DialogTemplate& tmpl, std::vector<std::string>& log)
        : CPropertyPage(tmpl), log_(log) {
        // The lambda holds this, so it may only run while the page exists.
        MapCommand(IDC_PAGE_CHECK, [this] { SetModified(); });
    }
    int checked = 0;
    int inits = 0;
    bool refuseToLeave = false;
    bool refuseToApply = false;

protected:
    bool OnInitDialog() override {
        ++inits;
        log_.push_back(Title() + ":init");
        return CPropertyPage::OnInitDialog();
    }
    void DoDataExchange(CDataExchange& dx) override { dx.Check(IDC_PAGE_CHECK, checked); }
    // Setting refuseToLeave short-circuits the expression, so the base OnKillActive is not called.
    bool OnKillActive() override { return !refuseToLeave && CPropertyPage::OnKillActive(); }
    bool OnApply() override {
        log_.push_back(Title() + ":apply");
        // Returning false refuses the apply and keeps the sheet open.
        return !refuseToApply;
    }
    void OnReset() override { log_.push_back(Title() + ":reset"); }

private:
    // Only a reference is held, so the log must outlive the page. SheetTest declares log before
    // the pages, so log is built first and destroyed last.
    std::vector<std::string>& log_;
};

// Records every command's id and notify code, and the active page index when the command arrived.
class TestSheet : public CPropertySheet {
public:
    TestSheet() : CPropertySheet("変換条件") {}
    std::vector<std::pair<int, int>> commands;
    std::vector<int> activeAtCommand;

protected:
    // The base call comes first so that OK and Cancel exist. The new button is shifted left from
    // OK by the OK-to-Cancel distance. For example, OK at 300 and Cancel at 380 give d = 80 and a
    // button at 220. That rectangle is converted to client coordinates, and the button copies OK's
    // font.
    bool OnInitDialog() override {
        const bool result = CPropertySheet::OnInitDialog();
        const Rect ok = GetDlgItemScreenRect(IDOK);
        const Rect cancel = GetDlgItemScreenRect(IDCANCEL);
        const int d = cancel.left - ok.left;
        CreateButton(IDC_EXTRA, "既定値(&D)", ScreenToClient(ok.offset(-d, 0)));
        SetDlgItemFontFrom(IDC_EXTRA, IDOK);
        return result;
    }
    // Records first, then forwards, so the base handling of OK, Cancel and Apply still runs.
    bool OnCommand(int id, int notifyCode) override {
        commands.emplace_back(id, notifyCode);
        activeAtCommand.push_back(GetActiveIndex());
        return CPropertySheet::OnCommand(id, notifyCode);
    }
};

class SheetTest : public FrameworkTest {
protected:
    std::vector<std::string> log;
    TestPage first{kFirstPage, log};
    TestPage second{kSecondPage, log};
    TestSheet sheet;

    // Adds the pages in tab order: the first page is index 0 and the second is index 1.
    void SetUp() override {
        sheet.AddPage(first);
        sheet.AddPage(second);
    }
};

// Only the first page is created when the sheet opens. The second is created when its tab is first
// selected. Returning to a page does not initialise it again. Both pages are destroyed when the
// sheet closes, and a page that is not shown refuses input.
TEST_F(SheetTest, PagesAreCreatedWhenFirstShown) {
    Run(sheet, [&](CDialog& d) {
        EXPECT_TRUE(first.IsCreated());
        EXPECT_FALSE(second.IsCreated());
        EXPECT_EQ(d.GetItems(IDC_SHEET_TAB), (std::vector<std::string>{"最初", "二番目"}));
        EXPECT_EQ(d.GetCurSel(IDC_SHEET_TAB), 0);
        ASSERT_TRUE(d.UserSelect(IDC_SHEET_TAB, 1));
        EXPECT_TRUE(second.IsCreated());
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        // The hidden page takes no input; the shown one does.
        EXPECT_FALSE(first.UserClick(IDC_PAGE_CHECK));
        EXPECT_TRUE(second.UserClick(IDC_PAGE_CHECK));
        d.UserSelect(IDC_SHEET_TAB, 0);
        d.UserClick(IDCANCEL);
    });
    EXPECT_EQ(first.inits, 1);
    EXPECT_EQ(second.inits, 1);
    EXPECT_FALSE(first.IsCreated());
    EXPECT_FALSE(second.IsCreated());
}

// Apply stays disabled until a page is modified. Applying runs OnApply, clears the modified flag,
// disables Apply again and keeps the sheet open. checked is 1 because the apply copied the check
// box into the member. Cancel then logs a reset.
TEST_F(SheetTest, ApplyRunsShownPagesAndKeepsTheSheetOpen) {
    Run(sheet, [&](CDialog& d) {
        EXPECT_FALSE(d.IsDlgItemEnabled(ID_APPLY_NOW));
        EXPECT_FALSE(d.UserClick(ID_APPLY_NOW));
        first.UserClick(IDC_PAGE_CHECK);
        EXPECT_TRUE(first.IsModified());
        EXPECT_TRUE(d.IsDlgItemEnabled(ID_APPLY_NOW));
        EXPECT_TRUE(d.UserClick(ID_APPLY_NOW));
        EXPECT_FALSE(d.HasEnded());
        EXPECT_FALSE(d.IsDlgItemEnabled(ID_APPLY_NOW));
        EXPECT_FALSE(first.IsModified());
        d.UserClick(IDCANCEL);
    });
    EXPECT_EQ(log, (std::vector<std::string>{"最初:init", "最初:apply", "最初:reset"}));
    EXPECT_EQ(first.checked, 1);
}

// Whether the second tab is opened, the button pressed, the expected end code and the expected
// log.
struct EndingCase {
    const char* name;
    bool showSecond;
    int button;
    int code;
    std::vector<std::string> log;
};

// OK applies each created page in page order. A page that was never shown is neither applied nor
// reset. Cancel resets the created pages. The same sheet object runs three times, with the log
// cleared before each run.
TEST_F(SheetTest, OkAppliesShownPagesAndCancelAppliesNone) {
    const std::vector<EndingCase> cases = {
        {"OK with one page shown", false, IDOK, IDOK, {"最初:init", "最初:apply"}},
        {"OK with both shown",
         true,
         IDOK,
         IDOK,
         {"最初:init", "二番目:init", "最初:apply", "二番目:apply"}},
        {"Cancel",
         true,
         IDCANCEL,
         IDCANCEL,
         {"最初:init", "二番目:init", "最初:reset", "二番目:reset"}},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const int code = Run(sheet, [&](CDialog& d) {
            if (c.showSecond) {
                d.UserSelect(IDC_SHEET_TAB, 1);
            }
            d.UserClick(c.button);
        });
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(log, c.log);
    }
}

// When OnKillActive refuses, the tab change is undone: page 0 stays active, the tab still shows 0
// and the second page is never created.
TEST_F(SheetTest, PageThatRefusesToLeaveStaysActive) {
    Run(sheet, [&](CDialog& d) {
        first.refuseToLeave = true;
        d.UserSelect(IDC_SHEET_TAB, 1);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(d.GetCurSel(IDC_SHEET_TAB), 0);
        EXPECT_FALSE(second.IsCreated());
        first.refuseToLeave = false;
        d.UserClick(IDCANCEL);
    });
}

// With the second page active, OK is pressed while the first page refuses to apply. The sheet
// stays open and switches back to the refusing page. Once the flag is cleared, the second OK ends
// the sheet.
TEST_F(SheetTest, PageThatRefusesToApplyKeepsTheSheetOpenOnIt) {
    const int code = Run(sheet, [&](CDialog& d) {
        d.UserSelect(IDC_SHEET_TAB, 1);
        first.refuseToApply = true;
        d.UserClick(IDOK);
        EXPECT_FALSE(d.HasEnded());
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        first.refuseToApply = false;
        d.UserClick(IDOK);
    });
    EXPECT_EQ(code, IDOK);
}

// Help, the added button and Enter in a page's edit all reach the sheet's OnCommand as BN_CLICKED.
// Other commands may be recorded as well, so the test searches the list instead of checking fixed
// positions. Enter comes last, as IDOK, with page 1 active.
TEST_F(SheetTest, ButtonsAndKeysReachTheSheetsCommandHandler) {
    Run(sheet, [&](CDialog& d) {
        d.UserSelect(IDC_SHEET_TAB, 1);
        EXPECT_TRUE(d.UserClick(IDHELP));
        EXPECT_TRUE(d.UserClick(IDC_EXTRA));
        // Enter in a page's edit presses the sheet's OK.
        second.UserKeyDown(Key::Enter, IDC_PAGE_EDIT);
    });
    ASSERT_GE(sheet.commands.size(), 4u);
    const auto& cmds = sheet.commands;
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), std::pair{IDHELP, BN_CLICKED}), cmds.end());
    EXPECT_NE(std::find(cmds.begin(), cmds.end(), std::pair{IDC_EXTRA, BN_CLICKED}), cmds.end());
    EXPECT_EQ(cmds.back(), (std::pair{IDOK, BN_CLICKED}));
    EXPECT_EQ(sheet.activeAtCommand.back(), 1);
}

// The button built in OnInitDialog has OK's width, top and font, and sits left of OK by the
// OK-to-Cancel gap, inside the client area. CreateButton refuses an id that already exists.
TEST_F(SheetTest, ButtonCreatedLeftOfOkWithOksSizeAndFont) {
    Run(sheet, [&](CDialog& d) {
        const auto extra = d.GetControlState(IDC_EXTRA);
        const auto ok = d.GetControlState(IDOK);
        ASSERT_TRUE(extra && ok);
        EXPECT_EQ(extra->kind, ControlKind::PushButton);
        EXPECT_EQ(extra->text, "既定値(&D)");
        EXPECT_EQ(extra->font, ok->font);
        EXPECT_FALSE(extra->font.empty());
        const Rect okRect = d.GetDlgItemScreenRect(IDOK);
        const Rect cancelRect = d.GetDlgItemScreenRect(IDCANCEL);
        const Rect extraRect = d.GetDlgItemScreenRect(IDC_EXTRA);
        EXPECT_EQ(extraRect.width(), okRect.width());
        EXPECT_EQ(extraRect.top, okRect.top);
        EXPECT_EQ(okRect.left - extraRect.left, cancelRect.left - okRect.left);
        EXPECT_GE(d.ScreenToClient(extraRect).left, 0);
        EXPECT_FALSE(d.CreateButton(IDC_EXTRA, "again", Rect{}));
        d.UserClick(IDCANCEL);
    });
}

// The page area covers the widest page (250) and the tallest (120), even though these come from
// different pages. It is computed without running the sheet.
TEST_F(SheetTest, SheetIsLargeEnoughForItsLargestPage) {
    const DuRect area = sheet.PageArea();
    EXPECT_GE(area.width, 250);
    EXPECT_GE(area.height, 120);
}

} // namespace
} // namespace fwtest

namespace fwtest {
namespace {

// F1 in a page's edit is reported as delivered and arrives at the sheet as ID_HELP, which is the
// first command recorded. The sheet stays open.
TEST_F(SheetTest, F1OnAPageReachesTheSheetAsTheHelpCommand) {
    Run(sheet, [&](CDialog& d) {
        EXPECT_TRUE(first.UserKeyDown(Key::F1, IDC_PAGE_EDIT));
        EXPECT_FALSE(d.HasEnded());
        d.UserClick(IDCANCEL);
    });
    ASSERT_FALSE(sheet.commands.empty());
    EXPECT_EQ(sheet.commands.front(), (std::pair{ID_HELP, BN_CLICKED}));
}

} // namespace
} // namespace fwtest

namespace fwtest {
namespace {

// Destroying a page removes it from its sheet, so the count drops from 1 to 0. Destroying the
// sheet detaches its remaining pages, so GetSheet then returns nullptr.
TEST_F(FrameworkTest, PageAndSheetMayBeDestroyedInEitherOrder) {
    std::vector<std::string> log;
    auto sheet = std::make_unique<TestSheet>();
    {
        TestPage shortLived(kFirstPage, log);
        sheet->AddPage(shortLived);
        EXPECT_EQ(sheet->GetPageCount(), 1);
    }
    EXPECT_EQ(sheet->GetPageCount(), 0);
    auto page = std::make_unique<TestPage>(kSecondPage, log);
    sheet->AddPage(*page);
    sheet.reset();
    EXPECT_EQ(page->GetSheet(), nullptr);
}

} // namespace
} // namespace fwtest
