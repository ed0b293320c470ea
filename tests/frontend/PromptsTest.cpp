// The password prompt and the same-name prompt, with every button and outcome.

#include "WindowsFixture.h"

#include "framework/Utf8.h"
#include "prompts/PasswordDialog.h"
#include "prompts/SameNameFileDialog.h"
#include "resources/Resources.h"

#include <thread>

namespace windows_test {
namespace {

using Script = std::function<void(fw::CDialog&)>;

// --- password prompt ---------------------------------------------------------------------

struct PasswordCase {
    // 0 selects the edit-password wording; any other value selects the open-document wording.
    const char* name;
    int mode;
    Script script;
    // The result DoModal is expected to return.
    int code;
    std::string password; // read after the prompt ended
};

// Each case queues its script with answerNextDialog. The handler first checks the prompt's
// starting state, then acts as the user.
TEST_F(WindowsTest, PasswordPromptOutcomes) {
    const std::vector<PasswordCase> cases = {
        {"typed and OK", 1,
         [](fw::CDialog& d) {
             d.UserEdit(res::IDC_PASSWORD, "secret");
             d.UserClick(fw::IDOK);
         },
         fw::IDOK, "secret"},
        {"empty OK", 0, [](fw::CDialog& d) { d.UserClick(fw::IDOK); }, fw::IDOK, ""},
        {"Enter in the field", 1,
         [](fw::CDialog& d) {
             d.UserEdit(res::IDC_PASSWORD, "pass word");
             d.UserKeyDown(fw::Key::Enter, res::IDC_PASSWORD);
         },
         fw::IDOK, "pass word"},
        {"cancel", 1,
         [](fw::CDialog& d) {
             d.UserEdit(res::IDC_PASSWORD, "ignored");
             d.UserClick(fw::IDCANCEL);
         },
         fw::IDCANCEL, ""},
        {"Escape", 0, [](fw::CDialog& d) { d.UserKeyDown(fw::Key::Escape, 0); }, fw::IDCANCEL, ""},
        {"close box", 1, [](fw::CDialog& d) { d.UserClose(); }, fw::IDCANCEL, ""},
        {"32 ASCII characters fit", 1,
         [](fw::CDialog& d) {
             // 32 ASCII characters are exactly the 32 bytes the store holds.
             d.UserEdit(res::IDC_PASSWORD, std::string(32, 'x'));
             d.UserClick(fw::IDOK);
         },
         fw::IDOK, std::string(32, 'x')},
        {"16 Japanese characters fit", 1,
         [](fw::CDialog& d) {
             // Sixteen kana take two bytes each in code page 932, so they make 32 bytes and just
             // fit.
             d.UserEdit(res::IDC_PASSWORD, "あいうえおかきくけこさしすせそた");
             d.UserClick(fw::IDOK);
         },
         fw::IDOK, "あいうえおかきくけこさしすせそた"},
    };
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(c.name);
        CPasswordDialog prompt;
        // Only the last part of the path, "報告書 2024.pdf", is expected in the file name field.
        prompt.m_path = "/docs/報告書 2024.pdf";
        prompt.m_mode = c.mode;
        // The preset text must not show in the field, and it must be gone after a cancel.
        prompt.m_password = "preset";
        backend.answerNextDialog([&](fw::CDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(res::IDC_PASSWORD_PROMPT),
                      c.mode == 0 ? "編集用パスワードを入力してください"
                                  : "文書を開くパスワードを入力してください。");
            EXPECT_EQ(d.GetDlgItemText(res::IDC_FILE_NAME), "報告書 2024.pdf");
            EXPECT_EQ(d.GetDlgItemText(res::IDC_PASSWORD), ""); // never the caller's text
            EXPECT_EQ(d.GetFocusId(), res::IDC_PASSWORD);
            // The file name field refuses edits, so UserEdit returns false.
            EXPECT_FALSE(d.UserEdit(res::IDC_FILE_NAME, "other.pdf"));
            c.script(d);
        });
        EXPECT_EQ(prompt.DoModal(), c.code);
        // The caller's text never survives: after a cancel the member is empty too.
        EXPECT_EQ(prompt.m_password, c.password);
    }
    // No prompt in the loop had to be ended by the backend.
    EXPECT_EQ(backend.forcedEnds(), 0);
}

