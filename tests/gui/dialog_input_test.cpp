// The user's actions on real widgets reach the dialog through its model: clicks, typing,
// selections, the key filter, the close box, dropped files and the system menu.

#include "GuiTestSupport.h"
#include "TestDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <atomic>
#include <thread>

namespace guitest {

using namespace testdialog;

namespace {

// ASSERT_NE in a void helper returns only from the helper; the calling test records the failure
// and goes on.
void Click(const TestDialog& dialog, int id) {
    QWidget* widget = ControlOf(dialog, id);
    ASSERT_NE(widget, nullptr) << "control " << id;
    QTest::mouseClick(widget, Qt::LeftButton);
}

TEST_F(QtBackendTest, ClicksTypingAndSelectionsReachTheMembers) {
    TestDialog dialog;
    const int code = RunModal(dialog, [&] {
        // The non-ASCII name goes through TypeText, which sends each character as key-event text.
        TypeText(Control<QLineEdit>(dialog, IDC_NAME), QString::fromUtf8("山田"));
        QTest::keyClicks(Control<QLineEdit>(dialog, IDC_SECRET), "s3cret");
        Click(dialog, IDC_FLAG);
        // B, then C, then C again: the final state has C checked, which the dialog reads back as
        // radio == 2 after OK.
        Click(dialog, IDC_RADIO_B);
        Click(dialog, IDC_RADIO_C);
        // A checked radio button clicked again stays checked; the group stays exclusive.
        Click(dialog, IDC_RADIO_C);
        EXPECT_FALSE(Control<QRadioButton>(dialog, IDC_RADIO_B)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(dialog, IDC_RADIO_C)->isChecked());
        auto* combo = Control<QComboBox>(dialog, IDC_CHOICE);
        combo->setFocus();
        // Keys rather than setCurrentIndex, so the change arrives as user input; GetCurSel must
        // follow the widget at once, not only when OK copies the values out.
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Down);
        EXPECT_EQ(dialog.GetCurSel(IDC_CHOICE), combo->currentIndex());
        // Ending through OK, not through RunModal's fallback, is what makes the members hold the
        // typed and clicked values checked below.
        Click(dialog, IDOK);
    });
    EXPECT_EQ(code, IDOK);
    EXPECT_EQ(dialog.name, "山田");
    EXPECT_EQ(dialog.secret, "s3cret");
    EXPECT_EQ(dialog.flag, 1);
    EXPECT_EQ(dialog.radio, 2);
    EXPECT_EQ(dialog.choice, 1);
}

TEST_F(QtBackendTest, WidgetsShowWhatTheDialogSets) {
    TestDialog dialog;
    RunModal(dialog, [&] {
        auto* secret = Control<QLineEdit>(dialog, IDC_SECRET);
        EXPECT_EQ(secret->echoMode(), QLineEdit::Password);
        auto* fixed = Control<QLineEdit>(dialog, IDC_FIXED);
        EXPECT_TRUE(fixed->isReadOnly());
        // Typing into the read-only edit must leave the model's text as it was.
        QTest::keyClicks(fixed, "x");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_FIXED), "固定");

        // The limit counts characters: six kanji are typed and four are kept, although four UTF-8
        // bytes could not even hold two of them.
        dialog.SetLimitText(IDC_NAME, 4);
        TypeText(Control<QLineEdit>(dialog, IDC_NAME), QString::fromUtf8("一二三四五六"));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_NAME), "一二三四");

        dialog.EnableDlgItem(IDC_DO, false);
        EXPECT_FALSE(ControlOf(dialog, IDC_DO)->isEnabled());
        dialog.SetDlgItemText(IDC_DO, "中止");
        EXPECT_EQ(Control<QPushButton>(dialog, IDC_DO)->text(), QString::fromUtf8("中止"));
        dialog.ShowDlgItem(IDC_FLAG, false);
        EXPECT_TRUE(ControlOf(dialog, IDC_FLAG)->isHidden());

        dialog.AddString(IDC_LINES, "a");
        dialog.AddString(IDC_LINES, "b");
        // Replacing index 0 keeps the count at 2 and only changes the first row.
        dialog.ReplaceString(IDC_LINES, 0, "変換完了");
        auto* lines = Control<QListWidget>(dialog, IDC_LINES);
        ASSERT_EQ(lines->count(), 2);
        EXPECT_EQ(lines->item(0)->text(), QString::fromUtf8("変換完了"));

        // The label's mnemonic moves the focus to the edit after it.
        auto* label = WindowOf(dialog)->findChild<QLabel*>("control--1");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->buddy(), ControlOf(dialog, IDC_NAME));
        dialog.EndDialog(IDCANCEL);
    });
}

