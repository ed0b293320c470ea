#pragma once

// Hands Enter, Escape and F1 pressed in a dialog to the dialog's key filter and default key
// handling (CDialog::UserKeyDown) before any widget sees them, with the id of the control
// that has the focus. Keys in other windows (message boxes, drop-down lists) pass.

#include <QObject>

namespace fwqt {

class KeyRouter final : public QObject {
public:
    KeyRouter();
    ~KeyRouter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace fwqt
