/*
 * Connects the dialog framework to Qt Widgets. It owns the queue that carries work from other
 * threads to the user-interface thread and the key router that filters dialog keys. It makes
 * QtPeer windows for dialogs and offers message boxes, the folder chooser, documents, folders and
 * screen areas. Owner windows are found through the "dialog-<id>" object names that QtPeer gives
 * its windows.
 */
#include "qtbackend/QtBackend.h"

#include "framework/Dialog.h"
#include "qtbackend/FolderChooser.h"
#include "qtbackend/HelpViewer.h"
#include "qtbackend/KeyRouter.h"
#include "qtbackend/QtPeer.h"
#include "qtbackend/UiTaskQueue.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <thread>

namespace fwqt {

// The key router installs its filter on the application instance, so the application must already
// exist. The router is the connection's context, so the shutdown slot is dropped once the router
// is destroyed.
QtBackend::QtBackend() : tasks_(std::make_unique<UiTaskQueue>()), keyRouter_(new KeyRouter) {
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, keyRouter_.get(),
                     [this] { shutdown(); });
}

QtBackend::~QtBackend() {
    shutdown();
    // The global backend is cleared only if it still points at this object.
    if (fw::GetBackend() == this) {
        fw::SetBackend(nullptr);
    }
}

void QtBackend::shutdown() {
    tasks_->shutdown();
}

// --- the user-interface thread -----------------------------------------------------------

bool QtBackend::isUiThread() const {
    // The user-interface thread is the thread that owns the application object.
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

bool QtBackend::invokeOnUiThread(const std::function<void()>& fn) {
    // A queued call made from the user-interface thread itself would wait for ever.
    if (isUiThread()) {
        fn();
        return true;
    }
    // Other threads block inside the queue until the user-interface thread runs fn; the result is
    // the queue's.
    return tasks_->invokeAndWait(fn);
}

void QtBackend::postToUiThread(std::function<void()> fn) {
    tasks_->post(std::move(fn));
}

bool QtBackend::processEventsUntil(const std::function<bool()>& done,
                                   std::chrono::milliseconds timeout) {
    // With a timeout of 0 a call from another thread returns at once, while the user-interface
    // thread still runs one 2 ms poll before it gives up.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    if (!isUiThread()) {
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            // Off the user-interface thread there is no event loop to run, so the condition is
            // polled every 2 ms.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Queued calls run first, since they may be what sets the condition.
    tasks_->runPending();
    if (done()) {
        return true;
    }
    // Conditions set by other threads are not announced, so a short timer polls them while
    // the loop handles user events and queued calls.
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(2);
    bool result = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) {
            result = true;
            loop.quit();
        } else if (std::chrono::steady_clock::now() >= deadline) {
            loop.quit();
        }
    });
    poll.start();
    loop.exec();
    // The last check catches a condition that became true when the deadline stopped the loop.
    return result || done();
}

// --- windows -----------------------------------------------------------------------------

std::unique_ptr<fw::WindowPeer> QtBackend::createPeer(fw::CDialog& dialog, fw::WindowPeer* parent,
                                                      fw::PeerRole role) {
    // A parent that is null or not a QtPeer gives the new peer no parent.
    return std::make_unique<QtPeer>(dialog, dynamic_cast<QtPeer*>(parent), role);
}

// A visible window named after the owner's template comes first, then the active modal window,
// then the active window, which may be null.
QWidget* QtBackend::ownerWindow(int ownerTemplateId) const {
    if (ownerTemplateId != 0) {
        const QString name = QStringLiteral("dialog-%1").arg(ownerTemplateId);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == name && window->isVisible()) {
                return window;
            }
        }
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return QApplication::activeWindow();
}

int QtBackend::messageBox(const fw::MessageBoxRequest& request) {
    // Only the exclamation style gets an icon. The box offers only OK, so IDOK is returned
    // whatever the user does, and the text is plain, so markup shows as written.
    const QMessageBox::Icon icon = (request.type & fw::MB_ICONEXCLAMATION) == fw::MB_ICONEXCLAMATION
                                       ? QMessageBox::Warning
                                       : QMessageBox::NoIcon;
    QMessageBox box(icon, QString::fromStdString(request.caption),
                    QString::fromStdString(request.text), QMessageBox::Ok,
                    ownerWindow(request.ownerTemplateId));
    box.setObjectName("message-box");
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return fw::IDOK;
}

// --- desktop services --------------------------------------------------------------------

std::optional<std::string> QtBackend::chooseFolder(const fw::FolderRequest& request) {
    return ChooseFolderWithDialog(request, ownerWindow(0));
}

bool QtBackend::openDocument(const std::string& pathOrUrl) {
    const QString text = QString::fromStdString(pathOrUrl);
    // Text containing "://" is taken as a URL, anything else as a local path.
    const QUrl url = text.contains("://") ? QUrl(text) : QUrl::fromLocalFile(text);
    // Without a browser on the desktop, a help page still opens in a viewer of our own.
    return QDesktopServices::openUrl(url) || ShowHelpPage(url, ownerWindow(0));
}

std::optional<std::string> QtBackend::documentsFolder() {
    // An empty or missing documents location falls back to fw::XdgDocumentsFolder().
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
        return QDir::toNativeSeparators(documents).toStdString();
    }
    return fw::XdgDocumentsFolder();
}

std::vector<fw::Rect> QtBackend::screenAreas() {
    std::vector<fw::Rect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        // fw::Rect keeps right and bottom exclusive: an area at 0,0 of 1920×1040 gives {0, 0,
        // 1920, 1040}.
        areas.push_back(fw::Rect{area.left(), area.top(), area.left() + area.width(),
                                 area.top() + area.height()});
    }
    return areas;
}

} // namespace fwqt
