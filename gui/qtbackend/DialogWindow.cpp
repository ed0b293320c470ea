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

std::vector<std::string> LocalFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths.push_back(url.toLocalFile().toStdString());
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

void DialogWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (peer_.acceptsDrops() && !LocalFiles(event->mimeData()).empty()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void DialogWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (peer_.acceptsDrops()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void DialogWindow::dropEvent(QDropEvent* event) {
    const std::vector<std::string> paths = LocalFiles(event->mimeData());
    if (!paths.empty() && peer_.userDrop(paths)) {
        event->acceptProposedAction();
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
