// Data exchange between members and controls, in both directions.

#include "FrameworkTest.h"

#include <gtest/gtest.h>

namespace fwtest {
namespace {

// Members are copied into the controls while the dialog initialises, so the script sees them on
// its first look. A radio value of 2 checks the third button of the group, IDC_RADIO_C. A choice
// of 1 selects the second line, "Text".
TEST_F(FrameworkTest, InitialisationMovesMembersIntoControls) {
    TestDialog dialog;
    dialog.name = "文書A";
    dialog.flag = 1;
    dialog.radio = 2;
    dialog.choices = {"Word", "Text"};
    dialog.choice = 1;
    Run(dialog, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_NAME), "文書A");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_FLAG), 1);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_RADIO_A), 0);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_RADIO_C), 1);
        EXPECT_EQ(d.GetCurSel(IDC_CHOICE), 1);
        EXPECT_EQ(d.GetDlgItemText(IDC_CHOICE), "Text"); // a drop-down list shows its line
        // Cancel ends the dialog without copying controls back.
        d.UserClick(IDCANCEL);
    });
}

// The same edits run under both buttons, and each run uses a fresh dialog. Only IDOK copies the
// controls into the members, so clicking IDC_RADIO_B gives radio 1. Under Cancel, the members keep
// TestDialog's starting values: an empty name, flag 0, and -1 for radio and choice.
TEST_F(FrameworkTest, OkMovesControlsIntoMembersAndCancelDoesNot) {
    for (const int button : {IDOK, IDCANCEL}) {
        SCOPED_TRACE(button);
        TestDialog dialog;
        dialog.choices = {"Word", "Text"};
        const int code = Run(dialog, [&](CDialog& d) {
            d.UserEdit(IDC_NAME, "新しい名前");
            d.UserClick(IDC_FLAG);
            d.UserClick(IDC_RADIO_B);
            d.UserSelect(IDC_CHOICE, 0);
            d.UserClick(button);
        });
        EXPECT_EQ(code, button);
        if (button == IDOK) {
            EXPECT_EQ(dialog.name, "新しい名前");
            EXPECT_EQ(dialog.flag, 1);
            EXPECT_EQ(dialog.radio, 1);
            EXPECT_EQ(dialog.choice, 0);
        } else {
            EXPECT_EQ(dialog.name, "");
            EXPECT_EQ(dialog.flag, 0);
            EXPECT_EQ(dialog.radio, -1);
            EXPECT_EQ(dialog.choice, -1);
        }
    }
}

// A radio value of -1 clears every button in the group, even one the program checked first.
// Reading back an empty group gives -1 again.
TEST_F(FrameworkTest, RadioIndexMinusOneUnchecksTheGroup) {
    TestDialog dialog;
    dialog.radio = -1;
    Run(dialog, [&](CDialog& d) {
        d.CheckDlgButton(IDC_RADIO_B, 1);
        EXPECT_TRUE(d.UpdateData(false));
        for (int id : {IDC_RADIO_A, IDC_RADIO_B, IDC_RADIO_C}) {
            EXPECT_EQ(d.IsDlgButtonChecked(id), 0) << id;
        }
        EXPECT_TRUE(d.UpdateData(true));
        EXPECT_EQ(dialog.radio, -1);
    });
}

// The limit of 8 counts bytes. UserEdit cuts input at the limit on a character boundary.
// SetDlgItemText ignores the limit, so validation on OK refuses a 9-byte value. The dialog then
// stays open and puts the focus on the failing edit until a value of at most 8 bytes is entered.
TEST_F(FrameworkTest, MaxCharsLimitsTheEditAndRefusesLongerValues) {
    TestDialog dialog;
    const int code = Run(dialog, [&](CDialog& d) {
        ASSERT_EQ(d.GetControlState(IDC_SECRET)->limit, 8);
        // Eight bytes hold two three-byte characters; the third is cut whole.
        d.UserEdit(IDC_SECRET, "パスワ");
        EXPECT_EQ(d.GetDlgItemText(IDC_SECRET), "パス");
        // Text set by the program is not limited, so validation refuses it.
        d.SetDlgItemText(IDC_SECRET, "123456789");
        d.UserClick(IDOK);
        EXPECT_FALSE(d.HasEnded());
        EXPECT_EQ(d.GetFocusId(), IDC_SECRET);
        d.UserEdit(IDC_SECRET, "12345678");
        d.UserClick(IDOK);
    });
    EXPECT_EQ(code, IDOK);
    EXPECT_EQ(dialog.secret, "12345678");
}

// Exchanges the combo box by line text rather than by index. The lines are added before the base
// OnInitDialog runs, so they exist when the initial exchange looks up value.
class StringChoice : public CDialog {
public:
    StringChoice() : CDialog(kTestTemplate) {}
    std::string value;

protected:
    bool OnInitDialog() override {
        for (const char* line : {"alpha", "beta"}) {
            AddString(IDC_CHOICE, line);
        }
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange& dx) override { dx.CBString(IDC_CHOICE, value); }
};

TEST_F(FrameworkTest, ComboStringExchange) {
    StringChoice dialog;
    dialog.value = "beta";
    Run(dialog, [](CDialog& d) {
        EXPECT_EQ(d.GetCurSel(IDC_CHOICE), 1);
        d.UserSelectText(IDC_CHOICE, "alpha");
        d.UserClick(IDOK);
    });
    EXPECT_EQ(dialog.value, "alpha");

    // The same object runs a second time. A value that matches no line leaves nothing selected,
    // and OK then stores an empty string.
    dialog.value = "gamma";
    Run(dialog, [](CDialog& d) {
        EXPECT_EQ(d.GetCurSel(IDC_CHOICE), -1);
        d.UserClick(IDOK);
    });
    EXPECT_EQ(dialog.value, "");
}

} // namespace
} // namespace fwtest
