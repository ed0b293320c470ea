// The real main window over the Qt backend: drops of real PDF files run the real converters,
// the stop button ends a slow converter, the prompts are answered through their widgets,
// the option sheet writes its records, and a missing installation is reported.

#include "DropverterFixture.h"
#include "UrlRecorder.h"
#include "mainwindow/DropverterDlg.h"
#include "prompts/SameNameFileDialog.h"
#include "resources/Resources.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <fstream>

namespace guitest {
namespace {

namespace fs = std::filesystem;
using namespace res;

// Turns a QString into a std::string through toStdString, which gives UTF-8 bytes, so the texts
// read from the list widget can be compared with the std::string lines built by Line.
std::string Utf8(const QString& text) {
    return text.toStdString();
}

// Builds an expected progress-list line from the resource string for stringId with rest appended.
// For example, Line(IDS_SOURCE_LINE, "second.pdf") is that resource text followed by "second.pdf".
// With the default empty rest, it is the bare resource text, as for IDS_RESULT_DONE.
std::string Line(int stringId, const std::string& rest = "") {
    return std::string(res::LoadString(stringId)) + rest;
}

// Looks a push button up by its object name "control-<id>", so id 12 searches for "control-12"
// among the window's descendants; findChild returns nullptr when no button has that name.
QPushButton* Button(QWidget* window, int id) {
    return window->findChild<QPushButton*>(QString("control-%1").arg(id));
}

// Reads the whole file as raw bytes. A path that cannot be opened leaves the stream failed, so the
// iterator range is empty and the result is an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

::testing::AssertionResult ProcessGone(const fs::path& pidFile) {
    // The pid file holds the converter's process id as decimal text, possibly followed by a
    // newline.
    const std::string text = ReadFile(pidFile);
    // atoi reads only the leading digits, so "4711\n" gives 4711. Empty or non-numeric text gives
    // 0, which the check below turns into a failure.
    const int pid = std::atoi(text.c_str());
    if (pid <= 0) {
        return ::testing::AssertionFailure() << "no process id in " << pidFile;
    }
    // Signal 0 sends nothing; kill then only reports whether the process can be found, and a
    // return of 0 means it is still present.
    if (::kill(pid, 0) == 0) {
        return ::testing::AssertionFailure()
               << "process " << pid << " still exists: "
               << ReadFile("/proc/" + text.substr(0, text.find('\n')) + "/stat");
    }
    return ::testing::AssertionSuccess();
}

TEST_F(DropverterTest, DroppedPdfsAreConvertedAndTheProgressListShowsEveryFile) {
    const fs::path first = MakePdf("報告書.pdf");
    const fs::path second = MakePdf("second.pdf");
    const fs::path notPdf = inputs / "notes.pdf.txt";
    std::ofstream(notPdf) << "not a PDF";
    // With the same-name check off, no same-name prompt can open and wait for an answer in the
    // middle of this run.
    app.WriteSettingInt("CheckExistSameFile", "CheckON", 0);
    CDropverterDlg window(app);
    std::vector<std::string> lines;
    QStringList shownLines;
    // The lambda copies the list contents into the outer variables so that they can still be
    // compared after the window has closed and RunModal has returned.
    RunModal(window, [&] {
        // The main window can be minimised and takes dropped files from the start.
        EXPECT_TRUE(WindowOf(window)->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_TRUE(WindowOf(window)->acceptDrops());
        // Choose "Textへ" with the keyboard on the format list.
        auto* format = Control<QComboBox>(window, IDC_FORMAT_LIST);
        format->setFocus();
        // Three Down presses from the list's initial entry reach "Textへ", which the next check
        // confirms; the outputs are therefore .txt files.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(format, Qt::Key_Down);
        }
        EXPECT_EQ(format->currentText(), QString::fromUtf8("Textへ"));
        // The non-PDF file is dropped between the two PDFs. The expected lines below hold no entry
        // for it, so it is passed over without a source line or a separator.
        ASSERT_TRUE(DropFiles(WindowOf(window), {first, notPdf, second}));
        ASSERT_TRUE(WaitForRunEnd(window));
        // Both the window's own item list and the texts the QListWidget actually shows are
        // collected, so the test can confirm that the shown widget matches the stored lines one by
        // one.
        lines = window.GetItems(IDC_PROGRESS_LIST);
        auto* list = Control<QListWidget>(window, IDC_PROGRESS_LIST);
        for (int i = 0; i < list->count(); ++i) {
            shownLines << list->item(i)->text();
        }
        EXPECT_EQ(Control<QLabel>(window, IDC_STATUS)->text(), Str(IDS_RUN_FINISHED));
        // Once the run has ended, the exit button reads "終了(&E)" again; during a run it reads
        // "中止", as the stop test checks.
        EXPECT_EQ(Button(WindowOf(window), IDC_EXIT)->text(), QString::fromUtf8("終了(&E)"));
        EXPECT_TRUE(WindowOf(window)->acceptDrops());
        QTest::mouseClick(Button(WindowOf(window), IDC_EXIT), Qt::LeftButton);
    });
    // Each converted file gives three lines (source, target and result), and a separator stands
    // only between files, never after the last one; two files therefore give 3 + 1 + 3 = 7 lines.
    const std::vector<std::string> expected = {Line(IDS_SOURCE_LINE, "報告書.pdf"),
                                               Line(IDS_TARGET_LINE, "報告書.txt"),
                                               Line(IDS_RESULT_DONE),
                                               Line(IDS_SEPARATOR),
                                               Line(IDS_SOURCE_LINE, "second.pdf"),
                                               Line(IDS_TARGET_LINE, "second.txt"),
                                               Line(IDS_RESULT_DONE)};
    EXPECT_EQ(lines, expected);
    // The sizes are asserted equal first so that the indexed loop below cannot read past the shown
    // list.
    ASSERT_EQ(shownLines.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Utf8(shownLines[static_cast<qsizetype>(i)]), expected[i]);
    }
    // Outputs are written beside their sources in inputs, with .pdf replaced by .txt; a nonzero
    // size shows the converter wrote content.
    EXPECT_GT(fs::file_size(inputs / "報告書.txt"), 0u);
    EXPECT_GT(fs::file_size(inputs / "second.txt"), 0u);
    // The .txt file was not taken as input, so it produced no output of its own.
    EXPECT_FALSE(fs::exists(inputs / "notes.pdf.txt.txt"));
}

TEST_F(DropverterTest, AFileNameThatIsNotUtf8IsConvertedUnderItsOwnBytes) {
    const std::string shiftJis = "\x83\x65\x83\x58\x83\x67"; // テスト in Shift-JIS
    const fs::path source = MakePdf(shiftJis + ".pdf");
    app.WriteSettingInt("CheckExistSameFile", "CheckON", 0);
    CDropverterDlg window(app);
    std::vector<std::string> lines;
    RunModal(window, [&] {
        // The drop is built by hand here rather than through DropFiles, so that the URI carries
        // the file name's raw bytes. toPercentEncoding("/") turns each byte outside the unreserved
        // set into %XX but leaves the path separators as they are.
        QMimeData data;
        const QByteArray encoded =
            QByteArray::fromStdString(source.string()).toPercentEncoding("/");
        // Entries in a text/uri-list end with CRLF.
        data.setData("text/uri-list", "file://" + encoded + "\r\n");
        const QPoint pos = WindowOf(window)->rect().center();
        // The drag-enter event is sent before the drop, as a real drag would do; the drop is then
        // expected to be accepted.
        QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(WindowOf(window), &enter);
        QDropEvent drop(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(WindowOf(window), &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_TRUE(WaitForRunEnd(window));
        lines = window.GetItems(IDC_PROGRESS_LIST);
        ASSERT_EQ(window.Jobs().size(), 1u);
        // The job keeps the source path as the original bytes, not as a re-encoded form of the
        // name.
        EXPECT_EQ(window.Jobs()[0].sourcePath, source.string());
        QTest::mouseClick(Button(WindowOf(window), IDC_EXIT), Qt::LeftButton);
    });
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), Line(IDS_RESULT_DONE)) << ::testing::PrintToString(lines);
    std::vector<std::string> outputs;
    for (const auto& entry : fs::directory_iterator(inputs)) {
        const std::string name = entry.path().filename().string();
        // rfind(prefix, 0) == 0 is a starts-with test. Leaving out the source itself leaves only
        // outputs whose names begin with the same bytes.
        if (name.rfind(shiftJis, 0) == 0 && name != shiftJis + ".pdf") {
            outputs.push_back(name);
            EXPECT_GT(entry.file_size(), 0u);
        }
    }
    EXPECT_EQ(outputs.size(), 1u) << "one output under the source's own bytes";
}

TEST_F(DropverterTest, StopButtonEndsASlowConverterAndTheRun) {
    // Outtxt.exe is the converter this run uses, since mode 3 gives .txt targets in the expected
    // lines below. Its pid file shows that it has started.
    InstallSlowConverter("Outtxt.exe", 30);
    app.WriteSettingInt("OutWP", "mode", 3);
    app.WriteSettingInt("CheckExistSameFile", "CheckON", 0);
    const fs::path first = MakePdf("slow.pdf");
    const fs::path second = MakePdf("never.pdf");
    CDropverterDlg window(app);
    std::vector<std::string> lines;
    RunModal(window, [&] {
        QWidget* w = WindowOf(window);
        ASSERT_TRUE(DropFiles(w, {first, second}));
        // The stop click must wait until the converter process exists. Otherwise the run could be
        // stopped before there is any process to end, and ProcessGone would then have nothing to
        // check.
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(temp / "Outtxt.exe.pid"); }));
        QPushButton* exit = Button(w, IDC_EXIT);
        EXPECT_EQ(exit->text(), QString::fromUtf8("中止"));
        EXPECT_FALSE(Button(w, IDC_SETTINGS)->isEnabled());
        // A second drop during the run is refused.
        EXPECT_FALSE(w->acceptDrops());
        // DropFiles reports false when the window refuses the drop; second.pdf was already queued
        // by the first drop.
        EXPECT_FALSE(DropFiles(w, {second}));
        // The window keeps painting while the converter runs.
        EXPECT_FALSE(w->grab().toImage().isNull());
        // Index 2 is the line that follows the first file's source and target lines, which shows
        // the converting state while the converter runs.
        const QStringList before = {
            Control<QListWidget>(window, IDC_PROGRESS_LIST)->item(2)->text()};
        EXPECT_EQ(before.front(), Str(IDS_CONVERTING_LINE));
        QTest::mouseClick(exit, Qt::LeftButton);
        ASSERT_TRUE(WaitForRunEnd(window));
        lines = window.GetItems(IDC_PROGRESS_LIST);
        EXPECT_EQ(exit->text(), QString::fromUtf8("終了(&E)"));
        QTest::mouseClick(exit, Qt::LeftButton);
    });
    // After the stop, the converting line has been replaced by the stopped result. never.pdf gets
    // no lines and no separator, because the whole run ended.
    EXPECT_EQ(lines, (std::vector<std::string>{Line(IDS_SOURCE_LINE, "slow.pdf"),
                                               Line(IDS_TARGET_LINE, "slow.txt"),
                                               Line(IDS_RESULT_STOPPED)}));
    // The process id recorded by the converter must no longer exist, so the stop ended the process
    // and not only the run.
    EXPECT_TRUE(ProcessGone(temp / "Outtxt.exe.pid"));
}

