/*
 * Shows one CDialog's model as Qt widgets: a DialogWindow for a dialog or property sheet, or a
 * hidden child widget placed inside the sheet's window for a property page. The constructor
 * measures the font, builds the window and then one widget per model control. Each entry of
 * controls_ ties a widget to the index of its control in the model. Widget signals call the
 * dialog's User... methods, and resync then shows the model again. Model changes come back through
 * controlChanged and windowChanged. Window placement, the modal run and the system menu are also
 * kept here.
 */
#include "qtbackend/QtPeer.h"

#include "framework/PropertySheet.h"
#include "qtbackend/AppIcon.h"
#include "qtbackend/ControlWidgets.h"
#include "qtbackend/DialogWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QShortcut>
#include <QTabBar>

namespace fwqt {

using fw::ControlChange;
using fw::ControlKind;
using fw::WindowChange;

namespace {

bool IsLabelLike(ControlKind kind) {
    return kind == ControlKind::Label || kind == ControlKind::StaticText;
}

// Used to find the control a label's or group box's mnemonic should focus.
bool TakesFocus(ControlKind kind) {
    return !IsLabelLike(kind) && kind != ControlKind::GroupBox && kind != ControlKind::Icon;
}

// QRect(10, 20, 30, 40) becomes {10, 20, 40, 60}; ToQRect turns it back into the same QRect.
fw::Rect ToRect(const QRect& r) {
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

QRect ToQRect(const fw::Rect& r) {
    return QRect(r.left, r.top, r.width(), r.height());
}

// A menu entry shows every '&' of its text literally except the one of a trailing "(&X)"
// mnemonic, so "Textorra3 D&D のバージョン情報(&A)..." keeps the product's name whole.
QString MenuText(const std::string& text) {
    // rfind finds the last "(&", so only the '&' after it becomes the mnemonic: "D&D (&A)" becomes
    // "D&&D (&A)". Since '&' is ASCII, splitting at it never cuts a UTF-8 sequence.
    const std::size_t mnemonic = text.rfind("(&");
    QString shown;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t next = text.find('&', i);
        const std::size_t end = next == std::string::npos ? text.size() : next;
        shown += QString::fromUtf8(text.data() + i, static_cast<qsizetype>(end - i));
        if (next == std::string::npos) {
            break;
        }
        // Doubling makes Qt show one literal '&'.
        shown += next == mnemonic + 1 ? QStringLiteral("&") : QStringLiteral("&&");
        i = next + 1;
    }
    return shown;
}

} // namespace

QtPeer::QtPeer(fw::CDialog& dialog, QtPeer* parent, fw::PeerRole role)
    : dialog_(dialog), parent_(parent), role_(role) {
    // The order matters: the window size needs the base units, and the controls need the window or
    // page as their parent.
    const fw::DialogModel& m = model();
    font_ = DialogFont(m.fontName, m.fontPoints);
    base_ = MeasureBaseUnits(font_);
    createWindow();
    createControls();
}

QtPeer::~QtPeer() {
    // Deleting the window or page also deletes the control widgets parented to it.
    delete window_.data();
    delete page_.data();
}

QWidget* QtPeer::widget() const {
    // A window exists for dialogs and sheets, a page widget for property pages; either may be null
    // once deleted.
    return window_ ? static_cast<QWidget*>(window_.data()) : page_.data();
}

// --- building ----------------------------------------------------------------------------

void QtPeer::createWindow() {
    const fw::DialogModel& m = model();
    const QSize size(DialogUnitsToPixelsX(m.width, base_), DialogUnitsToPixelsY(m.height, base_));
    QWidget* host = nullptr;
    // A page lies in the sheet's window at the sheet's page area, converted with the sheet's base
    // units, while its size comes from the page's own units. It stays hidden until showActivePage
    // shows it.
    if (role_ == fw::PeerRole::PropertyPage) {
        QWidget* sheetWindow = parent_ != nullptr ? parent_->widget() : nullptr;
        page_ = new QWidget(sheetWindow);
        QPoint origin;
        const auto* page = static_cast<const fw::CPropertyPage*>(&dialog_);
        if (parent_ != nullptr && page->GetSheet() != nullptr) {
            origin =
                DialogUnitsToPixels(page->GetSheet()->PageArea(), parent_->baseUnits()).topLeft();
        }
        page_->setGeometry(QRect(origin, size));
        page_->hide();
        host = page_;
    } else {
        // The owner is the parent's top-level window, so a dialog opened from a property page is
        // owned by the sheet's window.
        QWidget* owner = parent_ != nullptr ? parent_->widget()->window() : nullptr;
        window_ = new DialogWindow(*this, owner);
        window_->setWindowTitle(QString::fromStdString(m.caption));
        window_->setFixedSize(size);
        window_->setAcceptDrops(m.acceptFiles);
        window_->setWindowIcon(AppIcon());
        // QtBackend::ownerWindow looks for this name when placing message boxes over this dialog.
        window_->setObjectName(QStringLiteral("dialog-%1").arg(m.templateId));
        applyWindowFlags();
        // Where the window manager offers no system menu of ours, Alt+Space and the context
        // menu of the window show its entries.
        auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Space), window_);
        QObject::connect(shortcut, &QShortcut::activated, window_,
                         [this] { showSystemMenu(window_->mapToGlobal(QPoint(0, 0))); });
        if (role_ == fw::PeerRole::PropertySheet) {
            addPageShortcuts();
        }
        host = window_;
    }
    host->setFont(font_);
    // KeyRouter finds the peer through this property; pages carry it as well, so keys inside a
    // page reach the page's dialog.
    host->setProperty(kPeerProperty, QVariant::fromValue(static_cast<void*>(this)));
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the pages of a property sheet, as clicking a tab does.
void QtPeer::addPageShortcuts() {
    // Shift+Tab arrives as Key_Backtab, so the backward shortcut is built from Backtab.
    for (int step : {1, -1}) {
        const QKeySequence keys = step > 0 ? QKeySequence(Qt::CTRL | Qt::Key_Tab)
                                           : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab);
        auto* shortcut = new QShortcut(keys, window_);
        QObject::connect(shortcut, &QShortcut::activated, window_, [this, step] {
            const int count = dialog_.GetCount(fw::IDC_SHEET_TAB);
            if (count > 0) {
                // No selection counts as page 0, and adding count before the modulo wraps
                // backwards: 3 pages, page 0 and step -1 give (0-1+3)%3 = 2.
                const int current = std::max(0, dialog_.GetCurSel(fw::IDC_SHEET_TAB));
                dialog_.UserSelect(fw::IDC_SHEET_TAB, (current + step + count) % count);
                resync(fw::IDC_SHEET_TAB);
            }
        });
    }
}

