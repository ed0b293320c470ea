/*
 * A backend that shows no windows and is driven by scripted answers. Tests queue one-shot answers
 * or set standing handlers for dialogs, message boxes and folder choices, then read back logs of
 * what was asked. All scripting and log state sits under mutex_, but handlers are copied out and
 * called after the lock is released, so they may call back into the backend. The constructing
 * thread is the UI thread; other threads' calls go through the UiTaskQueue and run when that
 * thread pumps events, as it does inside runModal.
 */
#include "framework/headless/HeadlessBackend.h"

#include "framework/Dialog.h"
#include "framework/headless/HeadlessPeer.h"

namespace fw::headless {

HeadlessBackend::HeadlessBackend() : uiThread_(std::this_thread::get_id()) {}

HeadlessBackend::~HeadlessBackend() {
    // Shutting the queue first releases threads still waiting in invokeOnUiThread; the global
    // backend is unset only if it is still this one.
    shutdown();
    if (GetBackend() == this) {
        SetBackend(nullptr);
    }
}

// --- scripting ---------------------------------------------------------------------------

void HeadlessBackend::answerNextDialog(DialogHandler handler) {
    std::lock_guard lock(mutex_);
    // One-shot answers are used in order, one per runModal, ahead of the standing handler.
    dialogAnswers_.push_back(std::move(handler));
}

void HeadlessBackend::setDialogHandler(DialogHandler handler) {
    std::lock_guard lock(mutex_);
    dialogHandler_ = std::move(handler);
}

void HeadlessBackend::setMessageBoxHandler(MessageBoxHandler handler) {
    std::lock_guard lock(mutex_);
    messageBoxHandler_ = std::move(handler);
}

void HeadlessBackend::answerNextFolderChoice(std::optional<std::string> folder) {
    std::lock_guard lock(mutex_);
    folderAnswers_.push_back(std::move(folder));
}

void HeadlessBackend::setFolderHandler(FolderHandler handler) {
    std::lock_guard lock(mutex_);
    folderHandler_ = std::move(handler);
}

void HeadlessBackend::setOpenDocumentResult(bool result) {
    std::lock_guard lock(mutex_);
    openDocumentResult_ = result;
}

void HeadlessBackend::setDocumentsFolder(std::optional<std::string> folder) {
    std::lock_guard lock(mutex_);
    // documentsFolderSet_ tells a folder set to nullopt apart from no setting at all, which falls
    // back to the XDG lookup.
    documentsFolderSet_ = true;
    documentsFolder_ = std::move(folder);
}

void HeadlessBackend::setModalTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard lock(mutex_);
    modalTimeout_ = timeout;
}

void HeadlessBackend::setChangeObserver(ChangeObserver observer) {
    std::lock_guard lock(mutex_);
    changeObserver_ = std::move(observer);
}

void HeadlessBackend::controlChanged(CDialog& dialog, int controlId, ControlChange what) {
    ChangeObserver observer;
    {
        std::lock_guard lock(mutex_);
        // The observer is copied under the lock and called outside it, so it may replace the
        // observer or use other backend calls without deadlock.
        observer = changeObserver_;
    }
    if (observer) {
        observer(dialog, controlId, what);
    }
}

std::vector<MessageBoxRequest> HeadlessBackend::messageBoxes() const {
    std::lock_guard lock(mutex_);
    return messageBoxes_;
}

std::vector<FolderRequest> HeadlessBackend::folderRequests() const {
    std::lock_guard lock(mutex_);
    return folderRequests_;
}

std::vector<std::string> HeadlessBackend::openedDocuments() const {
    std::lock_guard lock(mutex_);
    return openedDocuments_;
}

std::vector<int> HeadlessBackend::shownDialogs() const {
    std::lock_guard lock(mutex_);
    return shownDialogs_;
}

int HeadlessBackend::pendingDialogAnswers() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(dialogAnswers_.size());
}

int HeadlessBackend::forcedEnds() const {
    std::lock_guard lock(mutex_);
    return forcedEnds_;
}

// --- the user-interface thread -----------------------------------------------------------

bool HeadlessBackend::isUiThread() const {
    return std::this_thread::get_id() == uiThread_;
}

bool HeadlessBackend::invokeOnUiThread(const std::function<void()>& fn) {
    // On the UI thread the call runs directly, since queuing and waiting would block the only
    // thread that runs the queue.
    if (isUiThread()) {
        fn();
        return true;
    }
    return calls_.invokeAndWait(fn);
}

void HeadlessBackend::postToUiThread(std::function<void()> fn) {
    calls_.post(std::move(fn));
}

bool HeadlessBackend::runOneBatch() {
    return calls_.runPending();
}

