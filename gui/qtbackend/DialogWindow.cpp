#include "qtbackend/DialogWindow.h"

#include "qtbackend/QtPeer.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

namespace fwqt {
namespace {

// The path of a local file URL as the bytes the file system knows. File names are bytes, not
// always UTF-8 (a Shift-JIS name from an old disk), so the percent-encoding is decoded to
// bytes rather than through a QString, which would replace such bytes.
std::string LocalPathBytes(const QUrl& url) {
    if (!url.host().isEmpty()) {
        return url.toLocalFile().toStdString();
    }
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::vector<std::string> LocalFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        std::string path = LocalPathBytes(url);
        if (!path.empty() && path.find('\0') == std::string::npos) {
            paths.push_back(std::move(path));
        }
    }
    return paths;
}

} // namespace

DialogWindow::DialogWindow(QtPeer& peer, QWidget* parent) : QDialog(parent), peer_(peer) {}

void DialogWindow::reject() {
    peer_.userClose();
}

void DialogWindow::closeEvent(QCloseEvent* event) {
    // The window closes only when the dialog ends, which hides it without a close event.
    event->ignore();
    peer_.userClose();
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape never reach QDialog's own default-button and reject handling.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Drops are taken as copies, never as moves (a file manager would delete the source of a
// move), and only when they carry local files.
bool DialogWindow::acceptsAsCopy(const QDropEvent& event) const {
    return peer_.acceptsDrops() && (event.possibleActions() & Qt::CopyAction) != 0 &&
           !LocalFiles(event.mimeData()).empty();
}

void DialogWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptsAsCopy(*event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DialogWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (acceptsAsCopy(*event)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DialogWindow::dropEvent(QDropEvent* event) {
    if (!acceptsAsCopy(*event)) {
        event->ignore();
        return;
    }
    if (peer_.userDrop(LocalFiles(event->mimeData()))) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* event) {
    peer_.showSystemMenu(event->globalPos());
    event->accept();
}

void DialogWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        peer_.windowStateChanged();
    }
}

} // namespace fwqt
