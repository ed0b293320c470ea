/*
 * Creates one QApplication for the gtest process and reaches framework dialogs through their Qt
 * peers, giving null when a dialog has no Qt peer. The dialog drivers rely on timers: a timer
 * started before a blocking modal call fires inside that call's nested event loop. RunModal posts
 * a single zero-delay shot per dialog. The modal watchers poll every 5 ms until the topmost modal
 * widget passes a predicate, then run their script once.
 */
#include "GuiTestSupport.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace guitest {
namespace {

// The QApplication of the test process, on the offscreen platform unless one is chosen.
class QtEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        // Fills in offscreen only when nothing is set, and must come before the QApplication,
        // which picks its platform plugin when it is constructed.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // Static because QApplication keeps referring to argc and argv for its whole life; locals
        // would dangle once SetUp returns.
        static char name[] = "gui_test";
        static char* argv[] = {name, nullptr};
        static int argc = 1;
        app_ = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] const ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

bool Until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return fw::ProcessEventsUntil(done, timeout);
}

} // namespace

fwqt::QtPeer* PeerOf(const fw::CDialog& dialog) {
    return dynamic_cast<fwqt::QtPeer*>(dialog.Peer());
}

QWidget* WindowOf(const fw::CDialog& dialog) {
    fwqt::QtPeer* peer = PeerOf(dialog);
    return peer != nullptr ? peer->widget() : nullptr;
}

QWidget* ControlOf(const fw::CDialog& dialog, int id) {
    fwqt::QtPeer* peer = PeerOf(dialog);
    return peer != nullptr ? peer->controlWidget(id) : nullptr;
}

int RunModal(fw::CDialog& dialog, const std::function<void()>& script) {
    // The zero-delay shot is served only once DoModal's loop runs, so the script executes inside
    // it. The result of the wait is ignored: the script runs even if the window has not shown
    // within 10 s.
    QTimer::singleShot(0, [&dialog, script] {
        QWidget* window = WindowOf(dialog);
        if (window != nullptr) {
            Until([window] { return window->isVisible(); }, 10s);
            script();
        }
        if (!dialog.HasEnded()) {
            ADD_FAILURE() << "the dialog was still open after the script";
            dialog.EndDialog(fw::IDCANCEL);
        }
    });
    return dialog.DoModal();
}

namespace {

void WhenTopModal(std::function<bool(QWidget*)> matches, std::function<void(QWidget*)> script) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, matches, script] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || !matches(modal)) {
            return;
        }
        // Stopped before the script, which may open nested loops of its own, so the timer cannot
        // fire again and run the script twice; deleteLater defers freeing it until control leaves
        // this slot.
        timer->stop();
        timer->deleteLater();
        script(modal);
    });
    timer->start();
}

} // namespace

void WhenModalAppears(int templateId, const QWidget* except, std::function<void(QWidget*)> script) {
    const QString name = QStringLiteral("dialog-%1").arg(templateId);
    WhenTopModal(
        [=](QWidget* modal) {
            // For example, templateId 7 matches only "dialog-7", while 0 takes any name starting
            // with "dialog-"; except lets a caller skip its own window, which may still be the
            // topmost one.
            return modal != except && (templateId == 0 ? modal->objectName().startsWith("dialog-")
                                                       : modal->objectName() == name);
        },
        std::move(script));
}

void WhenModalNamed(const QString& objectName, std::function<void(QWidget*)> script) {
    WhenTopModal([objectName](QWidget* modal) { return modal->objectName() == objectName; },
                 std::move(script));
}

void WhenMessageBoxAppears(std::function<void(QWidget*)> script) {
    WhenTopModal([](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; },
                 std::move(script));
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    return Until(done, timeout);
}

void TypeText(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        // Key code 0 with the character as event text, so any character, including one with no
        // Qt::Key, reaches the widget as typed text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace guitest
