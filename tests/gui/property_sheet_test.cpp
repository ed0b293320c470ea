// A property sheet over the program's page templates: the tabs show one page at a time,
// pages are created when first shown, Ctrl+Tab turns them, and a click enables Apply.

#include "GuiTestSupport.h"
#include "framework/PropertySheet.h"
#include "resources/Resources.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace guitest {
namespace {

// Maps every control of the template except IDC_STATIC to SetModified. Any command from a page
// control therefore marks the page as modified, and the sheet then enables Apply.
class Page final : public fw::CPropertyPage {
public:
    explicit Page(int templateId) : CPropertyPage(res::GetDialogTemplate(templateId)) {
        for (const fw::ControlTemplate& control : res::GetDialogTemplate(templateId).controls) {
            if (control.id != fw::IDC_STATIC) {
                MapCommand(control.id, [this] { SetModified(); });
            }
        }
    }
};

// Gives nullptr until the page has been created, so the checks can tell a page that was never
// shown from one that is merely hidden.
QWidget* PageWidget(const fw::CPropertyPage& page) {
    return page.IsCreated() ? WindowOf(page) : nullptr;
}

TEST_F(QtBackendTest, SheetShowsOnePageAtATimeAndCreatesPagesWhenShown) {
    Page read(res::IDD_READ_PDF);
    Page word(res::IDD_WRITE_WORD);
    Page text(res::IDD_WRITE_TEXT);
    fw::CPropertySheet sheet("変換条件");
    sheet.AddPage(read);
    sheet.AddPage(word);
    sheet.AddPage(text);
    std::vector<int> activeSeen;
    const int code = RunModal(sheet, [&] {
        QWidget* window = WindowOf(sheet);
        auto* tabs = window->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), 3);
        EXPECT_EQ(tabs->tabText(1), QString::fromUtf8("Wordの書き出し"));
        // The first page is created and visible from the start, while a page whose tab was never
        // chosen stays uncreated.
        ASSERT_NE(PageWidget(read), nullptr);
        EXPECT_TRUE(PageWidget(read)->isVisible());
        EXPECT_FALSE(word.IsCreated());

        // Moving to the third tab creates that page and hides the first one. The Word page is
        // skipped over and stays uncreated.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
        activeSeen.push_back(sheet.GetActiveIndex());
        EXPECT_FALSE(PageWidget(read)->isVisible());
        EXPECT_TRUE(PageWidget(text)->isVisible());
        EXPECT_FALSE(word.IsCreated());

        // The window must be active for the Ctrl+Tab sent to its window handle to arrive.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        // Ctrl+Tab from the last page (index 2) wraps around to index 0.
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
        activeSeen.push_back(sheet.GetActiveIndex());
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_TRUE(PageWidget(read)->isVisible());

        auto* apply = window->findChild<QPushButton*>(QString("control-%1").arg(fw::ID_APPLY_NOW));
        EXPECT_FALSE(apply->isEnabled());
        QTest::mouseClick(ControlOf(read, res::IDC_NO_LINE_ART), Qt::LeftButton);
        EXPECT_TRUE(apply->isEnabled());
        // A single click on the check box leaves it checked, which reads back as 1.
        EXPECT_EQ(read.IsDlgButtonChecked(res::IDC_NO_LINE_ART), 1);
        QTest::mouseClick(window->findChild<QPushButton*>(QString("control-%1").arg(fw::IDOK)),
                          Qt::LeftButton);
    });
    EXPECT_EQ(code, fw::IDOK);
    EXPECT_EQ(activeSeen, (std::vector<int>{2, 0}));
}

} // namespace
} // namespace guitest