// The two overloads bring the widget rows and the model's items to one type, so EXPECT_EQ compares
// them directly and prints both on failure.
QStringList Lines(QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) {
        lines << list->item(i)->text();
    }
    return lines;
}

QStringList Lines(const std::vector<std::string>& items) {
    QStringList lines;
    for (const std::string& item : items) {
        lines << QString::fromStdString(item);
    }
    return lines;
}

TEST_F(QtBackendTest, ListWidgetFollowsEveryChangeOfTheLines) {
    struct Step {
        const char* what;
        std::function<void(TestDialog&)> change;
    };
    // Traced: 一; 一 二 三 四; 一 変換完了 三 四; 零 一 変換完了 三 四; 一 変換完了 三 四; 一 変換完了 三 終; then 一 変換完了 三 三 終 with
    // duplicate text; empty; 新.
    const std::vector<Step> steps = {
        {"append", [](TestDialog& d) { d.AddString(IDC_LINES, "一"); }},
        {"append more",
         [](TestDialog& d) {
             d.AddString(IDC_LINES, "二");
             d.AddString(IDC_LINES, "三");
             d.AddString(IDC_LINES, "四");
         }},
        {"replace in the middle", [](TestDialog& d) { d.ReplaceString(IDC_LINES, 1, "変換完了"); }},
        {"insert at the front", [](TestDialog& d) { d.InsertString(IDC_LINES, 0, "零"); }},
        {"delete the first", [](TestDialog& d) { d.DeleteString(IDC_LINES, 0); }},
        {"replace the last", [](TestDialog& d) { d.ReplaceString(IDC_LINES, 3, "終"); }},
        {"same text twice", [](TestDialog& d) { d.InsertString(IDC_LINES, 2, "三"); }},
        {"reset", [](TestDialog& d) { d.ResetContent(IDC_LINES); }},
        {"after reset", [](TestDialog& d) { d.AddString(IDC_LINES, "新"); }},
    };
    TestDialog dialog;
    RunModal(dialog, [&] {
        auto* list = Control<QListWidget>(dialog, IDC_LINES);
        for (const Step& step : steps) {
            // Names the step in any failure message, since all the steps share one EXPECT line.
            SCOPED_TRACE(step.what);
            step.change(dialog);
            // Compared after every step, so a widget that drifts from the model and later realigns
            // is still caught.
            EXPECT_EQ(Lines(list), Lines(dialog.GetItems(IDC_LINES)));
        }
        dialog.EndDialog(IDOK);
    });
}

TEST_F(QtBackendTest, KeyFilterDecidesWhatEnterAndEscapeDo) {
    TestDialog dialog;
    // Set before RunModal so the filter is active from the first key the dialog receives.
    dialog.filterKeys = true;
    const int code = RunModal(dialog, [&] {
        // Swallowed: Enter in a list or an edit, Escape anywhere.
        QTest::keyClick(ControlOf(dialog, IDC_LINES), Qt::Key_Return);
        QTest::keyClick(ControlOf(dialog, IDC_NAME), Qt::Key_Enter);
        QTest::keyClick(ControlOf(dialog, IDC_NAME), Qt::Key_Escape);
        // None of the three swallowed keys may end the dialog, even though Escape would cancel
        // without the filter.
        EXPECT_FALSE(dialog.HasEnded());
        // Passed: Enter on a button clicks it; F1 sends the help command.
        QTest::keyClick(ControlOf(dialog, IDC_DO), Qt::Key_Return);
        EXPECT_EQ(dialog.doClicks, 1);
        QTest::keyClick(ControlOf(dialog, IDC_NAME), Qt::Key_F1);
        EXPECT_EQ(dialog.helpCommands, 1);
        // Return on OK ends the modal loop with IDOK, so RunModal's fallback cancel is not needed.
        QTest::keyClick(ControlOf(dialog, IDOK), Qt::Key_Return);
    });
    EXPECT_EQ(code, IDOK);

    // Without the filter, Escape in the edit cancels and Return in the edit activates the default
    // button, giving IDOK.
    TestDialog unfiltered;
    EXPECT_EQ(RunModal(unfiltered,
                       [&] { QTest::keyClick(ControlOf(unfiltered, IDC_NAME), Qt::Key_Escape); }),
              IDCANCEL);
    TestDialog withDefault;
    EXPECT_EQ(RunModal(withDefault,
                       [&] { QTest::keyClick(ControlOf(withDefault, IDC_NAME), Qt::Key_Return); }),
              IDOK);
}