TEST_F(DropverterTest, ClosingDuringARunStopsTheConverterBeforeTheWindowGoes) {
    // No OutWP mode is written here, and the pid file name follows the converter's name, so this
    // test waits for Outdoc.exe.pid.
    InstallSlowConverter("Outdoc.exe", 30);
    const fs::path pdf = MakePdf("closing.pdf");
    CDropverterDlg window(app);
    const int code = RunModal(window, [&] {
        ASSERT_TRUE(DropFiles(WindowOf(window), {pdf}));
        ASSERT_TRUE(WaitUntil([&] { return fs::exists(temp / "Outdoc.exe.pid"); }));
        // close() is called while the converter is still running; the return code and the process
        // check below show how that close was handled.
        WindowOf(window)->close();
    });
    // Closing the window counts as a cancel, not as an OK.
    EXPECT_EQ(code, fw::IDCANCEL);
    EXPECT_FALSE(window.IsRunActive());
    EXPECT_TRUE(ProcessGone(temp / "Outdoc.exe.pid"));
    // The exit step ran: the window's settings are stored.
    EXPECT_EQ(app.ReadSettingInt("OutWP", "mode", -1), 0);
}

TEST_F(DropverterTest, SameNamePromptIsAnsweredThroughItsWidgets) {
    // Both .txt targets exist before the drop, and the same-name check is left on, so each file
    // raises the same-name prompt.
    app.WriteSettingInt("OutWP", "mode", 3);
    const fs::path renamed = MakePdf("renamed.pdf");
    const fs::path overwritten = MakePdf("overwritten.pdf");
    std::ofstream(inputs / "renamed.txt") << "old";
    std::ofstream(inputs / "overwritten.txt") << "old";
    CDropverterDlg window(app);
    std::vector<std::string> lines;
    QString shownExtension;
    bool extensionReadOnly = false;
    RunModal(window, [&] {
        // First file: a new name typed into the prompt; second file: "上書き".
        WhenModalAppears(IDD_SAME_NAME, nullptr, [&](QWidget* prompt) {
            auto* name = prompt->findChild<QLineEdit*>(QString("control-%1").arg(IDC_NEW_NAME));
            auto* extension =
                prompt->findChild<QLineEdit*>(QString("control-%1").arg(IDC_EXTENSION));
            // The extension field shows ".txt" and cannot be edited, so only the base name can
            // change.
            shownExtension = extension->text();
            extensionReadOnly = extension->isReadOnly();
            // selectAll makes the typed text replace the suggested name instead of being added to
            // it.
            name->selectAll();
            TypeText(name, QString::fromUtf8("新しい名前"));
            WhenModalAppears(IDD_SAME_NAME, nullptr, [](QWidget* next) {
                QTest::mouseClick(Button(next, IDC_OVERWRITE), Qt::LeftButton);
            });
            QTest::mouseClick(Button(prompt, fw::IDOK), Qt::LeftButton);
        });
        ASSERT_TRUE(DropFiles(WindowOf(window), {renamed, overwritten}));
        ASSERT_TRUE(WaitForRunEnd(window));
        lines = window.GetItems(IDC_PROGRESS_LIST);
        QTest::mouseClick(Button(WindowOf(window), IDC_EXIT), Qt::LeftButton);
    });
    EXPECT_EQ(shownExtension, ".txt");
    EXPECT_TRUE(extensionReadOnly);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         Line(IDS_SOURCE_LINE, "renamed.pdf"),
                         Line(IDS_TARGET_LINE, "新しい名前.txt"), Line(IDS_RESULT_DONE),
                         Line(IDS_SEPARATOR), Line(IDS_SOURCE_LINE, "overwritten.pdf"),
                         Line(IDS_TARGET_LINE, "overwritten.txt"), Line(IDS_RESULT_DONE)}));
    // Renaming leaves the existing renamed.txt as it was, while the chosen "上書き" replaces the
    // content of overwritten.txt.
    EXPECT_EQ(ReadFile(inputs / "renamed.txt"), "old");
    EXPECT_GT(fs::file_size(inputs / "新しい名前.txt"), 0u);
    EXPECT_NE(ReadFile(inputs / "overwritten.txt"), "old");
}