// Input beyond the 32 bytes of the store (code page 932), or a character that code page 932
// cannot write, is refused where it is typed: the field keeps its text and the prompt line
// says why, until the input fits again.
TEST_F(WindowsTest, PasswordPromptRefusesWhatTheStoreCannotHoldVisibly) {
    const std::string opening = "文書を開くパスワードを入力してください。";
    struct Step {
        std::string typed;  // the field's whole text after the keystroke
        std::string field;  // the field afterwards
        std::string prompt; // the prompt line afterwards
    };
    const std::string sixteen = "あいうえおかきくけこさしすせそた";
    // Each step sets the field's whole text, as typing or pasting would. 33 'a's are one byte too
    // many, so the field keeps its 32 and the hint shows; going back to 31 restores the opening
    // line. sixteen+"ち" is 34 bytes and sixteen+"a" is 33, so both are refused. Eleven kana are 33
    // bytes in UTF-8 but 22 in code page 932, so the limit counts code page 932 bytes. "é" is
    // refused by name.
    const std::vector<std::vector<Step>> sequences = {
        {{std::string(32, 'a'), std::string(32, 'a'), opening},
         {std::string(33, 'a'), std::string(32, 'a'), CPasswordDialog::kTooLongHint},
         {std::string(31, 'a'), std::string(31, 'a'), opening}},
        {{sixteen, sixteen, opening},
         {sixteen + "ち", sixteen, CPasswordDialog::kTooLongHint},
         {sixteen + "a", sixteen, CPasswordDialog::kTooLongHint}},
        // A pasted password of 11 Japanese characters (33 bytes of UTF-8) is taken whole.
        {{"あいうえおかきくけこさ", "あいうえおかきくけこさ", opening}},
        {{"caf", "caf", opening},
         {"café", "caf", CPasswordDialog::UnwritableHint("é")},
         {"cafe", "cafe", opening}},
        {{"～〜①㈱髙", "～〜①㈱髙", opening}},
    };
    for (const auto& steps : sequences) {
        SCOPED_TRACE(steps.front().typed);
        CPasswordDialog prompt;
        prompt.m_path = "/docs/a.pdf";
        backend.answerNextDialog([&](fw::CDialog& d) {
            for (const Step& step : steps) {
                SCOPED_TRACE(step.typed);
                EXPECT_TRUE(d.UserEdit(res::IDC_PASSWORD, step.typed));
                EXPECT_EQ(d.GetDlgItemText(res::IDC_PASSWORD), step.field);
                EXPECT_EQ(d.GetDlgItemText(res::IDC_PASSWORD_PROMPT), step.prompt);
            }
            d.UserClick(fw::IDOK);
        });
        EXPECT_EQ(prompt.DoModal(), fw::IDOK);
        // OK hands over the last text the field accepted, not the last text typed.
        EXPECT_EQ(prompt.m_password, steps.back().field);
    }
}

// The prompt is opened from a worker thread. The handler checks that it runs on the UI thread.
TEST_F(WindowsTest, PasswordPromptRunsForAWorkerThreadAndAnswersIt) {
    fw::CDialog* shownOn = nullptr;
    backend.answerNextDialog([&](fw::CDialog& d) {
        shownOn = &d;
        EXPECT_TRUE(backend.isUiThread());
        d.UserEdit(res::IDC_PASSWORD, "from the worker");
        d.UserClick(fw::IDOK);
    });
    int code = 0;
    std::string password;
    // The worker writes code and password before setting done. join() makes those writes visible
    // before the checks below.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        CPasswordDialog prompt;
        prompt.m_path = "/a/b.pdf";
        code = prompt.DoModal();
        password = prompt.m_password;
        done = true;
    });
    // The main thread pumps events so the prompt can run, giving up after 10 seconds.
    ASSERT_TRUE(backend.processEventsUntil([&] { return done.load(); }, std::chrono::seconds(10)));
    worker.join();
    EXPECT_NE(shownOn, nullptr);
    EXPECT_EQ(code, fw::IDOK);
    EXPECT_EQ(password, "from the worker");
}

