#pragma once

// The dialog framework: dialogs over templates, controls addressed by id.
//
// Model
// - A CDialog is built over a DialogTemplate (frontend/resources). DoModal() builds the live
//   state of its controls (DialogModel) from the template, asks the installed Backend for a
//   WindowPeer that renders it, runs OnInitDialog() and then the backend's modal loop until
//   EndDialog(). OnDestroy() runs while the controls still exist; then the state is dropped.
//   Outside DoModal() control calls do nothing and return defaults (0, -1, empty).
// - Commands: one handler per control id, registered with MapCommand() in the constructor
//   (the message map). OnCommand() looks the id up; without a handler IDOK runs OnOK() and
//   IDCANCEL runs OnCancel(). Override OnCommand() to see every command first.
// - Data exchange: DoDataExchange(CDataExchange&) pairs members with controls;
//   UpdateData(false) moves members into controls (OnInitDialog does it), UpdateData(true)
//   moves controls into members (OnOK does it, then ends with IDOK).
// - User input reaches a dialog only through the User...() calls (click, edit, select, key,
//   drop, close, system command). Backends call them when a real user acts; the headless
//   backend's tests and the command-line front end call them directly. Input to a dialog
//   that is not the topmost modal one is refused, as a real window under a modal one is.
// - Threads: the model lives on the user-interface thread. Every public call below may be
//   made from any thread: it is carried to the user-interface thread and waited for
//   (Backend::invokeOnUiThread), so a worker thread's control calls and its DoModal() of a
//   prompt run there while the worker waits. When the backend shuts down before the call
//   could run, the call returns its default: DoModal() then returns IDCANCEL.
// - The user-interface thread must never block on a worker that may be waiting for it:
//   wait with ProcessEventsUntil() instead (see Backend.h). A window that must outlive its
//   worker (closing during a run) asks the worker to stop, waits for it that way, and only
//   then ends; events handled while it waits can deliver a second close, so guard OnClose().
// - No class above the framework knows which backend runs.

#include "framework/Backend.h"
#include "framework/ControlState.h"
#include "framework/DialogTemplate.h"
#include "framework/Types.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class CDialog;

// One pass of data exchange between a dialog's controls and its members.
class CDataExchange {
public:
    CDataExchange(CDialog& dialog, bool saveAndValidate)
        : dialog_(dialog), saveAndValidate_(saveAndValidate) {}

    bool Saving() const { return saveAndValidate_; }
    bool Failed() const { return failedId_ != 0; }
    int FailedControl() const { return failedId_; }
    void Fail(int controlId) { failedId_ = controlId == 0 ? -1 : controlId; }

    void Text(int id, std::string& value);
    void Check(int id, int& value);
    // value is the index of the checked radio button in the group starting at firstId
    // (consecutive radio buttons up to the next control that starts a group); -1: none.
    void Radio(int firstId, int& value);
    void CBIndex(int id, int& value);
    void LBIndex(int id, int& value);
    // Loading selects the line equal to value (none when there is none); saving reads the
    // selected line ("" when none).
    void CBString(int id, std::string& value);
    // Loading limits the edit; saving fails when value is longer than the limit.
    void MaxChars(int id, const std::string& value, int limit,
                  TextLimit unit = TextLimit::Characters);

private:
    CDialog& dialog_;
    bool saveAndValidate_;
    int failedId_ = 0;
};

class CDialog {
public:
    explicit CDialog(const DialogTemplate& tmpl, CDialog* parent = nullptr);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    int TemplateId() const { return templateId_; }
    CDialog* GetParent() const { return parent_; }

    // --- running -------------------------------------------------------------------------
    int DoModal();
    void EndDialog(int code);
    bool IsOpen() const;
    // EndDialog() has been called and the modal run is about to return.
    bool HasEnded() const;
    bool UpdateData(bool saveAndValidate = true);

    // --- controls ------------------------------------------------------------------------
    bool HasControl(int id) const;
    void SetDlgItemText(int id, std::string_view text);
    std::string GetDlgItemText(int id) const;
    void SetWindowText(std::string_view text);
    std::string GetWindowText() const;
    void CheckDlgButton(int id, int state);
    int IsDlgButtonChecked(int id) const;
    // Checks checkId and unchecks the other radio buttons with ids first..last.
    void CheckRadioButton(int firstId, int lastId, int checkId);
    // The checked radio button among ids first..last, or 0.
    int GetCheckedRadioButton(int firstId, int lastId) const;
    void EnableDlgItem(int id, bool enable = true);
    bool IsDlgItemEnabled(int id) const;
    void ShowDlgItem(int id, bool show = true);
    bool IsDlgItemVisible(int id) const;
    void SetLimitText(int id, int limit, TextLimit unit = TextLimit::Characters);
    void GotoDlgCtrl(int id);
    int GetFocusId() const;
    // A copy of a control's whole state (nothing when the dialog is closed or has no such id).
    std::optional<ControlState> GetControlState(int id) const;

    // --- list boxes, combo boxes (and the tab control of a sheet) --------------------------
    // Results follow the list-box convention: an index, a count, or -1 for an error.
    int AddString(int id, std::string_view text);
    int InsertString(int id, int index, std::string_view text); // index -1: at the end
    int DeleteString(int id, int index);                        // returns the remaining count
    void ResetContent(int id);
    int GetCount(int id) const;
    int GetCurSel(int id) const;
    int SetCurSel(int id, int index); // -1 clears the selection and returns -1
    void SelectLastLine(int id);      // selects and scrolls to the last line
    std::optional<std::string> GetLBText(int id, int index) const;
    // Replaces a line in place: deletes it and inserts the new text at the same index.
    bool ReplaceString(int id, int index, std::string_view text);
    std::vector<std::string> GetItems(int id) const;

