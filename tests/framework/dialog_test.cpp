// Command routing, user input and the key filter of a dialog.

#include "FrameworkTest.h"

#include <gtest/gtest.h>

namespace fwtest {
namespace {

// UserClick returns true for any enabled control, even one without a handler. Only IDC_DO's
// handler counts clicks, and clicks on buttons other than OK or Cancel leave the dialog open.
TEST_F(FrameworkTest, HandlerRunsForItsIdOnly) {
    TestDialog dialog;
    Run(dialog, [](CDialog& d) {
        EXPECT_TRUE(d.UserClick(IDC_DO));
        EXPECT_TRUE(d.UserClick(IDC_DO));
        EXPECT_TRUE(d.UserClick(IDC_FLAG)); // a control without a handler
        EXPECT_FALSE(d.HasEnded());
    });
    EXPECT_EQ(dialog.doClicks, 2);
}

// With two lines, index 2 does not exist. The select is refused and no change notification fires.
// A selection change never runs IDC_DO's handler.
TEST_F(FrameworkTest, NotificationHandlersAreRoutedByCode) {
    TestDialog dialog;
    dialog.choices = {"a", "b"};
    Run(dialog, [](CDialog& d) {
        EXPECT_TRUE(d.UserSelect(IDC_CHOICE, 1));
        EXPECT_FALSE(d.UserSelect(IDC_CHOICE, 2)); // no such line
    });
    EXPECT_EQ(dialog.choiceChanges, 1);
    EXPECT_EQ(dialog.doClicks, 0);
}

// Maps the same id twice in its constructor. The second MapCommand throws std::logic_error, so
// constructing the dialog fails.
class DoubleMap : public CDialog {
public:
    DoubleMap() : CDialog(kTestTemplate) {
        MapCommand(IDC_DO, [] {});
        MapCommand(IDC_DO, [] {});
    }
};

TEST_F(FrameworkTest, SecondHandlerForOneIdIsRefused) {
    EXPECT_THROW(DoubleMap{}, std::logic_error);
}

// Hiding alone is tested by enabling IDC_DO again before hiding it. An unknown id (999), the
// IDC_FIXED control and a disabled edit all refuse user input, and IDC_FIXED keeps its template
// text.
TEST_F(FrameworkTest, DisabledOrHiddenControlsRefuseInput) {
    TestDialog dialog;
    Run(dialog, [](CDialog& d) {
        d.EnableDlgItem(IDC_DO, false);
        EXPECT_FALSE(d.UserClick(IDC_DO));
        d.EnableDlgItem(IDC_DO);
        d.ShowDlgItem(IDC_DO, false);
        EXPECT_FALSE(d.UserClick(IDC_DO));
        EXPECT_FALSE(d.UserClick(999));
        EXPECT_FALSE(d.UserEdit(IDC_FIXED, "changed"));
        EXPECT_EQ(d.GetDlgItemText(IDC_FIXED), "固定");
        d.EnableDlgItem(IDC_NAME, false);
        EXPECT_FALSE(d.UserEdit(IDC_NAME, "x"));
    });
    EXPECT_EQ(dialog.doClicks, 0);
}

// An automatic radio button unchecks only the buttons of its own group. IDC_OTHER_FLAG starts the
// next group, so it stays checked. A user cannot uncheck a radio button directly, so UserSetCheck
// with false is refused.
TEST_F(FrameworkTest, AutomaticRadioButtonsUncheckTheirGroupOnly) {
    TestDialog dialog;
    Run(dialog, [](CDialog& d) {
        d.CheckDlgButton(IDC_OTHER_FLAG, 1);
        ASSERT_TRUE(d.UserClick(IDC_RADIO_C));
        ASSERT_TRUE(d.UserClick(IDC_RADIO_B));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_RADIO_A), 0);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_RADIO_B), 1);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_RADIO_C), 0);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_OTHER_FLAG), 1); // next group
        EXPECT_EQ(d.GetCheckedRadioButton(IDC_RADIO_A, IDC_RADIO_C), IDC_RADIO_B);
        EXPECT_FALSE(d.UserSetCheck(IDC_RADIO_B, false));
    });
}

// A click toggles the check box. UserSetCheck still reports success when the box already has the
// requested state.
TEST_F(FrameworkTest, CheckBoxToggleAndSetCheck) {
    TestDialog dialog;
    Run(dialog, [](CDialog& d) {
        EXPECT_TRUE(d.UserClick(IDC_FLAG));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_FLAG), 1);
        EXPECT_TRUE(d.UserClick(IDC_FLAG));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_FLAG), 0);
        EXPECT_TRUE(d.UserSetCheck(IDC_FLAG, true));
        EXPECT_TRUE(d.UserSetCheck(IDC_FLAG, true));
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_FLAG), 1);
    });
}

