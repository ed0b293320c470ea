#pragma once

// What a backend supplies to the dialog framework: a window peer per open dialog, the
// user-interface thread and its event loop, message boxes and a few desktop services.

#include "framework/Types.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace fw {

class CDialog;

enum class ControlChange { Text, Check, Enabled, Visible, Items, Selection, Limit, Font, Created };
enum class WindowChange { Caption, AcceptFiles, SystemMenu, Style, Focus, ActivePage, Icon };

// The backend's side of one open dialog (or property page). The framework calls it on the
// user-interface thread after it changed the dialog's model, and asks it for geometry.
// A peer must never change the model itself: user actions come back through the
// CDialog::User...() calls, which update the model and then notify the peer.
class WindowPeer {
public:
    virtual ~WindowPeer() = default;

    virtual void controlChanged(int id, ControlChange what) = 0;
    virtual void windowChanged(WindowChange what) = 0;

    // Geometry in pixels: a control's rectangle in the dialog's client area, and the client
    // area's rectangle on the screen.
    virtual Rect controlRect(int id) const = 0;
    virtual Rect clientRectOnScreen() const = 0;

    virtual WindowPlacement placement() const = 0;
    virtual void setPlacement(const WindowPlacement& placement) = 0;

    // Shows the dialog and runs its modal loop until endModal(); returns the end code.
    // Called only for top-level dialogs, never for property pages.
    virtual int runModal() = 0;
    virtual void endModal(int code) = 0;
};

enum class PeerRole { Dialog, PropertySheet, PropertyPage };

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    unsigned type = MB_OK | MB_ICONEXCLAMATION;
    int ownerTemplateId = 0; // 0: no owner
};

struct FolderRequest {
    std::string title;
    std::string startFolder;
    // OK is enabled only for a folder this accepts (when set).
    std::function<bool(const std::string&)> acceptable;
};

class Backend {
public:
    virtual ~Backend() = default;

    // --- the user-interface thread -------------------------------------------------------
    virtual bool isUiThread() const = 0;
    // Runs fn on the user-interface thread and returns when it has run: inline when called
    // on that thread, otherwise queued and waited for. Returns false, without running fn,
    // when the backend is shutting down; callers preset their results for that case.
    virtual bool invokeOnUiThread(const std::function<void()>& fn) = 0;
    // Queues fn for the user-interface thread and returns at once; dropped at shutdown.
    virtual void postToUiThread(std::function<void()> fn) = 0;
    // On the user-interface thread: handles queued calls and user events until done()
    // holds or the timeout passes; returns done(). Use it instead of blocking the
    // user-interface thread on something another thread does.
    virtual bool processEventsUntil(const std::function<bool()>& done,
                                    std::chrono::milliseconds timeout) = 0;

    // --- windows -------------------------------------------------------------------------
    // Creates the peer of a dialog whose model has just been built. parent is the peer of
    // the owning dialog (the property sheet for a page), or null.
    virtual std::unique_ptr<WindowPeer> createPeer(CDialog& dialog, WindowPeer* parent,
                                                   PeerRole role) = 0;
    // Modal message box; returns the end code (IDOK).
    virtual int messageBox(const MessageBoxRequest& request) = 0;

    // --- desktop services ----------------------------------------------------------------
    // A folder chosen by the user, or nothing when the chooser was cancelled.
    virtual std::optional<std::string> chooseFolder(const FolderRequest& request) = 0;
    // Opens a document or URL with the desktop's "open" action; false when that failed.
    virtual bool openDocument(const std::string& pathOrUrl) = 0;
    // The user's documents folder, or nothing when the desktop cannot tell.
    virtual std::optional<std::string> documentsFolder() = 0;
    // The available area (without panels and docks) of every screen, in screen pixels;
    // empty when the backend has no screens to tell of.
    virtual std::vector<Rect> screenAreas() { return {}; }
};

// The backend of this process. The program installs one before its first dialog runs and
// removes it after the last one has closed.
Backend* GetBackend();
void SetBackend(Backend* backend);

// Installs a backend for a scope and restores the previous one at its end.
class BackendScope {
public:
    explicit BackendScope(Backend& backend) : previous_(GetBackend()) { SetBackend(&backend); }
    ~BackendScope() { SetBackend(previous_); }
    BackendScope(const BackendScope&) = delete;
    BackendScope& operator=(const BackendScope&) = delete;

private:
    Backend* previous_;
};

// Convenience calls on the installed backend, usable from any thread. Without a backend
// they do nothing and report failure (IDCANCEL, nothing chosen, false).
int MessageBox(const std::string& text, const std::string& caption,
               unsigned type = MB_OK | MB_ICONEXCLAMATION, const CDialog* owner = nullptr);
std::optional<std::string> ChooseFolder(const FolderRequest& request);
bool OpenDocument(const std::string& pathOrUrl);
std::optional<std::string> DocumentsFolder();
std::vector<Rect> ScreenAreas();
// Handles user-interface events until done() holds (see Backend::processEventsUntil).
bool ProcessEventsUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds timeout = std::chrono::hours(24));
// Runs fn on the user-interface thread and waits; runs it inline without a backend.
bool InvokeOnUiThread(const std::function<void()>& fn);
void PostToUiThread(std::function<void()> fn);

// The XDG documents folder ($XDG_DOCUMENTS_DIR, then user-dirs.dirs, then ~/Documents when
// it exists, else the home folder), for backends that have no desktop service of their own.
std::optional<std::string> XdgDocumentsFolder();

} // namespace fw
