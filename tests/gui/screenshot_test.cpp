// Screenshots of every window of the program, written as PNG files under the build folder,
// with a check that the Japanese texts were drawn in real glyphs.

#include "DropverterFixture.h"
#include "about/VersionDialog.h"
#include "mainwindow/DropverterDlg.h"
#include "options/ConditionSheet.h"
#include "options/ReadPDFCondition.h"
#include "options/WriteTEXTCondition.h"
#include "options/WriteWORDCondition.h"
#include "prompts/PasswordDialog.h"
#include "prompts/SameNameFileDialog.h"
#include "resources/Resources.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTest>

#include <fstream>

namespace guitest {
namespace {

namespace fs = std::filesystem;
using namespace res;

fs::path ScreenshotFolder() {
    // SCREENSHOT_FOLDER is a macro supplied by the build; create_directories does nothing when the
    // folder already exists.
    const fs::path folder = fs::path(SCREENSHOT_FOLDER);
    fs::create_directories(folder);
    return folder;
}

// Saves the window and checks every Japanese text of its labels, buttons and frames.
void SaveAndCheck(QWidget* window, const std::string& name, bool hasJapaneseText = true) {
    SCOPED_TRACE(name);
    const fs::path file = ScreenshotFolder() / (name + ".png");
    ASSERT_TRUE(window->grab().save(QString::fromStdString(file.string()), "PNG"));
    // A PNG of more than 1000 bytes rules out an empty or nearly blank grab.
    EXPECT_GT(fs::file_size(file), 1000u);
    int checked = 0;
    // Only visible labels, buttons and group boxes are checked. Other widgets leave text empty, so
    // they never count as Japanese.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (!child->isVisible()) {
            continue;
        }
        QString text;
        if (auto* label = qobject_cast<QLabel*>(child)) {
            text = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
            text = button->text();
        } else if (auto* group = qobject_cast<QGroupBox*>(child)) {
            text = group->title();
        }
        // A character at U+3000 or above counts as Japanese: "変換条件" qualifies, while "OK" or
        // "R1.1" does not.
        const bool japanese =
            std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() >= 0x3000; });
        if (japanese) {
            EXPECT_TRUE(DrewRealGlyphs(child)) << text.toStdString();
            ++checked;
        }
    }
    // checked > 0 must equal hasJapaneseText. The about box passes false, so none of its checked
    // widgets may hold such text.
    EXPECT_EQ(checked > 0, hasJapaneseText) << name;
}

TEST_F(DropverterTest, ScreenshotsOfEveryWindowShowTheirJapaneseTexts) {
    CDropverterDlg window(app);
    RunModal(window, [&] {
        SaveAndCheck(WindowOf(window), "main-window");

        CReadPDFCondition readPage(app);
        CWriteWORDCondition wordPage(app);
        CWriteTEXTCondition textPage(app);
        CConditionSheet sheet(app, "変換条件");
        sheet.AddPage(readPage);
        sheet.AddPage(wordPage);
        sheet.AddPage(textPage);
        RunModal(sheet, [&] {
            const char* names[] = {"options-read-pdf", "options-word", "options-text"};
            auto* tabs = WindowOf(sheet)->findChild<QTabBar*>();
            // Each tab is clicked in turn, and the active index is confirmed before the shot, so
            // each file shows the page that its name says.
            for (int page = 0; page < 3; ++page) {
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
                EXPECT_EQ(sheet.GetActiveIndex(), page);
                SaveAndCheck(WindowOf(sheet), names[page]);
            }
            sheet.EndDialog(fw::IDCANCEL);
        });

        // Both password modes are shot, and each mode's dialog is built afresh with the same path.
        for (int mode : {CPasswordDialog::kOpenPasswordMode, CPasswordDialog::kEditPasswordMode}) {
            CPasswordDialog password(&window);
            password.m_path = (inputs / "見積書.pdf").string();
            password.m_mode = mode;
            RunModal(password, [&] {
                SaveAndCheck(WindowOf(password), mode == CPasswordDialog::kOpenPasswordMode
                                                     ? "password-open"
                                                     : "password-edit");
                password.EndDialog(fw::IDCANCEL);
            });
        }

        // The same-name dialog is given a file that exists on disk.
        std::ofstream(inputs / "報告書.doc") << "exists";
        CSameNameFileDialog sameName(app);
        sameName.m_path = (inputs / "報告書.doc").string();
        RunModal(sameName, [&] {
            SaveAndCheck(WindowOf(sameName), "same-name");
            sameName.EndDialog(fw::IDCANCEL);
        });

        CVersionDialog about(app, &window);
        RunModal(about, [&] {
            SaveAndCheck(WindowOf(about), "about", false);
            about.EndDialog(fw::IDOK);
        });
        // The main window is ended only after every nested dialog has closed.
        window.EndDialog(fw::IDOK);
    });
    // All eight screenshots must exist once the main window has closed.
    for (const char* name : {"main-window", "options-read-pdf", "options-word", "options-text",
                             "password-open", "password-edit", "same-name", "about"}) {
        EXPECT_TRUE(fs::exists(ScreenshotFolder() / (std::string(name) + ".png"))) << name;
    }
}

} // namespace
} // namespace guitest