// One key press, given the filter setting and the control with focus, together with the expected
// outcome. The doClicks field counts IDC_DO handler runs.
struct KeyCase {
    const char* name;
    bool filter;
    Key key;
    int focus;
    bool delivered; // reached the default handling
    bool stillOpen; // after the key
    int doClicks;
};

// Without the filter, Enter in an edit presses the default IDOK, Escape presses IDCANCEL, and
// Enter on a push button clicks that button. With the filter on, Enter in an edit and Escape are
// swallowed. Enter on an allowed button and any other key still pass.
TEST_F(FrameworkTest, KeyFilterDecidesWhatEnterAndEscapeDo) {
    const std::vector<KeyCase> cases = {
        {"enter in an edit presses the default button", false, Key::Enter, IDC_NAME, true, false,
         0},
        {"escape cancels", false, Key::Escape, IDC_NAME, true, false, 0},
        {"enter on a push button clicks it", false, Key::Enter, IDC_DO, true, true, 1},
        {"filtered enter in an edit is swallowed", true, Key::Enter, IDC_NAME, false, true, 0},
        {"filtered enter on an allowed button clicks it", true, Key::Enter, IDC_DO, true, true, 1},
        {"filtered escape is swallowed", true, Key::Escape, IDC_DO, false, true, 0},
        {"other keys pass", true, Key::Other, IDC_NAME, true, true, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog dialog;
        dialog.filterKeys = c.filter;
        bool delivered = false;
        const int code = Run(dialog, [&](CDialog& d) {
            delivered = d.UserKeyDown(c.key, c.focus);
            // Ends a dialog the key left open, so the end code shows what the key did.
            if (!d.HasEnded()) {
                // The code 42 marks a dialog that the key left open, and no key press produces it.
                d.EndDialog(42);
            }
        });
        EXPECT_EQ(delivered, c.delivered);
        EXPECT_EQ(dialog.doClicks, c.doClicks);
        EXPECT_EQ(code == 42, c.stillOpen);
        if (!c.stillOpen) {
            // A key that closed the dialog ended it as Enter (IDOK) or Escape (IDCANCEL).
            EXPECT_EQ(code, c.key == Key::Enter ? IDOK : IDCANCEL);
        }
    }
}

// When IDOK is disabled, Enter in an edit neither ends the dialog nor changes its state. Only the
// script's own code 5 comes back.
TEST_F(FrameworkTest, EnterDoesNothingWhenTheDefaultButtonIsDisabled) {
    TestDialog dialog;
    const int code = Run(dialog, [](CDialog& d) {
        d.EnableDlgItem(IDOK, false);
        d.UserKeyDown(Key::Enter, IDC_NAME);
        EXPECT_FALSE(d.HasEnded());
        d.EndDialog(5);
    });
    EXPECT_EQ(code, 5);
}

// Drops are refused until DragAcceptFiles(true) and again after DragAcceptFiles(false). The one
// accepted drop is recorded as a single entry holding both paths in order.
TEST_F(FrameworkTest, DroppedFilesReachOnlyAWindowThatAcceptsThem) {
    TestDialog dialog;
    Run(dialog, [](CDialog& d) {
        EXPECT_FALSE(d.AcceptsFiles());
        EXPECT_FALSE(d.UserDropFiles({"/tmp/a.pdf"}));
        d.DragAcceptFiles(true);
        EXPECT_TRUE(d.UserDropFiles({"/tmp/a.pdf", "/tmp/b.pdf"}));
        d.DragAcceptFiles(false);
        EXPECT_FALSE(d.UserDropFiles({"/tmp/c.pdf"}));
    });
    ASSERT_EQ(dialog.drops.size(), 1u);
    EXPECT_EQ(dialog.drops[0], (std::vector<std::string>{"/tmp/a.pdf", "/tmp/b.pdf"}));
}

// Before DoModal, no controls exist. Setters are ignored and are not remembered for later. Getters
// return empty text, -1, false or std::nullopt.
TEST_F(FrameworkTest, ClosedDialogAnswersWithDefaults) {
    TestDialog dialog;
    dialog.SetDlgItemText(IDC_NAME, "ignored");
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(dialog.GetDlgItemText(IDC_NAME), "");
    EXPECT_EQ(dialog.AddString(IDC_LINES, "x"), -1);
    EXPECT_EQ(dialog.GetCount(IDC_LINES), -1);
    EXPECT_FALSE(dialog.UserClick(IDC_DO));
    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.GetControlState(IDC_NAME), std::nullopt);
}

} // namespace
} // namespace fwtest
