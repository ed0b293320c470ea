/*
 * Opens a local HTML help page in a modeless window that deletes itself when closed.
 */
#include "qtbackend/HelpViewer.h"

#include "qtbackend/AppIcon.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace fwqt {

bool ShowHelpPage(const QUrl& page, QWidget* owner) {
    const QFileInfo file(page.toLocalFile());
    const QString suffix = file.suffix().toLower();
    // Anything other than a readable local file ending in .html or .htm (in any letter case) is
    // refused, and no window is made.
    if (!page.isLocalFile() || !file.isFile() || !file.isReadable() ||
        (suffix != "html" && suffix != "htm")) {
        return false;
    }
    auto* viewer = new QDialog(owner, Qt::Window);
    viewer->setObjectName("help-viewer");
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setWindowIcon(AppIcon());
    auto* browser = new QTextBrowser(viewer);
    browser->setObjectName("help-text");
    browser->setOpenLinks(true);
    // The source is set before the title is read, so the page's own title is known.
    browser->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, viewer);
    // The Close button's rejected signal closes the window, and WA_DeleteOnClose then deletes it
    // together with its children.
    QObject::connect(buttons, &QDialogButtonBox::rejected, viewer, &QDialog::close);
    auto* layout = new QVBoxLayout(viewer);
    layout->addWidget(browser);
    layout->addWidget(buttons);
    const QString title = browser->documentTitle();
    viewer->setWindowTitle(title.isEmpty() ? file.fileName() : title);
    viewer->resize(640, 560);
    viewer->show();
    return true;
}

} // namespace fwqt