void QtPeer::createControls() {
    const std::size_t count = model().controls.size();
    controls_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        addControlWidget(i);
    }
    // Buddies are set after every widget exists, because a label's target comes later in the
    // template.
    assignBuddies();
    QWidget* previous = nullptr;
    // The tab order follows the template order and skips widgets that never take the focus.
    for (const ControlWidget& entry : controls_) {
        if (entry.widget->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, entry.widget);
        }
        previous = entry.widget;
    }
}

QtPeer::ControlWidget* QtPeer::addControlWidget(std::size_t index) {
    const fw::ControlState& control = model().controls[index];
    QWidget* w = CreateControlWidget(control, widget());
    // push_back may move the vector, so pointers returned earlier by addControlWidget or find stop
    // being valid.
    controls_.push_back(ControlWidget{index, w, false});
    const ControlWidget& entry = controls_.back();
    applyFont(entry);
    placeControl(entry);
    ApplyControlState(w, control, false);
    connectInput(w, control.id);
    if (control.kind == ControlKind::GroupBox) {
        // A group box goes to the bottom of its siblings so it does not cover the controls it
        // frames.
        w->lower();
    }
    return &controls_.back();
}

void QtPeer::applyFont(const ControlWidget& entry) {
    const fw::ControlState& control = model().controls[entry.index];
    // Controls in the dialog's own font share font_; another family gets a font of the dialog's
    // point size.
    if (control.font.empty() || control.font == model().fontName) {
        entry.widget->setFont(font_);
    } else {
        entry.widget->setFont(DialogFont(control.font, model().fontPoints));
    }
}

void QtPeer::placeControl(const ControlWidget& entry) {
    const fw::ControlState& control = model().controls[entry.index];
    // A pixel position from the model takes precedence over the template's dialog units.
    QRect rect = control.pixelPosition ? ToQRect(*control.pixelPosition)
                                       : DialogUnitsToPixels(control.position, base_);
    if (auto* combo = qobject_cast<QComboBox*>(entry.widget)) {
        // The template's height includes the dropped-down list.
        const int closedHeight = combo->sizeHint().height();
        const int lineHeight = std::max(1, QFontMetrics(combo->font()).height());
        // The rest of the template's height sets how many items the list shows, at least 4: height
        // 200, closed height 24 and line height 16 give (200-24)/16 = 11.
        combo->setMaxVisibleItems(std::max(4, (rect.height() - closedHeight) / lineHeight));
        rect.setHeight(closedHeight);
    }
    entry.widget->setGeometry(rect);
}

