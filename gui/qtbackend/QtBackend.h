#pragma once

// The Qt Widgets backend of the dialog framework: every dialog template becomes a real
// window, the user's actions reach the dialogs through CDialog::User...(), and calls from
// other threads are queued for the user-interface thread (the thread of the QApplication).
//
// A QApplication must exist before the backend is constructed and outlive it.

#include "framework/Backend.h"

#include <chrono>
#include <memory>

class QWidget;

namespace fwqt {

class UiTaskQueue;
class KeyRouter;
class QtPeer;

class QtBackend final : public fw::Backend {
public:
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    // Refuses further calls from other threads and wakes the threads waiting for one.
    // Runs on its own when the application is about to quit and when the backend goes.
    void shutdown();

    // --- fw::Backend ---------------------------------------------------------------------
    bool isUiThread() const override;
    bool invokeOnUiThread(const std::function<void()>& fn) override;
    void postToUiThread(std::function<void()> fn) override;
    bool processEventsUntil(const std::function<bool()>& done,
                            std::chrono::milliseconds timeout) override;
    std::unique_ptr<fw::WindowPeer> createPeer(fw::CDialog& dialog, fw::WindowPeer* parent,
                                               fw::PeerRole role) override;
    int messageBox(const fw::MessageBoxRequest& request) override;
    std::optional<std::string> chooseFolder(const fw::FolderRequest& request) override;
    bool openDocument(const std::string& pathOrUrl) override;
    std::optional<std::string> documentsFolder() override;
    std::vector<fw::Rect> screenAreas() override;

private:
    QWidget* ownerWindow(int ownerTemplateId) const;

    std::unique_ptr<UiTaskQueue> tasks_;
    std::unique_ptr<KeyRouter> keyRouter_;
};

} // namespace fwqt
