// Modal runs: end codes, scripted answers, nested dialogs and message boxes.

#include "FrameworkTest.h"

#include <gtest/gtest.h>

namespace fwtest {
namespace {

// A script for one modal run, and the code DoModal must return.
struct EndCase {
    const char* name;
    std::function<void(CDialog&)> script;
    int code;
};

// The close box and SC_CLOSE both end with IDCANCEL. So does a script that leaves the dialog open.
// The forcedEnds check after the loop shows that no case needed the timeout.
TEST_F(FrameworkTest, ModalRunReturnsTheEndCode) {
    const std::vector<EndCase> cases = {
        {"OK button", [](CDialog& d) { d.UserClick(IDOK); }, IDOK},
        {"Cancel button", [](CDialog& d) { d.UserClick(IDCANCEL); }, IDCANCEL},
        {"close box", [](CDialog& d) { d.UserClose(); }, IDCANCEL},
        {"system menu close", [](CDialog& d) { d.UserSysCommand(SC_CLOSE); }, IDCANCEL},
        {"EndDialog with any code", [](CDialog& d) { d.EndDialog(17); }, 17},
        {"script that leaves it open", [](CDialog&) {}, IDCANCEL},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog dialog;
        EXPECT_EQ(Run(dialog, c.script), c.code);
        EXPECT_FALSE(dialog.IsOpen());
    }
    EXPECT_EQ(backend.forcedEnds(), 0);
}

// With no queued answer and no handler, the dialog still ends with IDCANCEL, and shownDialogs
// records its template id, 900, once.
TEST_F(FrameworkTest, WithoutAnyScriptTheDialogIsClosed) {
    TestDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(backend.shownDialogs(), std::vector<int>{900});
}

// EndDialog inside the initialisation returns that code before the dialog is shown, so the queued
// answer is not used. It stays pending, and the next dialog that appears takes it and returns 99.
TEST_F(FrameworkTest, DialogThatEndsInItsInitialisationNeverAppears) {
    TestDialog quick;
    quick.onInit = [](TestDialog& d) { d.EndDialog(IDOK); };
    backend.answerNextDialog([](CDialog& d) { d.EndDialog(99); });
    EXPECT_EQ(quick.DoModal(), IDOK);
    EXPECT_TRUE(backend.shownDialogs().empty());
    EXPECT_EQ(backend.pendingDialogAnswers(), 1); // the answer waits for a dialog that appears

    TestDialog next;
    EXPECT_EQ(next.DoModal(), 99);
}

// Answers are taken in the order dialogs appear. Clicking IDC_DO in the outer script runs onDo,
// which opens the inner dialog. The inner dialog takes the second answer before the first script
// goes on. Enter in the inner edit presses its OK, so innerCode is IDOK.
TEST_F(FrameworkTest, NestedDialogTakesTheNextScriptedAnswer) {
    TestDialog outer;
    std::string innerName;
    int innerCode = 0;
    outer.onDo = [&] {
        TestDialog inner(&outer);
        innerCode = inner.DoModal();
        innerName = inner.name;
    };
    backend.answerNextDialog([&](CDialog& d) {
        EXPECT_TRUE(d.UserClick(IDC_DO));
        // The inner dialog is gone again; the outer one takes input as before.
        EXPECT_TRUE(d.UserEdit(IDC_NAME, "outer"));
        d.UserClick(IDOK);
    });
    backend.answerNextDialog([&](CDialog& d) {
        // While the inner dialog is shown, the outer one refuses input.
        EXPECT_FALSE(outer.UserClick(IDC_DO));
        EXPECT_FALSE(outer.UserClose());
        EXPECT_EQ(d.GetParent(), &outer);
        d.UserEdit(IDC_NAME, "パスワード入力");
        d.UserKeyDown(Key::Enter, IDC_NAME);
    });
    EXPECT_EQ(outer.DoModal(), IDOK);
    EXPECT_EQ(innerCode, IDOK);
    EXPECT_EQ(innerName, "パスワード入力");
    EXPECT_EQ(outer.name, "outer");
    EXPECT_EQ(outer.doClicks, 1);
    EXPECT_EQ(backend.shownDialogs(), (std::vector<int>{900, 900}));
}

// Queued answers come first. The persistent handler answers only when the queue is empty, so b
// gets 100 + 1 and c gets 100 + 2.
TEST_F(FrameworkTest, PersistentHandlerAnswersEveryDialogWhenTheQueueIsEmpty) {
    int calls = 0;
    backend.setDialogHandler([&](CDialog& d) {
        ++calls;
        d.EndDialog(100 + calls);
    });
    backend.answerNextDialog([](CDialog& d) { d.EndDialog(7); });
    TestDialog a, b, c;
    EXPECT_EQ(a.DoModal(), 7);
    EXPECT_EQ(b.DoModal(), 101);
    EXPECT_EQ(c.DoModal(), 102);
}

class Stubborn : public TestDialog {
protected:
    void OnClose() override {} // refuses the close box
};

// With no script, the dialog is not ended by its script, and Stubborn ignores the close box. After
// 20 ms the backend ends it itself with IDCANCEL, and forcedEnds counts this once.
TEST_F(FrameworkTest, DialogThatRefusesToCloseIsEndedAfterTheTimeout) {
    backend.setModalTimeout(std::chrono::milliseconds(20));
    Stubborn dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(backend.forcedEnds(), 1);
}

class Recorder : public TestDialog {
public:
    std::string textAtDestroy;
    bool destroyed = false;

protected:
    // Reading the control text here shows whether the controls still exist while the dialog is
    // being destroyed.
    void OnDestroy() override {
        destroyed = true;
        textAtDestroy = GetDlgItemText(IDC_NAME);
    }
};

// The close box ends the dialog with no exchange, yet OnDestroy still reads the edit's text. The
// second run builds its controls from the template again, so the edit starts empty.
TEST_F(FrameworkTest, OnDestroyStillSeesTheControlsAndTheDialogCanRunAgain) {
    Recorder dialog;
    Run(dialog, [](CDialog& d) {
        d.UserEdit(IDC_NAME, "last words");
        d.UserClose();
    });
    EXPECT_TRUE(dialog.destroyed);
    EXPECT_EQ(dialog.textAtDestroy, "last words");

    // A second run starts from the template again.
    Run(dialog, [](CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(IDC_NAME), "");
        d.UserClick(IDOK);
    });
}

// Calling DoModal on a dialog that is already open throws std::logic_error and leaves the running
// dialog open.
TEST_F(FrameworkTest, OpeningAnOpenDialogAgainIsAnError) {
    TestDialog dialog;
    bool threw = false;
    Run(dialog, [&](CDialog& d) {
        try {
            d.DoModal();
        } catch (const std::logic_error&) {
            threw = true;
        }
        EXPECT_TRUE(d.IsOpen());
        d.UserClick(IDOK);
    });
    EXPECT_TRUE(threw);
}

// The handler's IDOK becomes the return value. The backend records the text, the caption, the type
// this call gives (MB_OK with MB_ICONEXCLAMATION) and the owner's template id.
TEST_F(FrameworkTest, MessageBoxIsRecordedWithCaptionAndIcon) {
    TestDialog dialog;
    backend.setMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
    int answer = 0;
    Run(dialog, [&](CDialog& d) {
        answer = d.MessageBox("同名ファイルがあります。\nb.doc", "Textorra3 D&D");
        d.UserClick(IDCANCEL);
    });
    EXPECT_EQ(answer, IDOK);
    const auto boxes = backend.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "同名ファイルがあります。\nb.doc");
    EXPECT_EQ(boxes[0].caption, "Textorra3 D&D");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes[0].ownerTemplateId, 900);
}

// This uses no fixture, so no backend is installed. DoModal throws, and the free MessageBox
// returns IDCANCEL.
TEST(FrameworkWithoutBackend, DoModalIsAProgrammingError) {
    TestDialog dialog;
    EXPECT_THROW(dialog.DoModal(), std::logic_error);
    EXPECT_EQ(fw::MessageBox("text", "caption"), IDCANCEL);
}

} // namespace
} // namespace fwtest