TEST_F(DropverterTest, PasswordPromptIsAnsweredThroughItsWidgets) {
    app.WriteSettingInt("OutWP", "mode", 3);
    app.WriteSettingInt("CheckExistSameFile", "CheckON", 0);
    // The two files are locked with different passwords. The second prompt is cancelled, so
    // "other" is never typed.
    const fs::path locked = MakeLockedPdf("locked.pdf", "himitsu");
    const fs::path skipped = MakeLockedPdf("skipped.pdf", "other");
    CDropverterDlg window(app);
    std::vector<std::string> lines;
    QString prompt;
    QString fileName;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    RunModal(window, [&] {
        WhenModalAppears(IDD_PASSWORD, nullptr, [&](QWidget* dialog) {
            prompt =
                dialog->findChild<QLabel*>(QString("control-%1").arg(IDC_PASSWORD_PROMPT))->text();
            fileName =
                dialog->findChild<QLineEdit*>(QString("control-%1").arg(IDC_FILE_NAME))->text();
            auto* password = dialog->findChild<QLineEdit*>(QString("control-%1").arg(IDC_PASSWORD));
            echo = password->echoMode();
            // The password is typed key by key into the password field.
            QTest::keyClicks(password, "himitsu");
            // The second file's prompt is cancelled.
            WhenModalAppears(IDD_PASSWORD, nullptr, [](QWidget* next) {
                QTest::mouseClick(Button(next, fw::IDCANCEL), Qt::LeftButton);
            });
            QTest::mouseClick(Button(dialog, fw::IDOK), Qt::LeftButton);
        });
        ASSERT_TRUE(DropFiles(WindowOf(window), {locked, skipped}));
        ASSERT_TRUE(WaitForRunEnd(window));
        lines = window.GetItems(IDC_PROGRESS_LIST);
        QTest::mouseClick(Button(WindowOf(window), IDC_EXIT), Qt::LeftButton);
    });
    EXPECT_EQ(prompt, QString::fromUtf8("文書を開くパスワードを入力してください。"));
    EXPECT_EQ(fileName, "locked.pdf");
    EXPECT_EQ(echo, QLineEdit::Password);
    // A cancelled password prompt still shows the source and target lines but ends with the
    // cancelled line instead of a result, and no output file is written.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  Line(IDS_SOURCE_LINE, "locked.pdf"), Line(IDS_TARGET_LINE, "locked.txt"),
                  Line(IDS_RESULT_DONE), Line(IDS_SEPARATOR), Line(IDS_SOURCE_LINE, "skipped.pdf"),
                  Line(IDS_TARGET_LINE, "skipped.txt"), Line(IDS_CANCELLED_LINE)}));
    EXPECT_GT(fs::file_size(inputs / "locked.txt"), 0u);
    EXPECT_FALSE(fs::exists(inputs / "skipped.txt"));
}

