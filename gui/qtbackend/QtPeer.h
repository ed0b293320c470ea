#pragma once

// The Qt side of one open dialog or property page: the widgets of its controls, placed from
// dialog units, kept in step with the dialog's model, and wired so that the user's actions
// reach the dialog through CDialog::User...().

#include "framework/Dialog.h"
#include "qtbackend/DialogFont.h"
#include "qtbackend/DialogWindow.h"

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fwqt {

class QtPeer final : public fw::WindowPeer {
public:
    QtPeer(fw::CDialog& dialog, QtPeer* parent, fw::PeerRole role);
    ~QtPeer() override;
    QtPeer(const QtPeer&) = delete;
    QtPeer& operator=(const QtPeer&) = delete;

    // --- fw::WindowPeer ------------------------------------------------------------------
    void controlChanged(int id, fw::ControlChange what) override;
    void windowChanged(fw::WindowChange what) override;
    fw::Rect controlRect(int id) const override;
    fw::Rect clientRectOnScreen() const override;
    fw::WindowPlacement placement() const override;
    void setPlacement(const fw::WindowPlacement& placement) override;
    int runModal() override;
    void endModal(int code) override;

    fw::CDialog& dialog() const { return dialog_; }
    fw::PeerRole role() const { return role_; }
    // The dialog's window, or the page's widget inside its sheet.
    QWidget* widget() const;
    QWidget* controlWidget(int id) const;
    // Every control's widget, in the order of the dialog's controls.
    std::vector<QWidget*> controlWidgets() const;
    const BaseUnits& baseUnits() const { return base_; }

    // --- from the window's events --------------------------------------------------------
    void userClose();
    void userKey(fw::Key key, int focusId);
    bool acceptsDrops() const;
    bool userDrop(const std::vector<std::string>& paths);
    void showSystemMenu(const QPoint& globalPosition);
    void windowStateChanged();

private:
    struct ControlWidget {
        std::size_t index; // position in the model's controls
        QWidget* widget;
        bool labelHasBuddy;
    };

    const fw::DialogModel& model() const { return dialog_.Model(); }
    void createWindow();
    void createControls();
    void addPageShortcuts();
    void addGroupMnemonic(std::size_t entryIndex);
    ControlWidget* addControlWidget(std::size_t index);
    void connectInput(QWidget* widget, int id);
    void placeControl(const ControlWidget& entry);
    void applyFont(const ControlWidget& entry);
    void assignBuddies();
    void resync(int id);
    void showActivePage();
    void applyWindowFlags();
    ControlWidget* find(int id);
    const ControlWidget* find(int id) const;

    fw::CDialog& dialog_;
    QtPeer* parent_;
    fw::PeerRole role_;
    QFont font_;
    BaseUnits base_;
    QPointer<DialogWindow> window_; // top-level dialogs and sheets
    QPointer<QWidget> page_;        // property pages
    std::optional<int> endCode_;
    std::vector<ControlWidget> controls_;
    std::optional<QRect> pendingNormal_;
};

} // namespace fwqt