// --- same-name prompt --------------------------------------------------------------------

class SameNameTest : public WindowsTest {
protected:
    // The install folder is where the help page is found. "report.doc" is created in the output
    // folder with the text "old", so the planned path already exists.
    void SetUp() override {
        WindowsTest::SetUp();
        installFolder = install();
        app.SetInstallFolder(installFolder);
        out = dir.file("out");
        std::filesystem::create_directory(out);
        planned = out + "/report.doc";
        TestSupport::writeFile(planned, "old");
    }

    // -1 as the starting value shows whether DoModal set the overwrite flags at all.
    struct Result {
        int code = 0;
        int overwrite = -1;
        int overwriteAll = -1;
        std::string path;
        std::string name;
    };
    // With no script, no answer is queued, so the test expects the prompt never to be shown.
    Result run(const std::string& path, Script script) {
        CSameNameFileDialog prompt(app);
        prompt.m_path = path;
        if (script) {
            backend.answerNextDialog(std::move(script));
        }
        Result result;
        result.code = prompt.DoModal();
        result.overwrite = prompt.m_overwrite;
        result.overwriteAll = prompt.m_overwriteAll;
        result.path = prompt.m_path;
        result.name = prompt.m_name;
        return result;
    }

    std::string installFolder;
    std::string out;
    std::string planned;
};

// A new file, a path in a missing folder, and a folder itself all end with IDOK and no dialog. The
// path stays as given, and the name is the stem without its extension.
TEST_F(SameNameTest, NoFileOfThatNameEndsWithOkUnseen) {
    for (const std::string& path :
         {out + "/fresh.doc", dir.file("no-folder/x.txt"), out /* a folder, not a file */}) {
        SCOPED_TRACE(path);
        const Result r = run(path, nullptr);
        EXPECT_EQ(r.code, fw::IDOK);
        EXPECT_EQ(r.overwrite, 0);
        EXPECT_EQ(r.overwriteAll, 0);
        EXPECT_EQ(r.path, path);
    }
    EXPECT_EQ(run(out + "/fresh.doc", nullptr).name, "fresh");
    EXPECT_TRUE(backend.shownDialogs().empty());
}

TEST_F(SameNameTest, ShowsTheNameAndItsFixedExtension) {
    run(planned, [&](fw::CDialog& d) {
        EXPECT_EQ(d.GetDlgItemText(res::IDC_NEW_NAME), "report");
        EXPECT_EQ(d.GetDlgItemText(res::IDC_EXTENSION), ".doc");
        EXPECT_FALSE(d.UserEdit(res::IDC_EXTENSION, ".txt")); // read-only
        // The name takes at most 128 characters, counted as characters.
        std::string long_name;
        for (int i = 0; i < 130; ++i) {
            long_name += "名";
        }
        ASSERT_TRUE(d.UserEdit(res::IDC_NEW_NAME, long_name));
        // 130 "名" are cut to 128, counted in characters rather than bytes.
        EXPECT_EQ(fw::Utf8CharacterCount(d.GetDlgItemText(res::IDC_NEW_NAME)), 128u);
        d.UserClick(fw::IDCANCEL);
    });
    EXPECT_EQ(backend.shownDialogs(), std::vector<int>{res::IDD_SAME_NAME});
}