TEST_F(DropverterTest, OptionSheetApplyWritesTheRecordsOfTheShownPages) {
    CDropverterDlg window(app);
    bool applyEnabledBeforeClick = true;
    bool applyEnabledAfterClick = false;
    QRect ok;
    QRect cancel;
    QRect defaults;
    RunModal(window, [&] {
        // The option sheet's handler is registered before the settings button is clicked, because
        // the sheet runs modally inside that click.
        WhenModalAppears(0, WindowOf(window), [&](QWidget* sheet) {
            QPushButton* apply = Button(sheet, fw::ID_APPLY_NOW);
            // Apply starts disabled because no page has been changed yet.
            applyEnabledBeforeClick = apply->isEnabled();
            ok = Button(sheet, fw::IDOK)->geometry();
            cancel = Button(sheet, fw::IDCANCEL)->geometry();
            if (QPushButton* button = Button(sheet, IDC_DEFAULTS)) {
                defaults = button->geometry();
            }
            auto* tabs = sheet->findChild<QTabBar*>();
            // Clicking the centre of the third tab shows the text page, where the UTF-8 radio
            // button lives.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
            auto* utf8 =
                sheet->findChild<QRadioButton*>(QString("control-%1").arg(IDC_ENCODING_UTF8));
            ASSERT_NE(utf8, nullptr);
            ASSERT_TRUE(utf8->isVisible());
            QTest::mouseClick(utf8, Qt::LeftButton);
            applyEnabledAfterClick = apply->isEnabled();
            // Apply writes the records, and the Cancel that follows does not undo them, which the
            // StoredRecord checks below confirm.
            QTest::mouseClick(apply, Qt::LeftButton);
            QTest::mouseClick(Button(sheet, fw::IDCANCEL), Qt::LeftButton);
        });
        QTest::mouseClick(Button(WindowOf(window), IDC_SETTINGS), Qt::LeftButton);
        QTest::mouseClick(Button(WindowOf(window), IDC_EXIT), Qt::LeftButton);
    });
    EXPECT_FALSE(applyEnabledBeforeClick);
    EXPECT_TRUE(applyEnabledAfterClick);
    // "既定値(&D)" sits left of OK as Cancel sits right of it, with OK's size.
    EXPECT_EQ(defaults.size(), ok.size());
    EXPECT_EQ(defaults.top(), ok.top());
    // The gap from the defaults button to OK equals the gap from OK to Cancel, measured left edge
    // to left edge.
    EXPECT_EQ(ok.left() - defaults.left(), cancel.left() - ok.left());

    const std::vector<std::uint8_t> text = StoredRecord("ENGOPTION\\T_0001R", "WriteOption");
    // The record size is asserted first so that reading byte 16 stays within the vector.
    ASSERT_EQ(text.size(), 20u);
    EXPECT_EQ(text[16], 5); // UTF8
    // The reading page was shown first, so it was written too; the Word page never was.
    EXPECT_EQ(StoredRecord("ENGOPTION\\PD0000R", "ReadOption").size(), 328u);
    EXPECT_TRUE(StoredRecord("ENGOPTION\\VB0001R", "WriteOption").empty());
}