TEST_F(QtBackendTest, CloseBoxOnlyAsksTheDialogToClose) {
    TestDialog dialog;
    // A refused close still reaches the dialog as a request, counted in closeRequests, but the
    // window must stay open.
    dialog.allowClose = false;
    const int code = RunModal(dialog, [&] {
        WindowOf(dialog)->close();
        EXPECT_EQ(dialog.closeRequests, 1);
        EXPECT_TRUE(WindowOf(dialog)->isVisible());
        EXPECT_FALSE(dialog.HasEnded());
        dialog.allowClose = true;
        // Once allowed, the same close box ends the dialog with IDCANCEL, after two requests in
        // all.
        WindowOf(dialog)->close();
    });
    EXPECT_EQ(code, IDCANCEL);
    EXPECT_EQ(dialog.closeRequests, 2);
}

// Sends a drag of urls over the window and drops it; returns whether the drop was taken.
bool DropUrls(QWidget* window, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint pos = window->rect().center();
    QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    // A drop is sent only after an accepted drag-enter, as in a real drag; a refused enter counts
    // as a refused drop.
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    return drop.isAccepted();
}

TEST_F(QtBackendTest, DroppedFileUrlsReachTheDialogOnlyWhileItAcceptsThem) {
    TempDir temp;
    const std::string first = (temp / "一.pdf").string();
    const std::string second = (temp / "two words.pdf").string();
    TestDialog dialog(nullptr, kDropTargetTemplate);
    RunModal(dialog, [&] {
        QWidget* window = WindowOf(dialog);
        EXPECT_TRUE(window->acceptDrops());
        // A mixed list is taken and only its local files are kept, in order; a list of remote URLs
        // alone is refused at the enter.
        EXPECT_TRUE(DropUrls(window, {QUrl::fromLocalFile(QString::fromStdString(first)),
                                      QUrl("https://example.org/x.pdf"),
                                      QUrl::fromLocalFile(QString::fromStdString(second))}));
        EXPECT_FALSE(DropUrls(window, {QUrl("https://example.org/only-remote.pdf")}));

        dialog.DragAcceptFiles(false);
        EXPECT_FALSE(window->acceptDrops());
        EXPECT_FALSE(DropUrls(window, {QUrl::fromLocalFile(QString::fromStdString(first))}));
        dialog.DragAcceptFiles(true);

        // While a prompt is open on top, the window refuses drops and its close box.
        bool droppedUnderPrompt = true;
        // Registered before prompt.DoModal, which blocks in its own loop; except keeps this
        // watcher from matching the dialog itself, which is still visible below.
        WhenModalAppears(kTestTemplateId, window, [&](QWidget* prompt) {
            droppedUnderPrompt =
                DropUrls(window, {QUrl::fromLocalFile(QString::fromStdString(first))});
            window->close();
            EXPECT_EQ(dialog.closeRequests, 0);
            EXPECT_TRUE(window->isVisible());
            QTest::mouseClick(prompt->findChild<QPushButton*>(QString("control-%1").arg(IDCANCEL)),
                              Qt::LeftButton);
        });
        TestDialog prompt(&dialog);
        EXPECT_EQ(prompt.DoModal(), IDCANCEL);
        EXPECT_FALSE(droppedUnderPrompt);
        dialog.EndDialog(IDOK);
    });
    // One drop only: the remote-only list, the drop while DragAcceptFiles was off and the drop
    // under the prompt were all refused.
    ASSERT_EQ(dialog.drops.size(), 1u);
    EXPECT_EQ(dialog.drops[0], (std::vector<std::string>{first, second}));
}

TEST_F(QtBackendTest, DroppedFileNamesKeepTheirBytes) {
    // A uri-list as file managers send it: every byte outside ASCII percent-encoded.
    const std::vector<std::pair<QByteArray, std::string>> cases = {
        {"file:///data/%83e%83X%83g.pdf", "/data/\x83\x65\x83\x58\x83\x67.pdf"}, // Shift-JIS
        {"file:///data/%E5%A0%B1%E5%91%8A.pdf", "/data/\xE5\xA0\xB1\xE5\x91\x8A.pdf"},
        {"file:///data/%FF%FE%20100%25.pdf", "/data/\xFF\xFE 100%.pdf"},
        {"file:///data/plain.pdf", "/data/plain.pdf"},
    };
    // Entries are joined with CRLF, as text/uri-list separates them. The expected paths are the
    // percent-decoded bytes unchanged, so %20 becomes a space and %25 a percent sign, with no
    // conversion through a character set.
    QByteArray uriList;
    std::vector<std::string> expected;
    for (const auto& [url, path] : cases) {
        uriList += url + "\r\n";
        expected.push_back(path);
    }
    TestDialog dialog(nullptr, kDropTargetTemplate);
    RunModal(dialog, [&] {
        QMimeData data;
        // Set as raw bytes rather than through setUrls, so the dialog receives exactly the encoded
        // list built above.
        data.setData("text/uri-list", uriList);
        QWidget* window = WindowOf(dialog);
        const QPoint pos = window->rect().center();
        QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &drop);
        EXPECT_TRUE(drop.isAccepted());
        dialog.EndDialog(IDOK);
    });
    ASSERT_EQ(dialog.drops.size(), 1u);
    EXPECT_EQ(dialog.drops[0], expected);
}

