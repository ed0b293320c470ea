#pragma once

// One Qt widget per control of a dialog template, and the code that shows a control's state
// in its widget. Widgets only display the model; user input is wired by the peer.

#include "framework/Backend.h"
#include "framework/ControlState.h"

#include <QFont>
#include <QString>
#include <QWidget>

class QFrame;
class QTabBar;

namespace fwqt {

// The tab control of a property sheet: a row of tabs over a framed page area.
class TabFrame final : public QWidget {
public:
    explicit TabFrame(QWidget* parent);
    QTabBar* bar() const { return bar_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabBar* bar_;
    QFrame* frame_;
};

// Property names on widgets: the control id on every control widget, and the owning peer on
// every dialog window and property page.
inline constexpr const char* kControlIdProperty = "fwControlId";
inline constexpr const char* kPeerProperty = "fwPeer";

QWidget* CreateControlWidget(const fw::ControlState& control, QWidget* parent);
// The control that the mnemonic of a group box's caption moves the focus to.
void SetGroupBoxBuddy(QWidget* groupBox, QWidget* buddy);

// Text with '&' shown literally (controls that interpret mnemonics, style NoPrefix).
QString EscapeMnemonics(const QString& text);
// Text with the mnemonic markers removed ("&&" stays one '&').
QString StripMnemonics(const QString& text);
// The text a control's widget shows for its state.
QString DisplayText(const fw::ControlState& control, bool labelHasBuddy);

// Shows one aspect of the control's state in its widget, with the widget's signals blocked.
void ApplyControlChange(QWidget* widget, const fw::ControlState& control, fw::ControlChange what,
                        bool labelHasBuddy);
// Shows every aspect of the state (after the widget was created).
void ApplyControlState(QWidget* widget, const fw::ControlState& control, bool labelHasBuddy);

} // namespace fwqt