TEST_F(SameNameTest, ButtonsAndTheirOutcomes) {
    // A second existing file, so renaming to "taken" collides with it.
    TestSupport::writeFile(out + "/taken.doc", "x");
    struct Case {
        const char* name;
        Script script;
        int code;
        int overwrite;
        int overwriteAll;
        std::string path;
        // The number of message boxes this case adds.
        std::size_t messages;
    };
    const std::vector<Case> cases = {
        {"rename to a free name",
         [](fw::CDialog& d) {
             d.UserEdit(res::IDC_NEW_NAME, "report (2)");
             d.UserClick(fw::IDOK);
         },
         fw::IDOK, 0, 0, out + "/report (2).doc", 0},
        {"OK with the name unchanged is refused, then cancel",
         [](fw::CDialog& d) {
             // The unchanged name still points at the existing report.doc, so OK is refused with a
             // box.
             d.UserClick(fw::IDOK);
             EXPECT_FALSE(d.HasEnded());
             d.UserClick(fw::IDCANCEL);
         },
         fw::IDCANCEL, 0, 0, planned, 1},
        {"taken name refused, then a free one",
         [](fw::CDialog& d) {
             d.UserEdit(res::IDC_NEW_NAME, "taken");
             d.UserClick(fw::IDOK);
             EXPECT_FALSE(d.HasEnded());
             d.UserEdit(res::IDC_NEW_NAME, "free");
             d.UserClick(fw::IDOK);
         },
         fw::IDOK, 0, 0, out + "/free.doc", 1},
        {"overwrite ignores an edited name",
         [](fw::CDialog& d) {
             // Overwrite keeps the planned path, whatever the name field holds.
             d.UserEdit(res::IDC_NEW_NAME, "edited");
             d.UserClick(res::IDC_OVERWRITE);
         },
         fw::IDOK, 1, 0, planned, 0},
        {"overwrite all", [](fw::CDialog& d) { d.UserClick(res::IDC_OVERWRITE_ALL); }, fw::IDOK, 1,
         1, planned, 0},
        {"cancel", [](fw::CDialog& d) { d.UserClick(fw::IDCANCEL); }, fw::IDCANCEL, 0, 0, planned,
         0},
        {"help keeps the prompt open",
         [](fw::CDialog& d) {
             // Help opens a document, and the prompt stays open until a button ends it.
             d.UserClick(res::IDC_SAME_NAME_HELP);
             EXPECT_FALSE(d.HasEnded());
             d.UserClick(res::IDC_OVERWRITE);
         },
         fw::IDOK, 1, 0, planned, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Message boxes add up across cases, so only this case's share is counted.
        const std::size_t boxesBefore = backend.messageBoxes().size();
        const Result r = run(planned, c.script);
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.overwrite, c.overwrite);
        EXPECT_EQ(r.overwriteAll, c.overwriteAll);
        EXPECT_EQ(r.path, c.path);
        EXPECT_EQ(backend.messageBoxes().size() - boxesBefore, c.messages);
    }
    const auto boxes = backend.messageBoxes();
    // Exactly two boxes in all, in case order: one for the unchanged name and one for "taken".
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "同名ファイルがあります。\nreport.doc");
    EXPECT_EQ(boxes[1].text, "同名ファイルがあります。\ntaken.doc");
    for (const auto& box : boxes) {
        EXPECT_EQ(box.caption, "Textorra3 D&D");
        EXPECT_EQ(box.type, fw::MB_OK | fw::MB_ICONEXCLAMATION);
    }
    // installFolder is joined directly to "manual/etc.html", and only the one help click opened
    // it.
    EXPECT_EQ(backend.openedDocuments(),
              std::vector<std::string>{installFolder + "manual/etc.html"});
    EXPECT_EQ(backend.forcedEnds(), 0);
}

TEST_F(SameNameTest, ARebuiltPathBeyondThePlatformLimitIsRefusedAndThePromptStaysOpen) {
    std::string longName;
    for (int i = 0; i < 100; ++i) {
        // Each "長" is 3 bytes in UTF-8, so the name is 300 bytes.
        longName += "長"; // 300 bytes: too long for one file name
    }
    const Result r = run(planned, [&](fw::CDialog& d) {
        ASSERT_TRUE(d.UserEdit(res::IDC_NEW_NAME, longName));
        d.UserClick(fw::IDOK);
        EXPECT_FALSE(d.HasEnded());
        // After the refusal, focus returns to the name field so it can be shortened.
        EXPECT_EQ(d.GetFocusId(), res::IDC_NEW_NAME);
        d.UserEdit(res::IDC_NEW_NAME, "short");
        d.UserClick(fw::IDOK);
    });
    EXPECT_EQ(r.code, fw::IDOK);
    EXPECT_EQ(r.path, out + "/short.doc");
    const auto boxes = backend.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "保存先のパスが長すぎます。\nファイル名を短くしてください。");
    std::error_code error;
    // The refused name never created a file.
    EXPECT_FALSE(std::filesystem::exists(out + "/" + longName + ".doc", error));
}

} // namespace
} // namespace windows_test