void QtPeer::assignBuddies() {
    const auto& controls = model().controls;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        ControlWidget& entry = controls_[i];
        const fw::ControlState& control = controls[entry.index];
        if (control.kind == ControlKind::GroupBox) {
            addGroupMnemonic(i);
            continue;
        }
        auto* label = qobject_cast<QLabel*>(entry.widget);
        // Only label controls that are QLabels, without NoPrefix and with an '&' in their text,
        // get a buddy.
        if (label == nullptr || !IsLabelLike(control.kind) ||
            (control.style & fw::style::NoPrefix) != 0 ||
            control.text.find('&') == std::string::npos) {
            continue;
        }
        // The mnemonic of a label moves the focus to the next control that takes it.
        for (std::size_t j = i + 1; j < controls_.size(); ++j) {
            if (TakesFocus(controls[controls_[j].index].kind)) {
                label->setBuddy(controls_[j].widget);
                entry.labelHasBuddy = true;
                // The text is applied again now that the label has a buddy.
                ApplyControlChange(label, control, ControlChange::Text, true);
                break;
            }
        }
    }
}

// The mnemonic of a group box's caption moves the focus to the first control after it that
// takes the focus, as a label's does ("エンコード(&E)" reaches the first encoding).
void QtPeer::addGroupMnemonic(std::size_t entryIndex) {
    const auto& controls = model().controls;
    const fw::ControlState& control = controls[controls_[entryIndex].index];
    // A NoPrefix caption has no mnemonic, so it gets no buddy.
    if ((control.style & fw::style::NoPrefix) != 0) {
        return;
    }
    for (std::size_t j = entryIndex + 1; j < controls_.size(); ++j) {
        if (TakesFocus(controls[controls_[j].index].kind)) {
            SetGroupBoxBuddy(controls_[entryIndex].widget, controls_[j].widget);
            return;
        }
    }
}

