// The desktop conventions of the windows: the keyboard reaches every control, Qt's own texts
// are Japanese, drops are copies of local files, long lines can be read whole, and a help page
// opens even without a browser.

#include "DropverterFixture.h"
#include "about/VersionDialog.h"
#include "framework/PropertySheet.h"
#include "mainwindow/DropverterDlg.h"
#include "qtbackend/Translations.h"
#include "resources/Resources.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <fstream>

namespace guitest {
namespace {

namespace fs = std::filesystem;
using namespace res;

int FocusedControlId() {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->property("fwControlId").toInt() : 0;
}

// Presses key (with modifiers) on the focused widget count times, noting each control reached.
std::vector<int> WalkFocus(int count, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    std::vector<int> reached;
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        reached.push_back(FocusedControlId());
    }
    return reached;
}

TEST_F(DropverterTest, TabWalksTheMainWindowInTemplateOrder) {
    CDropverterDlg window(app);
    std::vector<int> forward;
    std::vector<int> backward;
    RunModal(window, [&] {
        QWidget* w = WindowOf(window);
        QTest::mouseClick(ControlOf(window, IDC_SPECIFIED_FOLDER), Qt::LeftButton);
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ControlOf(window, IDC_FORMAT_LIST)->setFocus();
        forward = WalkFocus(7, Qt::Key_Tab);
        ControlOf(window, IDC_FORMAT_LIST)->setFocus();
        backward = WalkFocus(1, Qt::Key_Backtab, Qt::ShiftModifier);
        window.EndDialog(fw::IDCANCEL);
    });
    // The radio group has one tab stop, its first button; the folder list and the buttons
    // follow in template order.
    const std::vector<int> expected = {IDC_SAME_FOLDER,   IDC_FOLDER_LIST, IDC_BROWSE,
                                       IDC_ASK_SAME_NAME, IDC_SETTINGS,    IDC_EXIT,
                                       fw::ID_HELP};
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(backward, std::vector<int>{fw::ID_HELP});
}

class Page final : public fw::CPropertyPage {
public:
    explicit Page(int templateId) : CPropertyPage(res::GetDialogTemplate(templateId)) {}
};

TEST_F(QtBackendTest, SheetTurnsBackWithCtrlShiftTabAndGroupMnemonicsMoveTheFocus) {
    Page read(IDD_READ_PDF);
    Page word(IDD_WRITE_WORD);
    Page text(IDD_WRITE_TEXT);
    fw::CPropertySheet sheet("変換条件");
    sheet.AddPage(read);
    sheet.AddPage(word);
    sheet.AddPage(text);
    std::vector<int> pages;
    int focusAfterMnemonic = 0;
    RunModal(sheet, [&] {
        QWidget* window = WindowOf(sheet);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // X delivers Ctrl+Shift+Tab as Backtab with Shift and Ctrl.
        QTest::keyClick(window->windowHandle(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        pages.push_back(sheet.GetActiveIndex());
        QTest::keyClick(window->windowHandle(), Qt::Key_Backtab,
                        Qt::ControlModifier | Qt::ShiftModifier);
        pages.push_back(sheet.GetActiveIndex());
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
        pages.push_back(sheet.GetActiveIndex());
        // The text page's "エンコード(&E)" group reaches its first encoding.
        QTest::keyClick(window->windowHandle(), Qt::Key_E, Qt::AltModifier);
        focusAfterMnemonic = FocusedControlId();
        sheet.EndDialog(fw::IDCANCEL);
    });
    EXPECT_EQ(pages, (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(focusAfterMnemonic, IDC_ENCODING_SJIS);
}

TEST_F(QtBackendTest, FolderChooserSpeaksJapanese) {
    qputenv("LANG", "C");
    EXPECT_EQ(fwqt::InstallQtTranslations(), QString("ja"));
    QStringList buttonTexts;
    WhenModalNamed("folder-chooser", [&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>()->buttons()) {
            buttonTexts << button->text();
        }
        dialog->reject();
    });
    fw::ChooseFolder(fw::FolderRequest{});
    EXPECT_TRUE(buttonTexts.contains(QString::fromUtf8("キャンセル")))
        << buttonTexts.join("|").toStdString();
}

// Sends a drag of the data over the window with the actions offered; returns the action
// taken, or IgnoreAction when the drag was refused.
Qt::DropAction Drag(QWidget* window, const QList<QUrl>& urls, Qt::DropActions offered) {
    QMimeData data;
    data.setUrls(urls);
    const QPoint pos = window->rect().center();
    QDragEnterEvent enter(pos, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    return enter.isAccepted() ? enter.dropAction() : Qt::IgnoreAction;
}

TEST_F(DropverterTest, DropsAreCopiesOfLocalFilesOnly) {
    const fs::path pdf = MakePdf("drop.pdf");
    const QUrl local = QUrl::fromLocalFile(QString::fromStdString(pdf.string()));
    CDropverterDlg window(app);
    Qt::DropAction copyOrMove = Qt::IgnoreAction;
    Qt::DropAction moveOnly = Qt::CopyAction;
    Qt::DropAction remote = Qt::CopyAction;
    RunModal(window, [&] {
        QWidget* w = WindowOf(window);
        copyOrMove = Drag(w, {local}, Qt::CopyAction | Qt::MoveAction);
        moveOnly = Drag(w, {local}, Qt::MoveAction);
        remote = Drag(w, {QUrl("https://example.org/a.pdf")}, Qt::CopyAction);
        window.EndDialog(fw::IDCANCEL);
    });
    EXPECT_EQ(copyOrMove, Qt::CopyAction);
    EXPECT_EQ(moveOnly, Qt::IgnoreAction);
    EXPECT_EQ(remote, Qt::IgnoreAction);
}

TEST_F(DropverterTest, LongLinesCanBeReadWhole) {
    CDropverterDlg window(app);
    QString aboutEntry;
    QString progressTip;
    QString progressText;
    RunModal(window, [&] {
        // The about entry names the product with its ampersand.
        QTimer::singleShot(20, [&] {
            WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }, 5s);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) {
                if (action->text().startsWith("Textorra3")) {
                    aboutEntry = action->text();
                }
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(10, 10),
                                WindowOf(window)->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(WindowOf(window), &event);
        // A progress line wider than the list shows whole as a tooltip.
        const std::string wide =
            std::string(res::LoadString(IDS_SOURCE_LINE)) + std::string(200, 'x') + ".pdf";
        window.AddString(IDC_PROGRESS_LIST, wide);
        auto* list = Control<QListWidget>(window, IDC_PROGRESS_LIST);
        QListWidgetItem* last = list->item(list->count() - 1);
        progressTip = last->toolTip();
        progressText = last->text();
        window.EndDialog(fw::IDCANCEL);
    });
    EXPECT_EQ(aboutEntry, QString::fromUtf8("Textorra3 D&&D のバージョン情報(&A)..."));
    EXPECT_EQ(progressTip, progressText);
    EXPECT_TRUE(progressTip.endsWith(".pdf"));
}

TEST_F(DropverterTest, EveryAcknowledgementLineFitsTheAboutBox) {
    CVersionDialog about(app);
    int lines = 0;
    std::vector<std::string> cut;
    RunModal(about, [&] {
        auto* list = Control<QListWidget>(about, IDC_ACKNOWLEDGEMENTS);
        lines = list->count();
        const int width = list->viewport()->width();
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            const QRect shown = list->visualItemRect(item);
            const int needed = list->fontMetrics().horizontalAdvance(item->text());
            // A line is whole when it fits the list or wraps onto more lines within it.
            const int rows = std::max(1, shown.height() / list->fontMetrics().lineSpacing());
            if (shown.width() > width || needed > rows * width) {
                cut.push_back(item->text().toStdString());
            }
        }
        about.EndDialog(fw::IDOK);
    });
    EXPECT_GT(lines, 40);
    EXPECT_TRUE(cut.empty()) << cut.size() << " lines are cut, e.g. " << cut.front();
}

TEST_F(QtBackendTest, HelpPageOpensInOurViewerWithoutABrowser) {
    TempDir folder;
    const fs::path page = folder / "etc.html";
    std::ofstream(page) << "<html><head><title>その他</title></head><body><p>変換エラーの一覧</p>"
                           "</body></html>";
    // The offscreen platform has no browser: the page opens in a viewer of our own.
    EXPECT_TRUE(fw::OpenDocument(page.string()));
    QWidget* viewer = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->objectName() == "help-viewer" && top->isVisible()) {
            viewer = top;
        }
    }
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QString::fromUtf8("その他"));
    EXPECT_TRUE(viewer->findChild<QTextBrowser*>()->toPlainText().contains(
        QString::fromUtf8("変換エラーの一覧")));
    viewer->close();
    // A folder or a missing page is still not opened.
    EXPECT_FALSE(fw::OpenDocument(folder.path()));
    EXPECT_FALSE(fw::OpenDocument((folder / "missing.html").string()));
}

} // namespace
} // namespace guitest