TEST_F(DropverterTest, BrowseChoosesTheOutputFolderInQtsFolderDialog) {
    // The folder name holds a space and non-ASCII characters, so the path must pass through the
    // dialog and the settings unchanged.
    const fs::path chosen = temp / "出力 先";
    fs::create_directories(chosen);
    CDropverterDlg window(app);
    QString title;
    QString folderShown;
    bool specifiedChecked = false;
    RunModal(window, [&] {
        QWidget* w = WindowOf(window);
        EXPECT_FALSE(Button(w, IDC_BROWSE)->isEnabled()); // same-folder mode at first
        QTest::mouseClick(ControlOf(window, IDC_SPECIFIED_FOLDER), Qt::LeftButton);
        ASSERT_TRUE(Button(w, IDC_BROWSE)->isEnabled());
        // The Qt folder dialog is matched by its object name, since it is not one of the program's
        // own dialog templates.
        WhenModalNamed("folder-chooser", [&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            dialog->setDirectory(QString::fromStdString(temp.path()));
            dialog->selectFile(QString::fromStdString(chosen.string()));
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            ASSERT_NE(buttons, nullptr);
            // The accept button is found by its role rather than its label, so the label's wording
            // does not matter. The lambda returns after the first click, and reaching the end
            // means no accept button was found.
            for (QAbstractButton* button : buttons->buttons()) {
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    return;
                }
            }
            ADD_FAILURE() << "no accept button in the folder dialog";
        });
        QTest::mouseClick(Button(w, IDC_BROWSE), Qt::LeftButton);
        folderShown = Control<QComboBox>(window, IDC_FOLDER_LIST)->currentText();
        specifiedChecked = Control<QRadioButton>(window, IDC_SPECIFIED_FOLDER)->isChecked();
        QTest::mouseClick(Button(w, IDC_EXIT), Qt::LeftButton);
    });
    EXPECT_EQ(title, Str(IDS_BROWSE_TITLE));
    // The chosen folder is shown and stored with a trailing "/" appended.
    EXPECT_EQ(folderShown.toStdString(), chosen.string() + "/");
    EXPECT_TRUE(specifiedChecked);
    // The "invalid" fallback makes a missing setting show up as a mismatch instead of an empty
    // string.
    EXPECT_EQ(app.ReadSettingString("PDFtoWP_OUTFolder", "outpath-0", "invalid"),
              chosen.string() + "/");
}