void QtPeer::connectInput(QWidget* w, int id) {
    // IDC_STATIC controls cannot be told apart by id, so they get no input connections.
    if (id == fw::IDC_STATIC) {
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // Each connection uses the widget as its context, so it ends when the widget is deleted.
        QObject::connect(button, &QAbstractButton::clicked, button, [this, id] {
            dialog_.UserClick(id);
            resync(id);
        });
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // textEdited fires only for the user's typing, not for text set by code.
        QObject::connect(edit, &QLineEdit::textEdited, edit, [this, id](const QString& text) {
            dialog_.UserEdit(id, text.toStdString());
            resync(id);
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QObject::connect(combo, &QComboBox::activated, combo, [this, id](int index) {
            dialog_.UserSelect(id, index);
            resync(id);
        });
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        // A row of -1 means no current row and is not passed on; the widget is still resynced with
        // the model.
        QObject::connect(list, &QListWidget::currentRowChanged, list, [this, id](int row) {
            if (row >= 0) {
                dialog_.UserSelect(id, row);
            }
            resync(id);
        });
    } else if (auto* tabs = dynamic_cast<TabFrame*>(w)) {
        QObject::connect(tabs->bar(), &QTabBar::currentChanged, tabs, [this, id](int index) {
            if (index >= 0) {
                dialog_.UserSelect(id, index);
            }
            resync(id);
        });
    }
}

// Shows the model again after a user action: the dialog may have refused or changed it.
void QtPeer::resync(int id) {
    // A user action may have ended the dialog or given it another peer; this peer then no longer
    // shows it.
    if (dialog_.Peer() != this) {
        return;
    }
    if (const ControlWidget* entry = find(id)) {
        const fw::ControlState& control = model().controls[entry->index];
        // Text, check state and selection are all applied again, since the dialog may have changed
        // any of them.
        for (ControlChange what :
             {ControlChange::Text, ControlChange::Check, ControlChange::Selection}) {
            ApplyControlChange(entry->widget, control, what, entry->labelHasBuddy);
        }
    }
}

QtPeer::ControlWidget* QtPeer::find(int id) {
    // IDC_STATIC is shared by many controls, so it never finds one; with duplicate ids the first
    // entry wins.
    if (id == fw::IDC_STATIC) {
        return nullptr;
    }
    const auto& controls = model().controls;
    for (ControlWidget& entry : controls_) {
        if (controls[entry.index].id == id) {
            return &entry;
        }
    }
    return nullptr;
}

const QtPeer::ControlWidget* QtPeer::find(int id) const {
    return const_cast<QtPeer*>(this)->find(id);
}

QWidget* QtPeer::controlWidget(int id) const {
    const ControlWidget* entry = find(id);
    return entry != nullptr ? entry->widget : nullptr;
}

std::vector<QWidget*> QtPeer::controlWidgets() const {
    // The result is indexed by position in the model; slots without a widget stay null.
    std::vector<QWidget*> widgets(controls_.size());
    for (const ControlWidget& entry : controls_) {
        if (entry.index < widgets.size()) {
            widgets[entry.index] = entry.widget;
        }
    }
    return widgets;
}

// --- model changes -----------------------------------------------------------------------

void QtPeer::controlChanged(int id, ControlChange what) {
    if (what == ControlChange::Created) {
        const auto& controls = model().controls;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            // find(id) is checked on every pass, so only the first model control with that id gets
            // a widget. Tab order and buddies are set only in createControls.
            if (controls[i].id == id && find(id) == nullptr) {
                addControlWidget(i);
            }
        }
        return;
    }
    ControlWidget* entry = find(id);
    if (entry == nullptr) {
        return;
    }
    // A font change is applied here, because the font may have to be made anew through DialogFont.
    if (what == ControlChange::Font) {
        applyFont(*entry);
        return;
    }
    ApplyControlChange(entry->widget, model().controls[entry->index], what, entry->labelHasBuddy);
}

void QtPeer::windowChanged(WindowChange what) {
    switch (what) {
    case WindowChange::Caption:
        if (window_) {
            window_->setWindowTitle(QString::fromStdString(model().caption));
        }
        break;
    case WindowChange::AcceptFiles:
        if (window_) {
            window_->setAcceptDrops(model().acceptFiles);
        }
        break;
    case WindowChange::Style:
        applyWindowFlags();
        break;
    case WindowChange::Focus:
        // The focus follows the model's focus id; an unknown id leaves the focus where it is.
        if (const ControlWidget* entry = find(model().focusId)) {
            entry->widget->setFocus(Qt::OtherFocusReason);
        }
        break;
    case WindowChange::ActivePage:
        showActivePage();
        break;
    case WindowChange::Icon:
        if (window_) {
            window_->setWindowIcon(AppIcon());
        }
        break;
    case WindowChange::SystemMenu:
        break; // the menu is built when it is shown
    }
}

void QtPeer::showActivePage() {
    if (role_ != fw::PeerRole::PropertySheet) {
        return;
    }
    const auto& sheet = static_cast<const fw::CPropertySheet&>(dialog_);
    const int active = sheet.GetActiveIndex();
    // Only the active page is shown and raised; pages without a QtPeer or a widget are left alone.
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        auto* pagePeer = dynamic_cast<QtPeer*>(sheet.GetPage(i)->Peer());
        if (pagePeer != nullptr && pagePeer->widget() != nullptr) {
            pagePeer->widget()->setVisible(i == active);
            if (i == active) {
                pagePeer->widget()->raise();
            }
        }
    }
}

void QtPeer::applyWindowFlags() {
    if (!window_) {
        return;
    }
    const std::uint32_t style = model().windowStyle;
    const bool minimizeBox = (style & fw::wstyle::MinimizeBox) != 0;
    // A top-level window with a minimize box is a plain window; the others are dialogs.
    Qt::WindowFlags flags = parent_ == nullptr && minimizeBox ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if ((style & fw::wstyle::SysMenu) != 0) {
        flags |= Qt::WindowSystemMenuHint;
    }
    if (minimizeBox) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    // setWindowFlags hides a visible window, so it is skipped when nothing changes and followed by
    // show() when the window was visible.
    if (window_->windowFlags() == flags) {
        return;
    }
    const bool visible = window_->isVisible();
    window_->setWindowFlags(flags);
    if (visible) {
        window_->show();
    }
}

// --- geometry ----------------------------------------------------------------------------

fw::Rect QtPeer::controlRect(int id) const {
    const ControlWidget* entry = find(id);
    // An unknown id gives an empty rectangle; the geometry is relative to the parent widget.
    return entry != nullptr ? ToRect(entry->widget->geometry()) : fw::Rect{};
}

