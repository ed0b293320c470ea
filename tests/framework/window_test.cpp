// Window state: caption, placement, system menu, styles and control geometry.

#include "FrameworkTest.h"

#include <gtest/gtest.h>

namespace fwtest {
namespace {

TEST_F(FrameworkTest, MinimisingOrMaximisingKeepsTheNormalRectangle) {
    TestDialog dialog;
    Run(dialog, [](CDialog& d) {
        const WindowPlacement start = d.GetWindowPlacement();
        EXPECT_EQ(start.show, ShowState::Normal);
        EXPECT_GT(start.normal.width(), 0);

        WindowPlacement moved = start;
        // Rect reads left, top, right, bottom, so this normal rectangle is 400 by 300.
        moved.normal = {10, 20, 410, 320};
        d.SetWindowPlacement(moved);
        for (const auto& [command, show] :
             std::vector<std::pair<int, ShowState>>{{SC_MAXIMIZE, ShowState::Maximized},
                                                    {SC_MINIMIZE, ShowState::Minimized},
                                                    {SC_RESTORE, ShowState::Normal}}) {
            SCOPED_TRACE(command);
            // Returns true when the command was handled. After each step only the show state
            // changes, and the normal rectangle is kept.
            EXPECT_TRUE(d.UserSysCommand(command));
            EXPECT_EQ(d.GetWindowPlacement().show, show);
            EXPECT_EQ(d.GetWindowPlacement().normal, (Rect{10, 20, 410, 320}));
        }
        // None of the three commands ends the dialog.
        EXPECT_FALSE(d.HasEnded());
        d.UserClick(IDOK);
    });
}

class AboutMenuDialog : public TestDialog {
public:
    std::vector<int> systemCommands;

protected:
    // The menu items and style are added before the base OnInitDialog runs. The separator later
    // reads back as {0, ""}, and ModifyStyle(0, ...) removes nothing and only adds the minimise
    // box.
    bool OnInitDialog() override {
        AppendSystemMenuSeparator();
        AppendSystemMenu(16, "Textorra3 D&D のバージョン情報(&A)...");
        ModifyStyle(0, wstyle::MinimizeBox);
        return TestDialog::OnInitDialog();
    }
    void OnSysCommand(int command) override {
        // The low four bits are cleared before comparing: 16 & 0xFFF0 and 31 & 0xFFF0 are both 16,
        // so both go to the hook. The unmasked value is recorded, which gives {16, 31}. SC_CLOSE
        // passes through to the base class, which ends the dialog with IDCANCEL.
        if ((command & 0xFFF0) == 16) {
            systemCommands.push_back(command);
            return;
        }
        TestDialog::OnSysCommand(command);
    }
};

TEST_F(FrameworkTest, SystemMenuItemsAndCommandHook) {
    AboutMenuDialog dialog;
    const int code = Run(dialog, [](CDialog& d) {
        EXPECT_EQ(d.GetSystemMenu(),
                  (std::vector<MenuItem>{{0, ""}, {16, "Textorra3 D&D のバージョン情報(&A)..."}}));
        EXPECT_NE(d.GetStyle() & wstyle::MinimizeBox, 0u);
        EXPECT_NE(d.GetStyle() & wstyle::SysMenu, 0u);
        d.UserSysCommand(16);
        d.UserSysCommand(31);
        EXPECT_FALSE(d.HasEnded());
        d.UserSysCommand(SC_CLOSE);
    });
    EXPECT_EQ(code, IDCANCEL);
    EXPECT_EQ(dialog.systemCommands, (std::vector<int>{16, 31}));
}

TEST_F(FrameworkTest, CaptionAndFocus) {
    TestDialog dialog;
    Run(dialog, [](CDialog& d) {
        // The caption comes from TestDialog's template, and focus starts on its first tab stop.
        EXPECT_EQ(d.GetWindowText(), "テスト");
        EXPECT_EQ(d.GetFocusId(), IDC_NAME); // the first tab stop
        d.SetWindowText("変換条件");
        EXPECT_EQ(d.GetWindowText(), "変換条件");
        d.GotoDlgCtrl(IDC_DO);
        EXPECT_EQ(d.GetFocusId(), IDC_DO);
        // An unknown id leaves the focus where it was.
        d.GotoDlgCtrl(4242);
        EXPECT_EQ(d.GetFocusId(), IDC_DO);
        d.UserClick(IDOK);
    });
}

TEST_F(FrameworkTest, ControlGeometryFollowsDialogUnits) {
    TestDialog dialog;
    Run(dialog, [](CDialog& d) {
        // OK sits at 100,180 and is 50 x 14 dialog units.
        const Rect client = d.ScreenToClient(d.GetDlgItemScreenRect(IDOK));
        EXPECT_EQ(client, (Rect{100 * headless::kBaseUnitX / 4, 180 * headless::kBaseUnitY / 8,
                                150 * headless::kBaseUnitX / 4, 194 * headless::kBaseUnitY / 8}));
        // An unknown id yields an empty Rect.
        EXPECT_EQ(d.GetDlgItemScreenRect(4242), Rect{});
        d.UserClick(IDOK);
    });
}

TEST_F(FrameworkTest, ControlStateSnapshotCarriesTemplateData) {
    TestDialog dialog;
    Run(dialog, [](CDialog& d) {
        // The snapshot carries the kind, style and position from the template, and the font from
        // the dialog.
        const auto secret = d.GetControlState(IDC_SECRET);
        ASSERT_TRUE(secret);
        EXPECT_EQ(secret->kind, ControlKind::Edit);
        EXPECT_NE(secret->style & style::Password, 0u);
        EXPECT_EQ(secret->position, (DuRect{50, 20, 100, 12}));
        EXPECT_EQ(secret->font, "ＭＳ Ｐゴシック");
        EXPECT_TRUE(d.HasControl(IDC_SECRET));
        // HasControl is false for IDC_STATIC, even though labels use that id.
        EXPECT_FALSE(d.HasControl(IDC_STATIC));
        d.UserClick(IDOK);
    });
}

} // namespace
} // namespace fwtest

namespace fwtest {
namespace {

TEST_F(FrameworkTest, WindowIconIsKeptAsAResourceId) {
    TestDialog dialog;
    Run(dialog, [](CDialog& d) {
        // The icon is held as a resource id: 0 until SetIcon, then the value passed in.
        EXPECT_EQ(d.GetIcon(), 0);
        d.SetIcon(128);
        EXPECT_EQ(d.GetIcon(), 128);
        d.UserClick(IDOK);
    });
}

} // namespace
} // namespace fwtest