TEST_F(DropverterTest, HelpButtonsOpenTheInstalledManualPages) {
    // opened.urls collects the file URLs that the window opens, in the order they open, for the
    // comparison after the window closes.
    UrlRecorder opened("file");
    std::ofstream(inputs / "exists.doc") << "exists";
    CDropverterDlg window(app);
    RunModal(window, [&] {
        QWidget* w = WindowOf(window);
        // The main window's help button opens control.html, the first expected page.
        QTest::mouseClick(Button(w, fw::ID_HELP), Qt::LeftButton);
        WhenModalAppears(0, w, [](QWidget* sheet) {
            // The sheet's Help button and F1 pressed on its OK button each open setting.html,
            // which is why that page appears twice in the expected list.
            QTest::mouseClick(Button(sheet, fw::IDHELP), Qt::LeftButton);
            QTest::keyClick(Button(sheet, fw::IDOK), Qt::Key_F1);
            QTest::mouseClick(Button(sheet, fw::IDCANCEL), Qt::LeftButton);
        });
        QTest::mouseClick(Button(w, IDC_SETTINGS), Qt::LeftButton);
        // The same-name dialog is given a path that exists, and its help button opens etc.html,
        // the last expected page.
        CSameNameFileDialog sameName(app);
        sameName.m_path = (inputs / "exists.doc").string();
        RunModal(sameName, [&] {
            QTest::mouseClick(Button(WindowOf(sameName), IDC_SAME_NAME_HELP), Qt::LeftButton);
            // Opening help leaves the same-name dialog running, so it has to be ended by hand.
            EXPECT_FALSE(sameName.HasEnded());
            sameName.EndDialog(fw::IDCANCEL);
        });
        // Escape and Enter on the format list never close the main window.
        QTest::keyClick(ControlOf(window, IDC_FORMAT_LIST), Qt::Key_Escape);
        QTest::keyClick(ControlOf(window, IDC_FORMAT_LIST), Qt::Key_Return);
        EXPECT_FALSE(window.HasEnded());
        QTest::mouseClick(Button(w, IDC_EXIT), Qt::LeftButton);
    });
    const fs::path manual = installFolder / "manual";
    const std::vector<fs::path> expected = {manual / "control.html", manual / "setting.html",
                                            manual / "setting.html", manual / "etc.html"};
    ASSERT_EQ(opened.urls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const fs::path page = opened.urls[static_cast<qsizetype>(i)].toLocalFile().toStdString();
        // weakly_canonical removes "." parts and resolved links from both sides, so paths that are
        // written differently but name the same file compare equal.
        EXPECT_EQ(fs::weakly_canonical(page), fs::weakly_canonical(expected[i]));
        // Each opened page must exist as a regular file under the installation folder.
        EXPECT_TRUE(fs::is_regular_file(page)) << page;
    }
}

