/*
 * Maps each fw::ControlState of a dialog to a Qt widget and keeps that widget showing the model.
 * CreateControlWidget picks a widget class by the control's kind, sets its focus policy and tags
 * it with the control id. ApplyControlChange then copies one aspect of the state into the widget
 * with the widget's signals blocked, so model updates do not return as user input;
 * ApplyControlState copies every aspect after creation. DisplayText decides how '&' mnemonic
 * markers are shown, from the kind, the NoPrefix style and whether a label has a buddy. Local
 * subclasses change hit testing, group-box drawing and list updating.
 */
#include "qtbackend/ControlWidgets.h"

#include "qtbackend/AppIcon.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>

namespace fwqt {

using fw::ControlChange;
using fw::ControlKind;
namespace st = fw::style;

// The frame is lowered beneath the tab bar, so the tabs draw over the frame's top line.
TabFrame::TabFrame(QWidget* parent)
    : QWidget(parent), bar_(new QTabBar(this)), frame_(new QFrame(this)) {
    frame_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    bar_->setExpanding(false);
    bar_->setDrawBase(false);
    frame_->lower();
}

// The bar spans the top at its preferred height. The frame starts one pixel higher, so the tabs
// overlap its top line. For example, with barHeight 24 and a widget 200 high, the frame starts at
// y 23 and is 177 high.
void TabFrame::resizeEvent(QResizeEvent*) {
    const int barHeight = bar_->sizeHint().height();
    bar_->setGeometry(0, 0, width(), barHeight);
    frame_->setGeometry(0, barHeight - 1, width(), height() - barHeight + 1);
}

// For example, "A&B" becomes "A&&B", which a Qt button or group box shows as "A&B".
QString EscapeMnemonics(const QString& text) {
    QString escaped = text;
    escaped.replace('&', "&&");
    return escaped;
}

// For example, "&File && Edit" becomes "File & Edit". A lone '&' at the end is kept, because no
// character follows it.
QString StripMnemonics(const QString& text) {
    QString stripped;
    stripped.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i; // "&x" shows x, "&&" shows one '&'
        }
        stripped += text[i];
    }
    return stripped;
}

namespace {

bool NoPrefix(const fw::ControlState& control) {
    return (control.style & st::NoPrefix) != 0;
}

// Check boxes and radio buttons take a click anywhere in their rectangle, as the template's
// controls do, not only on the box and the text.
class CheckBox final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // The whole widget rectangle counts as the clickable button, not only the indicator and the
    // label.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class RadioButton final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    // As with CheckBox, a click anywhere in the rectangle toggles the button.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A group box drawn as dialogs draw it: the caption sits on the frame's top line, so that the
// template's controls, placed just below the caption, stay inside the frame.
class GroupBox final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

