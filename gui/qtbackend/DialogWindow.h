#pragma once

// The QDialog of a top-level dialog or property sheet. It hands the close box, dropped files
// and the system menu to its peer; the keys that dialogs filter (Enter, Escape, F1) are taken
// by the KeyRouter before they reach any widget.

#include <QDialog>

namespace fwqt {

class QtPeer;

class DialogWindow final : public QDialog {
public:
    DialogWindow(QtPeer& peer, QWidget* parent);

    // The framework ends the dialog; the close box and Escape only ask it to.
    void reject() override;
    void accept() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool acceptsAsCopy(const QDropEvent& event) const;

    QtPeer& peer_;
};

} // namespace fwqt