fw::Rect QtPeer::clientRectOnScreen() const {
    const QWidget* w = widget();
    if (w == nullptr) {
        return {};
    }
    return ToRect(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
}

fw::WindowPlacement QtPeer::placement() const {
    fw::WindowPlacement result;
    // A page has no window state, so its on-screen client area is its normal rectangle.
    if (!window_) {
        result.normal = clientRectOnScreen();
        return result;
    }
    if (window_->isMinimized()) {
        result.show = fw::ShowState::Minimized;
    } else if (window_->isMaximized()) {
        result.show = fw::ShowState::Maximized;
    }
    QRect normal = window_->geometry();
    if (result.show != fw::ShowState::Normal) {
        // A placement stored while minimized or maximized is not applied yet, so it is reported in
        // place of Qt's normal geometry, which is itself replaced by the current geometry when
        // invalid.
        normal = pendingNormal_ ? *pendingNormal_ : window_->normalGeometry();
        if (!normal.isValid()) {
            normal = window_->geometry();
        }
    }
    result.normal = ToRect(normal);
    return result;
}

void QtPeer::setPlacement(const fw::WindowPlacement& placement) {
    if (!window_) {
        return;
    }
    // The dialog keeps the size its font gives it; the stored rectangle places it.
    const QRect normal(QPoint(placement.normal.left, placement.normal.top), window_->size());
    if (window_->isMinimized() || window_->isMaximized()) {
        // While minimized or maximized the rectangle waits in pendingNormal_ until
        // windowStateChanged sees the window restored.
        pendingNormal_ = normal;
    } else {
        window_->setGeometry(normal);
    }
    // Other state bits, such as active, are kept; only minimized and maximized are replaced.
    Qt::WindowStates state = window_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (placement.show == fw::ShowState::Minimized) {
        state |= Qt::WindowMinimized;
    } else if (placement.show == fw::ShowState::Maximized) {
        state |= Qt::WindowMaximized;
    }
    if (state != window_->windowState()) {
        window_->setWindowState(state);
    }
}

void QtPeer::windowStateChanged() {
    // Called from DialogWindow::changeEvent, after the window state has changed.
    if (pendingNormal_ && window_ && !window_->isMinimized() && !window_->isMaximized()) {
        window_->setGeometry(*pendingNormal_);
        pendingNormal_.reset();
    }
}

// --- modal run ---------------------------------------------------------------------------

int QtPeer::runModal() {
    if (!window_) {
        // A property page has no window of its own, so it cannot run modally.
        return fw::IDCANCEL;
    }
    endCode_.reset();
    const int code = window_->exec();
    // endModal records the code before done(), so the framework's code is returned even when
    // exec() ends another way.
    return endCode_.value_or(code);
}

void QtPeer::endModal(int code) {
    endCode_ = code;
    if (window_) {
        window_->done(code);
    }
}

// --- user input --------------------------------------------------------------------------

void QtPeer::userClose() {
    dialog_.UserClose();
}

void QtPeer::userKey(fw::Key key, int focusId) {
    dialog_.UserKeyDown(key, focusId);
}

bool QtPeer::acceptsDrops() const {
    // Only the topmost modal dialog takes drops, so a dialog covered by another modal one refuses
    // them.
    return model().acceptFiles && fw::TopModalDialog() == &dialog_;
}

bool QtPeer::userDrop(const std::vector<std::string>& paths) {
    return dialog_.UserDropFiles(paths);
}

void QtPeer::showSystemMenu(const QPoint& globalPosition) {
    if (!window_ || (model().windowStyle & fw::wstyle::SysMenu) == 0) {
        return;
    }
    QMenu menu(window_);
    menu.setObjectName("system-menu");
    for (const fw::MenuItem& item : model().systemMenu) {
        // An entry with id 0 and no text is a separator; one at the top of the menu is dropped.
        if (item.id == 0 && item.text.empty()) {
            if (!menu.isEmpty()) {
                menu.addSeparator();
            }
            continue;
        }
        QAction* action = menu.addAction(MenuText(item.text));
        // The command id rides in the action's data and goes to UserSysCommand when that entry is
        // chosen.
        action->setData(item.id);
    }
    // A menu with no entries is not shown.
    if (menu.actions().isEmpty()) {
        return;
    }
    if (QAction* chosen = menu.exec(globalPosition); chosen != nullptr) {
        dialog_.UserSysCommand(chosen->data().toInt());
    }
}

} // namespace fwqt
