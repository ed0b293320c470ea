#pragma once

// A backend without a display. Control state lives only in the dialogs' models; a test or
// the command-line front end drives the dialogs with the CDialog::User...() calls and reads
// them back with the ordinary getters.
//
// The thread that constructs the backend is the user-interface thread. Other threads'
// calls are queued and run while that thread handles events: inside a modal run (before and
// after the script), in processEventsUntil(), or in processPendingEvents().
//
// Modal runs: when a dialog is about to appear (it did not end itself in OnInitDialog), the
// backend takes the next handler from the queue filled by answerNextDialog(), else the
// handler set by setDialogHandler(), and calls it with the dialog. The handler drives the
// dialog; it may open nested dialogs, which take the following handlers. If the dialog is
// still open when the handler returns (or there was none), the backend presses its close
// box, handles events until it has ended (at most the modal timeout) and, if it still has
// not, ends it with IDCANCEL and counts a forced end.

#include "framework/Backend.h"
#include "framework/DialogTemplate.h"
#include "framework/UiTaskQueue.h"

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace fw::headless {

// Pixel size of one dialog unit's base (average character width and height of the font).
inline constexpr int kBaseUnitX = 6;
inline constexpr int kBaseUnitY = 12;

class HeadlessBackend final : public Backend {
public:
    using DialogHandler = std::function<void(CDialog&)>;
    using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;
    using FolderHandler = std::function<std::optional<std::string>(const FolderRequest&)>;
    // Sees every change of a control made by the program or the user, on the UI thread,
    // after the model changed (a command-line front end prints list lines from here).
    using ChangeObserver = std::function<void(CDialog&, int controlId, ControlChange)>;

    HeadlessBackend();
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // --- scripting -----------------------------------------------------------------------
    void answerNextDialog(DialogHandler handler);
    void setDialogHandler(DialogHandler handler);
    // Message boxes are recorded and answered IDOK unless a handler says otherwise.
    void setMessageBoxHandler(MessageBoxHandler handler);
    // The folder chooser returns the next queued answer (nothing: cancelled), else asks the
    // handler, else is cancelled. An answer the request does not accept counts as cancelled,
    // since its OK button would have been disabled.
    void answerNextFolderChoice(std::optional<std::string> folder);
    void setFolderHandler(FolderHandler handler);
    void setOpenDocumentResult(bool result);
    void setDocumentsFolder(std::optional<std::string> folder); // default: XdgDocumentsFolder()
    void setScreenAreas(std::vector<Rect> areas);               // default: none known
    void setModalTimeout(std::chrono::milliseconds timeout);
    void setChangeObserver(ChangeObserver observer);

    // --- what happened -------------------------------------------------------------------
    std::vector<MessageBoxRequest> messageBoxes() const;
    std::vector<FolderRequest> folderRequests() const;
    std::vector<std::string> openedDocuments() const;
    std::vector<int> shownDialogs() const; // template ids, in the order they appeared
    int pendingDialogAnswers() const;
    int forcedEnds() const;

    // Handles the calls queued by other threads, then returns.
    void processPendingEvents();
    // Refuses further calls from other threads and wakes those waiting.
    void shutdown();

    // --- Backend -------------------------------------------------------------------------
    bool isUiThread() const override;
    bool invokeOnUiThread(const std::function<void()>& fn) override;
    void postToUiThread(std::function<void()> fn) override;
    bool processEventsUntil(const std::function<bool()>& done,
                            std::chrono::milliseconds timeout) override;
    std::unique_ptr<WindowPeer> createPeer(CDialog& dialog, WindowPeer* parent,
                                           PeerRole role) override;
    int messageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> chooseFolder(const FolderRequest& request) override;
    bool openDocument(const std::string& pathOrUrl) override;
    std::optional<std::string> documentsFolder() override;
    std::vector<Rect> screenAreas() override;

    // Used by the headless peer.
    int runModal(CDialog& dialog, const std::function<bool()>& ended);
    void controlChanged(CDialog& dialog, int controlId, ControlChange what);

private:
    bool runOneBatch();

    std::thread::id uiThread_;
    UiTaskQueue calls_;
    mutable std::mutex mutex_;

    std::deque<DialogHandler> dialogAnswers_;
    DialogHandler dialogHandler_;
    MessageBoxHandler messageBoxHandler_;
    std::deque<std::optional<std::string>> folderAnswers_;
    FolderHandler folderHandler_;
    bool openDocumentResult_ = true;
    bool documentsFolderSet_ = false;
    std::optional<std::string> documentsFolder_;
    std::vector<Rect> screenAreas_;
    std::chrono::milliseconds modalTimeout_{std::chrono::seconds(60)};
    ChangeObserver changeObserver_;

    std::vector<MessageBoxRequest> messageBoxes_;
    std::vector<FolderRequest> folderRequests_;
    std::vector<std::string> openedDocuments_;
    std::vector<int> shownDialogs_;
    int forcedEnds_ = 0;
};

} // namespace fw::headless