void HeadlessBackend::processPendingEvents() {
    // Only the UI thread may run queued calls. At most 1000 batches run, and the loop stops at the
    // first empty one.
    if (!isUiThread()) {
        return;
    }
    // Calls may queue further calls; a bound keeps a call that re-posts itself from spinning.
    for (int round = 0; round < 1000 && runOneBatch(); ++round) {
    }
}

bool HeadlessBackend::processEventsUntil(const std::function<bool()>& done,
                                         std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Conditions set by other threads are not announced, so they are polled as well.
    constexpr auto kPoll = std::chrono::milliseconds(2);
    while (true) {
        if (isUiThread()) {
            runOneBatch();
        }
        // done is checked after each batch, so a condition set by a queued call ends the wait
        // without another poll.
        if (done()) {
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            return false;
        }
        const auto slice = std::min<std::chrono::steady_clock::duration>(kPoll, deadline - now);
        // The UI thread waits on the queue and wakes early when a call arrives; other threads can
        // only sleep out the slice.
        if (isUiThread()) {
            calls_.waitForCalls(slice);
        } else {
            std::this_thread::sleep_for(slice);
        }
    }
}

void HeadlessBackend::shutdown() {
    calls_.shutdown();
}

// --- windows -----------------------------------------------------------------------------

std::unique_ptr<WindowPeer> HeadlessBackend::createPeer(CDialog& dialog, WindowPeer* parent,
                                                        PeerRole role) {
    return std::make_unique<HeadlessPeer>(*this, dialog, parent, role);
}

int HeadlessBackend::runModal(CDialog& dialog, const std::function<bool()>& ended) {
    DialogHandler handler;
    std::chrono::milliseconds timeout;
    {
        std::lock_guard lock(mutex_);
        // Logged before anything runs, so a dialog counts as shown even if it ends at once.
        shownDialogs_.push_back(dialog.TemplateId());
        if (!dialogAnswers_.empty()) {
            handler = std::move(dialogAnswers_.front());
            dialogAnswers_.pop_front();
        } else {
            handler = dialogHandler_;
        }
        timeout = modalTimeout_;
    }
    // Calls already queued run first and may end the dialog before the handler sees it.
    processPendingEvents();
    if (!ended() && handler) {
        handler(dialog);
    }
    // A handler that leaves the dialog open is followed by UserClose; the dialog may still stay
    // open after it.
    if (!ended()) {
        dialog.UserClose();
    }
    if (!ended()) {
        // Queued work gets up to modalTimeout_ to finish the dialog.
        processEventsUntil(ended, timeout);
    }
    // A dialog still open is counted in forcedEnds_ and ended with IDCANCEL, so runModal always
    // returns.
    if (!ended()) {
        {
            std::lock_guard lock(mutex_);
            ++forcedEnds_;
        }
        dialog.EndDialog(IDCANCEL);
    }
    return 0;
}

int HeadlessBackend::messageBox(const MessageBoxRequest& request) {
    MessageBoxHandler handler;
    {
        std::lock_guard lock(mutex_);
        messageBoxes_.push_back(request);
        handler = messageBoxHandler_;
    }
    // Without a handler every message box answers IDOK.
    return handler ? handler(request) : IDOK;
}

// --- desktop services --------------------------------------------------------------------

std::optional<std::string> HeadlessBackend::chooseFolder(const FolderRequest& request) {
    std::optional<std::string> answer;
    FolderHandler handler;
    bool queued = false;
    {
        std::lock_guard lock(mutex_);
        folderRequests_.push_back(request);
        // A queued answer, even nullopt, is used as given and the handler is not called.
        if (!folderAnswers_.empty()) {
            answer = std::move(folderAnswers_.front());
            folderAnswers_.pop_front();
            queued = true;
        } else {
            handler = folderHandler_;
        }
    }
    if (!queued && handler) {
        answer = handler(request);
    }
    // Queued and handler answers both pass through the request's acceptable test when it has one.
    if (answer && request.acceptable && !request.acceptable(*answer)) {
        return std::nullopt; // OK would have been disabled for this folder
    }
    return answer;
}

bool HeadlessBackend::openDocument(const std::string& pathOrUrl) {
    std::lock_guard lock(mutex_);
    // Each open is logged, and every call gets the same scripted result.
    openedDocuments_.push_back(pathOrUrl);
    return openDocumentResult_;
}

void HeadlessBackend::setScreenAreas(std::vector<Rect> areas) {
    std::lock_guard lock(mutex_);
    screenAreas_ = std::move(areas);
}

std::vector<Rect> HeadlessBackend::screenAreas() {
    std::lock_guard lock(mutex_);
    return screenAreas_;
}

std::optional<std::string> HeadlessBackend::documentsFolder() {
    {
        std::lock_guard lock(mutex_);
        if (documentsFolderSet_) {
            return documentsFolder_;
        }
    }
    // The system lookup runs after the lock is released.
    return XdgDocumentsFolder();
}

} // namespace fw::headless