TEST_F(DropverterTest, AboutBoxOpensFromTheWindowsMenu) {
    CDropverterDlg window(app);
    QString version;
    int acknowledgementLines = 0;
    RunModal(window, [&] {
        WhenModalAppears(IDD_ABOUTBOX, nullptr, [&](QWidget* about) {
            version = about->findChild<QLabel*>(QString("control-%1").arg(IDC_VERSION))->text();
            acknowledgementLines =
                about->findChild<QListWidget*>(QString("control-%1").arg(IDC_ACKNOWLEDGEMENTS))
                    ->count();
            QTest::mouseClick(Button(about, fw::IDOK), Qt::LeftButton);
        });
        // The timer is set before the context event is sent so that its callback can run while the
        // menu is open. It waits up to 5s for the popup, then moves Down once and presses Return
        // to choose the entry that opens the about box.
        QTimer::singleShot(20, [] {
            WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 5s);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // The event is sent with the keyboard reason at (10, 10) in window coordinates, along with
        // the matching global position.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10),
                                WindowOf(window)->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(WindowOf(window), &event);
        QTest::mouseClick(Button(WindowOf(window), IDC_EXIT), Qt::LeftButton);
    });
    EXPECT_EQ(version, "R1.1");
    EXPECT_EQ(acknowledgementLines, 49);
}

TEST_F(DropverterTest, MissingInstallationIsReportedAndTheWindowCloses) {
    // The third argument, 1, makes setenv replace any value already set, so this window reads a
    // machine hive under temp that holds no installation.
    setenv("DROPVERTER_MACHINE_HIVE", (temp / "empty-machine.hive").c_str(), 1);
    CDropverterDlg window(app);
    QString caption;
    QString text;
    // The handler is registered before DoModal, because the message box appears during DoModal and
    // must be answered for DoModal to return.
    WhenMessageBoxAppears([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        caption = box->windowTitle();
        text = box->text();
        // Return accepts the box, after which the window closes and DoModal reports IDCANCEL.
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(window.DoModal(), fw::IDCANCEL);
    EXPECT_EQ(caption, Str(IDS_APP_TITLE));
    EXPECT_EQ(text, Str(IDS_NOT_INSTALLED));
}

} // namespace
} // namespace guitest
