/*
 * Runs a dialog's modal life on the user-interface thread and dispatches its commands. DoModal
 * carries RunModalHere to that thread. RunModalHere builds the DialogModel and the backend's peer,
 * pushes the dialog on the modal stack, runs the init hooks and the peer's loop, then tears down
 * in a fixed order. EndDialog records the end code, which ends the loop and overrides what the
 * loop returned. Commands go first to handlers registered per id and notification code, then to
 * the OK and Cancel defaults.
 */
#include "framework/DialogMarshal.h"

#include <stdexcept>

namespace fw {

std::vector<CDialog*>& ModalStack() {
    // A function-local static, so the stack exists on first use; its last entry is the topmost
    // modal dialog.
    static std::vector<CDialog*> stack;
    return stack;
}

CDialog* TopModalDialog() {
    return ModalStack().empty() ? nullptr : ModalStack().back();
}

CDialog::CDialog(const DialogTemplate& tmpl, CDialog* parent)
    : template_(&tmpl), templateId_(tmpl.id), parent_(parent) {}

CDialog::CDialog(DeferredTemplate, CDialog* parent)
    : template_(nullptr), templateId_(0), parent_(parent) {}

CDialog::~CDialog() = default;

void CDialog::SetTemplate(const DialogTemplate& tmpl) {
    template_ = &tmpl;
    templateId_ = tmpl.id;
}

int CDialog::DoModal() {
    Backend* backend = GetBackend();
    if (backend == nullptr) {
        throw std::logic_error("DoModal: no dialog backend is installed");
    }
    int result = IDCANCEL; // also the answer when the backend could not run the dialog
    // result is captured by reference; invokeOnUiThread waits for the run to finish.
    backend->invokeOnUiThread([&] { result = RunModalHere(); });
    return result;
}

int CDialog::RunModalHere() {
    // Opening a dialog that is already running, e.g. from one of its own handlers, is a
    // programming error.
    if (running_) {
        throw std::logic_error("DoModal: the dialog is already open");
    }
    if (template_ == nullptr) {
        throw std::logic_error("DoModal: the dialog has no template");
    }
    running_ = true;
    // An end code left from an earlier run must not end this one at once.
    endCode_.reset();
    auto& stack = ModalStack();
    try {
        CreateWindowState(parent_ != nullptr ? parent_->Peer() : nullptr);
        // Pushed only after the model and peer are built.
        stack.push_back(this);
        OnCreate();
        // Focus goes to the first enabled, visible tab stop with a real id. This happens only when
        // OnInitDialog asks for it and has not already ended the dialog.
        if (OnInitDialog() && !endCode_) {
            for (const ControlState& control : model_->controls) {
                if ((control.style & style::TabStop) != 0 && control.enabled && control.visible &&
                    control.id != IDC_STATIC) {
                    GotoDlgCtrl(control.id);
                    break;
                }
            }
        }
        // A dialog ended during its init never enters the peer's loop.
        int code = endCode_ ? *endCode_ : peer_->runModal();
        // An EndDialog during the loop wins over the code the peer returned.
        if (endCode_) {
            code = *endCode_;
        }
        // Teardown order: off the modal stack, then OnDestroy while the controls exist, then
        // children, then peer and model.
        std::erase(stack, this);
        OnDestroy();
        TearDownChildren();
        DestroyWindowState();
        running_ = false;
        return code;
    } catch (...) {
        // On an exception the same teardown runs without OnDestroy, and the exception continues to
        // the caller.
        std::erase(stack, this);
        TearDownChildren();
        DestroyWindowState();
        running_ = false;
        throw;
    }
}

void CDialog::CreateWindowState(WindowPeer* parentPeer) {
    Backend* backend = GetBackend();
    if (backend == nullptr) {
        throw std::logic_error("no dialog backend is installed");
    }
    // The model is built before the peer, which is created over it.
    model_ = std::make_unique<DialogModel>(MakeModel(*template_));
    peer_ = backend->createPeer(*this, parentPeer, Role());
}

void CDialog::DestroyWindowState() {
    // The peer goes first, since it renders the model.
    peer_.reset();
    model_.reset();
}

void CDialog::EndDialog(int code) {
    WithModelDo([&](DialogModel&) {
        // The code is stored before the peer is told, so the run reads it when the loop returns;
        // on a closed dialog nothing happens.
        endCode_ = code;
        if (peer_) {
            peer_->endModal(code);
        }
    });
}

bool CDialog::IsOpen() const {
    return WithModel(false, [](DialogModel&) { return true; });
}

bool CDialog::HasEnded() const {
    return WithModel(false, [this](DialogModel&) { return endCode_.has_value(); });
}

const DialogModel& CDialog::Model() const {
    if (!model_) {
        throw std::logic_error("the dialog is not open");
    }
    return *model_;
}

bool CDialog::UpdateData(bool saveAndValidate) {
    return WithModel(false, [&](DialogModel&) {
        CDataExchange dx(*this, saveAndValidate);
        DoDataExchange(dx);
        // A failure recorded for id 0 is stored as -1, so it fails the exchange without moving the
        // focus.
        if (dx.Failed() && dx.FailedControl() > 0) {
            GotoDlgCtrl(dx.FailedControl());
        }
        return !dx.Failed();
    });
}

void CDialog::MapCommand(int id, Handler handler) {
    MapNotify(id, BN_CLICKED, std::move(handler));
}

void CDialog::MapNotify(int id, int notifyCode, Handler handler) {
    // emplace leaves an existing entry alone and reports false, which becomes the duplicate error.
    if (!handlers_.emplace(std::pair{id, notifyCode}, std::move(handler)).second) {
        throw std::logic_error("a handler for command " + std::to_string(id) +
                               " is already registered");
    }
}

void CDialog::Dispatch(int id, int notifyCode) {
    OnCommand(id, notifyCode);
}

bool CDialog::OnInitDialog() {
    UpdateData(false);
    return true;
}

void CDialog::DoDataExchange(CDataExchange&) {}

void CDialog::OnOK() {
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::OnClose() {
    OnCancel();
}

bool CDialog::OnCommand(int id, int notifyCode) {
    // A registered handler takes precedence over the built-in OK and Cancel handling.
    if (auto it = handlers_.find({id, notifyCode}); it != handlers_.end()) {
        it->second();
        return true;
    }
    if (notifyCode == BN_CLICKED && id == IDOK) {
        OnOK();
        return true;
    }
    if (notifyCode == BN_CLICKED && id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

void CDialog::OnSysCommand(int command) {
    if (!peer_) {
        return;
    }
    WindowPlacement placement = peer_->placement();
    // The low four bits of the command are masked off before matching, as the Windows system-menu
    // convention reserves them. Close goes to OnClose without touching the placement, and unknown
    // commands change nothing.
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        OnClose();
        return;
    case SC_MINIMIZE:
        placement.show = ShowState::Minimized;
        break;
    case SC_MAXIMIZE:
        placement.show = ShowState::Maximized;
        break;
    case SC_RESTORE:
        placement.show = ShowState::Normal;
        break;
    default:
        return;
    }
    peer_->setPlacement(placement);
}

void CDialog::OnDropFiles(const std::vector<std::string>&) {}

bool CDialog::PreTranslateMessage(const KeyMessage&) {
    return false;
}

} // namespace fw