    // buddy_ is a QPointer, so it reads null once the buddy is destroyed, and event() then falls
    // back to QGroupBox's own handling.
    void setBuddy(QWidget* buddy) { buddy_ = buddy; }

protected:
    // The caption's mnemonic: its controls are siblings placed inside the frame, not children,
    // so the focus goes to the buddy given by the dialog.
    bool event(QEvent* event) override {
        // Returning true marks the shortcut as handled, so QGroupBox does not also act on it.
        if (event->type() == QEvent::Shortcut && buddy_) {
            buddy_->setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        return QGroupBox::event(event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        // An etched line: dark, with a light line inside it.
        const QRect frame = rect().adjusted(0, metrics.height() / 2, -1, -1);
        painter.setPen(palette().color(QPalette::Mid));
        // The dark rectangle is trimmed on the right and bottom, and the light one is shifted down
        // and right. The two lines therefore sit side by side, which gives the etched look.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::Light));
        painter.drawRect(frame.adjusted(1, 1, 0, 0));
        if (title().isEmpty()) {
            return;
        }
        const int padding = 3;
        // The width is measured on the stripped title, because the markers are not drawn, and
        // padding is added on both sides. The caption starts 8 pixels from the left edge.
        const QRect caption(8, 0, metrics.horizontalAdvance(StripMnemonics(title())) + 2 * padding,
                            metrics.height());
        // Painting the window colour erases the frame line beneath the caption before the text is
        // drawn.
        painter.fillRect(caption, palette().window());
        // TextShowMnemonic underlines the mnemonic letter instead of drawing the '&'.
        style()->drawItemText(&painter, caption.adjusted(padding, 0, 0, 0),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                              isEnabled(), title(), QPalette::WindowText);
    }

private:
    QPointer<QWidget> buddy_;
};

// A list box that remembers the lines it shows: an update keeps the lines up to the first
// difference and replaces the rest, so appending a line or replacing the last one touches one
// line, not the whole list.
class ListBox final : public QListWidget {
public:
    using QListWidget::QListWidget;

    // Assumes the widget's items match shown_, which holds while only showLines changes them. For
    // example, shown {a,b,c} and new lines {a,b,d,e} differ at index 2: item c is deleted, d and e
    // are appended, and shown_ becomes {a,b,d,e}.
    void showLines(const std::vector<std::string>& lines) {
        const auto [differs, unused] =
            std::mismatch(shown_.begin(), shown_.end(), lines.begin(), lines.end());
        const int same = static_cast<int>(differs - shown_.begin());
        while (count() > same) {
            // takeItem hands ownership back, so the item must be deleted here. Removing from the
            // end keeps the rows that stay in place.
            delete takeItem(count() - 1);
        }
        for (std::size_t i = static_cast<std::size_t>(same); i < lines.size(); ++i) {
            auto* item = new QListWidgetItem(QString::fromStdString(lines[i]), this);
            // A line cut at the list's edge can still be read whole.
            item->setToolTip(item->text());
        }
        // shown_ is cut to the kept prefix and then extended, mirroring what was done to the
        // widget's items.
        shown_.resize(static_cast<std::size_t>(same));
        shown_.insert(shown_.end(), lines.begin() + same, lines.end());
    }

private:
    std::vector<std::string> shown_;
};

bool IsLabelLike(ControlKind kind) {
    return kind == ControlKind::Label || kind == ControlKind::StaticText;
}

QWidget* CreateLabel(const fw::ControlState& control, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap((control.style & st::WordWrap) != 0);
    const bool centred = (control.style & st::Center) != 0;
    label->setAlignment(centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    if ((control.style & st::Sunken) != 0) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    return label;
}

QWidget* CreateEdit(const fw::ControlState& control, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly((control.style & st::ReadOnly) != 0);
    if ((control.style & st::Password) != 0) {
        edit->setEchoMode(QLineEdit::Password);
    }
    return edit;
}

QWidget* CreateList(const fw::ControlState& control, QWidget* parent) {
    auto* list = new ListBox(parent);
    // Without the VScroll style the list never shows a vertical scroll bar.
    list->setVerticalScrollBarPolicy((control.style & st::VScroll) != 0 ? Qt::ScrollBarAsNeeded
                                                                        : Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideNone);
    const bool selectable = (control.style & st::NoSelection) == 0;
    list->setSelectionMode(selectable ? QAbstractItemView::SingleSelection
                                      : QAbstractItemView::NoSelection);
    // A list the user reads line by line (the about box) wraps its long lines; the progress
    // list keeps one line per entry, cut at its edge, with the whole line as a tooltip.
    list->setWordWrap(selectable);
    // Uniform sizes let the view skip measuring each item, which suits the one-line list. A
    // wrapping list needs the height of each item.
    list->setUniformItemSizes(!selectable);
    return list;
}

// A kind not listed falls through to a plain QWidget.
QWidget* CreateWidgetOfKind(const fw::ControlState& control, QWidget* parent) {
    switch (control.kind) {
    case ControlKind::Label:
    case ControlKind::StaticText:
        return CreateLabel(control, parent);
    case ControlKind::GroupBox:
        return new GroupBox(parent);
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* button = new QPushButton(parent);
        // autoDefault is off, so taking the focus does not make a button the default. Only
        // DefPushButton answers Enter.
        button->setAutoDefault(false);
        button->setDefault(control.kind == ControlKind::DefPushButton);
        return button;
    }
    case ControlKind::CheckBox:
        return new CheckBox(parent);
    case ControlKind::RadioButton: {
        auto* radio = new RadioButton(parent);
        radio->setAutoExclusive(false); // the dialog's model keeps the group exclusive
        return radio;
    }
    case ControlKind::Edit:
        return CreateEdit(control, parent);
    case ControlKind::ListBox:
        return CreateList(control, parent);
    case ControlKind::DropDownList: {
        auto* combo = new QComboBox(parent);
        // A read-only drop-down, so the user can only pick one of the given items.
        combo->setEditable(false);
        return combo;
    }
    case ControlKind::Icon: {
        auto* icon = new QLabel(parent);
        icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return icon;
    }
    case ControlKind::Tab:
        return new TabFrame(parent);
    }
    return new QWidget(parent);
}

Qt::FocusPolicy FocusPolicyOf(const fw::ControlState& control) {
    switch (control.kind) {
    case ControlKind::Label:
    case ControlKind::StaticText:
    case ControlKind::GroupBox:
    case ControlKind::Icon:
        return Qt::NoFocus;
    default:
        // Controls without a tab stop take the focus by a click, not by the Tab key.
        return (control.style & st::TabStop) != 0 ? Qt::StrongFocus : Qt::ClickFocus;
    }
}

void ApplyText(QWidget* widget, const fw::ControlState& control, bool labelHasBuddy) {
    const QString text = DisplayText(control, labelHasBuddy);
    // The kind is checked as well as the cast, because an Icon is also a QLabel, and text would
    // replace its pixmap.
    if (auto* label = qobject_cast<QLabel*>(widget); label && IsLabelLike(control.kind)) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Compared first because QLineEdit::setText clears the selection and the undo history and
        // moves the cursor. Setting identical text would lose that state.
        if (edit->text() != text) {
            edit->setText(text);
        }
    }
}

void ApplyCheck(QWidget* widget, const fw::ControlState& control) {
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        // A check value of 0 means unchecked, 2 partially checked and any other value checked.
        // Tristate is enabled only while the value is 2.
        box->setTristate(control.check == 2);
        box->setCheckState(control.check == 0   ? Qt::Unchecked
                           : control.check == 2 ? Qt::PartiallyChecked
                                                : Qt::Checked);
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        radio->setChecked(control.check != 0);
    }
}

