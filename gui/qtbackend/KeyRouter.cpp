/*
 * Lets a dialog see Enter, Escape and F1 before any widget does, through one event filter on the
 * application object. The filter sees every key press in the process, maps it to a dialog key, and
 * hands it to the peer found through the peer property that QtPeer sets on its window or page. The
 * id of the innermost control on the way goes with it. Keys in windows without a peer pass
 * untouched.
 */
#include "qtbackend/KeyRouter.h"

#include "qtbackend/ControlWidgets.h"
#include "qtbackend/QtPeer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace fwqt {
namespace {

fw::Key DialogKey(const QKeyEvent& event) {
    // Any Ctrl, Alt or Meta makes the press an ordinary key, so shortcuts pass; Shift does not.
    if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
        return fw::Key::Other;
    }
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return fw::Key::Enter;
    case Qt::Key_Escape:
        return fw::Key::Escape;
    case Qt::Key_F1:
        return fw::Key::F1;
    default:
        return fw::Key::Other;
    }
}

QtPeer* PeerOf(const QWidget* widget) {
    const QVariant value = widget->property(kPeerProperty);
    // The peer pointer is stored as void* in a dynamic property, so an unset property gives null.
    return value.isValid() ? static_cast<QtPeer*>(value.value<void*>()) : nullptr;
}

} // namespace

KeyRouter::KeyRouter() {
    QCoreApplication::instance()->installEventFilter(this);
}

KeyRouter::~KeyRouter() {
    // The application may already be gone when the router is destroyed, so there may be no object
    // to remove the filter from.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeEventFilter(this);
    }
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    const fw::Key key = DialogKey(*static_cast<QKeyEvent*>(event));
    auto* target = static_cast<QWidget*>(watched);
    if (key == fw::Key::Other || PeerOf(target->window()) == nullptr) {
        return false;
    }
    // The control with the focus and the dialog or page that owns it, inside this window.
    int focusId = 0;
    QtPeer* peer = nullptr;
    // The walk climbs parents but stops at the window, and it ends at the first widget carrying a
    // peer. Keys in a property page therefore go to the page's dialog before the sheet's. The
    // innermost control id seen on the way is the focus id.
    for (QWidget* w = target; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QVariant id = w->property(kControlIdProperty);
        if (focusId == 0 && id.isValid()) {
            focusId = id.toInt();
        }
        if ((peer = PeerOf(w)) != nullptr) {
            break;
        }
    }
    if (peer == nullptr) {
        return false;
    }
    peer->userKey(key, focusId);
    // Returning true consumes the key, so the focused widget never sees it.
    return true;
}

} // namespace fwqt
