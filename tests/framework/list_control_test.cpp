// List and combo box operations.

#include "FrameworkTest.h"

#include <gtest/gtest.h>

namespace fwtest {
namespace {

using Lines = std::vector<std::string>;

// One list operation, its return value, and the lines and selection expected afterwards.
struct ListCase {
    const char* name;
    std::function<int(CDialog&)> operation;
    int result;
    Lines lines;
    int selection;
};

// Failures return -1 (or false for ReplaceString), and an insert at -1 appends. The selection
// follows its line. An insert before it moves it from 1 to 2, a delete before it moves it from 1
// to 0, and deleting the selected line clears it. An edit such as IDC_NAME is not a list, so
// AddString on it returns -1.
TEST_F(FrameworkTest, ListOperationsFollowTheListBoxConvention) {
    // Every case starts from the lines a, b, c with b selected.
    const std::vector<ListCase> cases = {
        {"add appends",
         [](CDialog& d) { return d.AddString(IDC_LINES, "d"); },
         3,
         {"a", "b", "c", "d"},
         1},
        {"insert at -1 appends",
         [](CDialog& d) { return d.InsertString(IDC_LINES, -1, "d"); },
         3,
         {"a", "b", "c", "d"},
         1},
        {"insert before the selection keeps it on its line",
         [](CDialog& d) { return d.InsertString(IDC_LINES, 0, "z"); },
         0,
         {"z", "a", "b", "c"},
         2},
        {"insert past the end fails",
         [](CDialog& d) { return d.InsertString(IDC_LINES, 4, "z"); },
         -1,
         {"a", "b", "c"},
         1},
        {"delete returns the remaining count",
         [](CDialog& d) { return d.DeleteString(IDC_LINES, 0); },
         2,
         {"b", "c"},
         0},
        {"delete of the selected line clears the selection",
         [](CDialog& d) { return d.DeleteString(IDC_LINES, 1); },
         2,
         {"a", "c"},
         -1},
        {"delete out of range fails",
         [](CDialog& d) { return d.DeleteString(IDC_LINES, 3); },
         -1,
         {"a", "b", "c"},
         1},
        {"replace keeps the position",
         [](CDialog& d) { return d.ReplaceString(IDC_LINES, 2, "変換完了") ? 1 : 0; },
         1,
         {"a", "b", "変換完了"},
         1},
        {"replace out of range fails",
         [](CDialog& d) { return d.ReplaceString(IDC_LINES, 5, "x") ? 1 : 0; },
         0,
         {"a", "b", "c"},
         1},
        {"select last line",
         [](CDialog& d) {
             // For three lines, the last index is 2.
             d.SelectLastLine(IDC_LINES);
             return d.GetCurSel(IDC_LINES);
         },
         2,
         {"a", "b", "c"},
         2},
        {"select out of range clears",
         [](CDialog& d) { return d.SetCurSel(IDC_LINES, 7); },
         -1,
         {"a", "b", "c"},
         -1},
        {"reset empties",
         [](CDialog& d) {
             // Emptying the list also clears the selection, so GetCurSel gives -1.
             d.ResetContent(IDC_LINES);
             return d.GetCount(IDC_LINES);
         },
         0,
         {},
         -1},
        {"not a list",
         [](CDialog& d) { return d.AddString(IDC_NAME, "x"); },
         -1,
         {"a", "b", "c"},
         1},
    };
    // Every case uses a fresh dialog and rebuilds a, b, c with b selected, so no case sees another
    // case's changes.
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog dialog;
        Run(dialog, [&](CDialog& d) {
            for (const char* line : {"a", "b", "c"}) {
                d.AddString(IDC_LINES, line);
            }
            d.SetCurSel(IDC_LINES, 1);
            EXPECT_EQ(c.operation(d), c.result);
            EXPECT_EQ(d.GetItems(IDC_LINES), c.lines);
            EXPECT_EQ(d.GetCount(IDC_LINES), static_cast<int>(c.lines.size()));
            EXPECT_EQ(d.GetCurSel(IDC_LINES), c.selection);
        });
    }
}

// Index 2 is one past the two lines, and -1 is before the first line. Both give std::nullopt
// rather than text.
TEST_F(FrameworkTest, LineTextByIndex) {
    TestDialog dialog;
    Run(dialog, [](CDialog& d) {
        d.AddString(IDC_LINES, "　");
        d.AddString(IDC_LINES, "PDFファイル");
        EXPECT_EQ(d.GetLBText(IDC_LINES, 1), "PDFファイル");
        EXPECT_EQ(d.GetLBText(IDC_LINES, 2), std::nullopt);
        EXPECT_EQ(d.GetLBText(IDC_LINES, -1), std::nullopt);
    });
}

// In a sorted combo box, AddString returns the position where the line landed. "c" sorts before
// "m" at 0, then "x" goes at 2.
TEST_F(FrameworkTest, SortedComboKeepsItsLinesInOrder) {
    TestDialog dialog;
    Run(dialog, [](CDialog& d) {
        EXPECT_EQ(d.AddString(IDC_SORTED, "m"), 0);
        EXPECT_EQ(d.AddString(IDC_SORTED, "c"), 0);
        EXPECT_EQ(d.AddString(IDC_SORTED, "x"), 2);
        EXPECT_EQ(d.GetItems(IDC_SORTED), (Lines{"c", "m", "x"}));
    });
}

// This list refuses selection by the user, yet SelectLastLine from the program still selects index
// 1.
TEST_F(FrameworkTest, ListWithoutUserSelectionStillScrollsToTheLastLine) {
    TestDialog dialog;
    Run(dialog, [](CDialog& d) {
        d.AddString(IDC_QUIET_LINES, "one");
        d.AddString(IDC_QUIET_LINES, "two");
        EXPECT_FALSE(d.UserSelect(IDC_QUIET_LINES, 0));
        EXPECT_EQ(d.GetCurSel(IDC_QUIET_LINES), -1);
        d.SelectLastLine(IDC_QUIET_LINES);
        EXPECT_EQ(d.GetCurSel(IDC_QUIET_LINES), 1);
    });
}

} // namespace
} // namespace fwtest