QStringList ItemTexts(const fw::ControlState& control) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(control.items.size()));
    for (const std::string& item : control.items) {
        items << QString::fromStdString(item);
    }
    return items;
}

void ApplyItems(QWidget* widget, const fw::ControlState& control) {
    // dynamic_cast is used because ListBox has no Q_OBJECT, which qobject_cast requires.
    if (auto* list = dynamic_cast<ListBox*>(widget)) {
        list->showLines(control.items);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->clear();
        combo->addItems(ItemTexts(control));
    } else if (auto* tabs = dynamic_cast<TabFrame*>(widget)) {
        // ApplyControlChange blocks only the TabFrame's own signals. The bar emits its own signals
        // while tabs are removed and added, so it is blocked here as well.
        const QSignalBlocker barBlocker(tabs->bar());
        while (tabs->bar()->count() > 0) {
            tabs->bar()->removeTab(0);
        }
        for (const QString& title : ItemTexts(control)) {
            tabs->bar()->addTab(title);
        }
    }
}

void ApplySelection(QWidget* widget, const fw::ControlState& control) {
    const int selection = control.currentSelection;
    // Also matches ListBox, which derives from QListWidget.
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        // A negative selection clears both the current row and the selection.
        if (selection < 0) {
            list->setCurrentRow(-1);
            list->clearSelection();
            return;
        }
        list->setCurrentRow(selection);
        // item() returns null when the selection is past the last row, and scrolling is then
        // skipped.
        if (QListWidgetItem* item = list->item(selection)) {
            list->scrollToItem(item);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setCurrentIndex(selection);
    } else if (auto* tabs = dynamic_cast<TabFrame*>(widget)) {
        const QSignalBlocker barBlocker(tabs->bar());
        // A negative selection leaves the current tab unchanged.
        if (selection >= 0) {
            tabs->bar()->setCurrentIndex(selection);
        }
    }
}