TEST_F(QtBackendTest, SystemMenuEntriesAreOfferedByTheWindowsContextMenuAndShortcut) {
    TestDialog dialog;
    std::vector<QString> offered;
    RunModal(dialog, [&] {
        // Entries are appended while the dialog runs, so the menu must be built from the current
        // entries each time it opens.
        dialog.AppendSystemMenuSeparator();
        dialog.AppendSystemMenu(16, "Textorra3 D&D のバージョン情報(&A)...");
        QWidget* window = WindowOf(dialog);
        // Records what the menu offers, then Down and Return choose its first action.
        auto choose = [&](QWidget* menuWidget) {
            auto* menu = qobject_cast<QMenu*>(menuWidget);
            ASSERT_NE(menu, nullptr);
            offered.clear();
            for (QAction* action : menu->actions()) {
                offered.push_back(action->isSeparator() ? "-" : action->text());
            }
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        };
        for (int round = 0; round < 2; ++round) {
            // Started before the menu opens, because the popup runs a nested loop; this timer
            // fires inside it and answers the menu from there.
            QTimer::singleShot(50, [&] {
                WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 5s);
                choose(QApplication::activePopupWidget());
            });
            // Round 0 opens the menu by a mouse context-menu event, round 1 by Alt+Space on the
            // window; both rounds must deliver the same command.
            if (round == 0) {
                QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                        window->mapToGlobal(QPoint(5, 5)));
                QApplication::sendEvent(window, &event);
            } else {
                window->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(window));
                QTest::keyClick(window->windowHandle(), Qt::Key_Space, Qt::AltModifier);
            }
        }
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(dialog.sysCommands, (std::vector<int>{16, 16}));
    // offered is cleared each round, so it holds the last round's menu: the separator is not
    // offered, and the entry's ampersand is doubled so it shows literally while (&A) stays a
    // mnemonic.
    EXPECT_EQ(offered,
              (std::vector<QString>{QString::fromUtf8("Textorra3 D&&D のバージョン情報(&A)...")}));
}

TEST_F(QtBackendTest, MessageBoxFromAWorkerHasTheCaptionAndTheExclamationIcon) {
    TestDialog dialog;
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int answer = 0;
    RunModal(dialog, [&] {
        // Registered before the worker starts, since the box appears in a nested loop that the
        // code below cannot reach.
        WhenMessageBoxAppears([&](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            QTest::keyClick(box, Qt::Key_Return);
        });
        std::atomic<bool> done{false};
        // The worker's MessageBox call is carried to the user-interface thread, which keeps
        // handling events inside WaitUntil until the worker sets done.
        std::thread worker([&] {
            answer = dialog.MessageBox("保存先フォルダは存在しません", "Textorra3 D&D");
            done = true;
        });
        EXPECT_TRUE(WaitUntil([&] { return done.load(); }));
        // Joined only after done is seen, so answer has been written before it is read.
        worker.join();
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(caption, QString::fromUtf8("Textorra3 D&D"));
    EXPECT_EQ(text, QString::fromUtf8("保存先フォルダは存在しません"));
    // The exclamation icon appears in Qt as QMessageBox::Warning.
    EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST_F(QtBackendTest, DesktopServicesFailQuietlyOffscreenAndFindTheDocumentsFolder) {
    TempDir home;
    std::filesystem::create_directories(home / "Documents");
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home.path()));
    // Unset so that a config directory of the environment cannot steer the lookup away from the
    // temporary HOME.
    qunsetenv("XDG_CONFIG_HOME");
    const auto documents = fw::DocumentsFolder();
    // HOME is restored right after the single call that needs it, before any assertion can leave
    // the test early.
    qputenv("HOME", oldHome);
    ASSERT_TRUE(documents.has_value());
    EXPECT_EQ(std::filesystem::path(*documents), home / "Documents");

    // The offscreen platform has no desktop to open a document with: false, no message.
    EXPECT_FALSE(fw::OpenDocument((home / "Documents").string()));
    // Failing quietly means no modal message box is left open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace guitest