    // --- window --------------------------------------------------------------------------
    WindowPlacement GetWindowPlacement() const;
    void SetWindowPlacement(const WindowPlacement& placement);
    void SetIcon(int iconResourceId); // large and small icon of the window
    int GetIcon() const;
    void DragAcceptFiles(bool accept = true);
    bool AcceptsFiles() const;
    void AppendSystemMenu(int id, std::string_view text);
    void AppendSystemMenuSeparator();
    std::vector<MenuItem> GetSystemMenu() const;
    void ModifyStyle(std::uint32_t remove, std::uint32_t add); // wstyle bits
    std::uint32_t GetStyle() const;
    Rect GetDlgItemScreenRect(int id) const;
    Rect ScreenToClient(const Rect& screen) const;
    // Creates a push button at run time (client pixels); false when the id is taken.
    bool CreateButton(int id, std::string_view text, const Rect& clientRect, bool visible = true);
    void SetDlgItemFontFrom(int id, int fromId);

    int MessageBox(std::string_view text, std::string_view caption,
                   unsigned type = MB_OK | MB_ICONEXCLAMATION) const;

    // --- input from the user (backends, the headless driver) ------------------------------
    // Each returns false when the input was refused (closed dialog, unknown, disabled or
    // hidden control, or another modal dialog on top).
    bool UserClick(int id);                             // buttons, check boxes, radios
    bool UserSetCheck(int id, bool checked);            // clicks when the state differs
    bool UserEdit(int id, std::string_view text);       // replaces an edit's text
    bool UserSelect(int id, int index);                 // combo, list or tab line
    bool UserSelectText(int id, std::string_view text); // the line equal to text
    bool UserKeyDown(Key key, int focusId = 0);         // through the key filter
    bool UserDropFiles(const std::vector<std::string>& paths);
    bool UserClose();                 // the close box
    bool UserSysCommand(int command); // a system-menu command

    // --- for backends (user-interface thread only) ---------------------------------------
    const DialogModel& Model() const;
    WindowPeer* Peer() const { return peer_.get(); }

protected:
    // For dialogs that build their template later (property sheets); see SetTemplate().
    struct DeferredTemplate {};
    CDialog(DeferredTemplate, CDialog* parent);

    using Handler = std::function<void()>;
    // Registers the handler of a command id (notification BN_CLICKED, or any code given).
    // One handler per id and code; registering twice is a programming error.
    void MapCommand(int id, Handler handler);
    void MapNotify(int id, int notifyCode, Handler handler);
    template <typename Derived> void MapCommand(int id, void (Derived::*member)()) {
        MapCommand(id, [this, member] { (static_cast<Derived*>(this)->*member)(); });
    }
    template <typename Derived> void MapNotify(int id, int notifyCode, void (Derived::*member)()) {
        MapNotify(id, notifyCode, [this, member] { (static_cast<Derived*>(this)->*member)(); });
    }

    // Overridables, all called on the user-interface thread.
    virtual void OnCreate() {} // model and peer exist, before OnInitDialog
    // Returns true to let the framework put the focus on the first tab stop.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(CDataExchange& dx);
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnClose(); // the close box; default: OnCancel()
    // Returns true when the command was handled.
    virtual bool OnCommand(int id, int notifyCode);
    virtual void OnSysCommand(int command);
    virtual void OnDropFiles(const std::vector<std::string>& paths);
    // The key filter: return true to swallow the key.
    virtual bool PreTranslateMessage(const KeyMessage& message);
    virtual void OnDestroy() {} // the modal loop has ended; controls still exist

    // Framework hooks for property sheets and pages.
    void SetTemplate(const DialogTemplate& tmpl);
    virtual PeerRole Role() const { return PeerRole::Dialog; }
    virtual bool AcceptsInputHere() const;
    virtual void DefaultKeyHandling(Key key, int focusId);
    virtual void TearDownChildren() {} // after OnDestroy, before the controls go
    void CreateWindowState(WindowPeer* parentPeer);
    void DestroyWindowState();
    void Dispatch(int id, int notifyCode);

private:
    friend class CDataExchange;
    friend class CPropertySheet;
    friend class CPropertyPage;

    // Runs fn on the user-interface thread with the model; returns fallback when closed.
    template <typename R, typename F> R WithModel(R fallback, F&& fn) const;
    template <typename F> void WithModelDo(F&& fn) const;
    int RunModalHere();
    ControlState* Control(int id) const;
    void Notify(int id, ControlChange what) const;
    void NotifyWindow(WindowChange what) const;
    std::vector<ControlState*> RadioGroup(int firstId) const;

    const DialogTemplate* template_;
    int templateId_;
    CDialog* parent_;
    std::map<std::pair<int, int>, Handler> handlers_;
    std::unique_ptr<DialogModel> model_;
    std::unique_ptr<WindowPeer> peer_;
    std::optional<int> endCode_;
    bool running_ = false;
};

// The topmost open modal dialog, or null (user-interface thread only).
CDialog* TopModalDialog();

} // namespace fw
