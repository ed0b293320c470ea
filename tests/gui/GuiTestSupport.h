#pragma once

// Qt widget tests on the offscreen platform: one QApplication per test process, the Qt
// backend installed per test, and helpers that drive a modal dialog from inside its loop.

#include "framework/Dialog.h"
#include "qtbackend/QtBackend.h"
#include "qtbackend/QtPeer.h"

#include "TempDir.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace guitest {

using namespace std::chrono_literals;

class QtBackendTest : public ::testing::Test {
protected:
    fwqt::QtBackend backend;
    fw::BackendScope scope{backend};
};

fwqt::QtPeer* PeerOf(const fw::CDialog& dialog);
QWidget* WindowOf(const fw::CDialog& dialog);
QWidget* ControlOf(const fw::CDialog& dialog, int id);
template <typename T> T* Control(const fw::CDialog& dialog, int id) {
    return qobject_cast<T*>(ControlOf(dialog, id));
}

// Runs dialog modally; script runs inside its modal loop once the window shows. A dialog
// still open after the script is cancelled, so that a failing test cannot hang.
int RunModal(fw::CDialog& dialog, const std::function<void()>& script);

// Answers the next modal window from inside its own modal loop: once the topmost modal
// window is a dialog of templateId (0: any dialog) other than except, script runs with it.
// A modal window runs a nested event loop, so code waiting below that loop could not reach
// it; this polls with a timer, which fires in whatever loop is innermost.
void WhenModalAppears(int templateId, const QWidget* except, std::function<void(QWidget*)> script);
// The same for the next modal window of that object name ("folder-chooser", ...).
void WhenModalNamed(const QString& objectName, std::function<void(QWidget*)> script);
// The same for the next message box.
void WhenMessageBoxAppears(std::function<void(QWidget*)> script);
// Handles events until done() holds; false after the timeout.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 20s);

// Types text into a widget key by key, as a keyboard (or input method) would; any script.
void TypeText(QWidget* widget, const QString& text);

using TestSupport::TempDir;

} // namespace guitest