void ApplyLimit(QWidget* widget, const fw::ControlState& control) {
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // Byte limits are kept by the model, which cuts the text at a character boundary.
        const bool characters = control.limitUnit == fw::TextLimit::Characters;
        // For example, a limit of 10 in characters gives a maximum length of 10. A limit of 0, or
        // any byte limit, gives 32767, QLineEdit's default maximum.
        edit->setMaxLength(control.limit > 0 && characters ? control.limit : 32767);
    }
}

} // namespace

QString DisplayText(const fw::ControlState& control, bool labelHasBuddy) {
    const QString text = QString::fromStdString(control.text);
    // A line edit shows '&' literally, so its text is returned unchanged.
    if (control.kind == ControlKind::Edit) {
        return text;
    }
    if (IsLabelLike(control.kind)) {
        // A label shows its mnemonic only when it has a control to move the focus to.
        return NoPrefix(control) || labelHasBuddy ? text : StripMnemonics(text);
    }
    // Buttons and group boxes interpret '&'. NoPrefix doubles the markers so that they show
    // literally.
    return NoPrefix(control) ? EscapeMnemonics(text) : text;
}

void SetGroupBoxBuddy(QWidget* groupBox, QWidget* buddy) {
    // Does nothing for a widget that is not this file's GroupBox.
    if (auto* group = dynamic_cast<GroupBox*>(groupBox)) {
        group->setBuddy(buddy);
    }
}

QWidget* CreateControlWidget(const fw::ControlState& control, QWidget* parent) {
    QWidget* widget = CreateWidgetOfKind(control, parent);
    widget->setFocusPolicy(FocusPolicyOf(control));
    // The id property and the object name both let other code find a widget by its control id.
    widget->setProperty(kControlIdProperty, control.id);
    widget->setObjectName(QStringLiteral("control-%1").arg(control.id));
    if (control.kind == ControlKind::Icon) {
        // Every Icon control shows the application icon at 32 by 32 pixels.
        static_cast<QLabel*>(widget)->setPixmap(AppIcon().pixmap(32, 32));
    }
    return widget;
}

void ApplyControlChange(QWidget* widget, const fw::ControlState& control, ControlChange what,
                        bool labelHasBuddy) {
    // The blocker lasts for the whole switch, so no change made below emits the widget's signals.
    const QSignalBlocker blocker(widget);
    switch (what) {
    case ControlChange::Text:
        ApplyText(widget, control, labelHasBuddy);
        break;
    case ControlChange::Check:
        ApplyCheck(widget, control);
        break;
    case ControlChange::Enabled:
        widget->setEnabled(control.enabled);
        break;
    case ControlChange::Visible:
        widget->setHidden(!control.visible);
        break;
    case ControlChange::Items:
        ApplyItems(widget, control);
        ApplySelection(widget, control);
        break;
    case ControlChange::Selection:
        ApplySelection(widget, control);
        break;
    case ControlChange::Limit:
        ApplyLimit(widget, control);
        break;
    case ControlChange::Font:
    case ControlChange::Created:
        break; // the peer handles fonts and creation
    }
}

void ApplyControlState(QWidget* widget, const fw::ControlState& control, bool labelHasBuddy) {
    // Selection has no entry of its own here, because Items applies it after filling the items.
    // Visibility is set directly after the loop, with the same effect as ControlChange::Visible.
    for (ControlChange what : {ControlChange::Text, ControlChange::Check, ControlChange::Items,
                               ControlChange::Limit, ControlChange::Enabled}) {
        ApplyControlChange(widget, control, what, labelHasBuddy);
    }
    widget->setHidden(!control.visible);
}

} // namespace fwqt
