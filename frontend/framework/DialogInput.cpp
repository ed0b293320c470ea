/*
 * Turns simulated user actions (clicks, check changes, typing, selection, keys, dropped files,
 * close and system commands) into state changes and handler calls on the dialog. Each User* method
 * returns false and changes nothing when AcceptsInputHere fails, that is when there is no model or
 * this dialog is not the top modal dialog. Clicks, edits and selections update the ControlState,
 * notify the peer, then Dispatch BN_CLICKED, EN_CHANGE or CBN_SELCHANGE; keys pass through
 * PreTranslateMessage before DefaultKeyHandling.
 */
#include "framework/DialogMarshal.h"
#include "framework/Utf8.h"

namespace fw {

bool CDialog::AcceptsInputHere() const {
    return model_ && TopModalDialog() == this;
}

bool CDialog::UserClick(int id) {
    return WithModel(false, [&](DialogModel& model) {
        ControlState* control = model.find(id);
        if (!AcceptsInputHere() || control == nullptr || !control->enabled || !control->visible) {
            return false;
        }
        const bool automatic = (control->style & style::Auto) != 0;
        switch (control->kind) {
        case ControlKind::PushButton:
        case ControlKind::DefPushButton:
            break;
        case ControlKind::CheckBox:
            if (automatic) {
                control->check = control->check == 0 ? 1 : 0;
                Notify(id, ControlChange::Check);
            }
            break;
        case ControlKind::RadioButton:
            if (automatic) {
                // The group runs from the radio button that starts it to the next start.
                auto first = static_cast<std::size_t>(control - model.controls.data());
                // Example: controls [edit, radio A with Group, radio B, radio C]; clicking C steps
                // back from index 3 to 1 and stops at A's Group bit, so A, B and C form the group
                // and only C ends checked.
                while (first > 0 && (model.controls[first].style & style::Group) == 0 &&
                       model.controls[first - 1].kind == ControlKind::RadioButton) {
                    --first;
                }
                const ControlState* start = &model.controls[first];
                for (ControlState* member : RadioGroup(start->id)) {
                    member->check = member == control ? 1 : 0;
                    Notify(member->id, ControlChange::Check);
                }
            }
            break;
        default:
            return false;
        }
        // A non-Auto check box or radio button reaches here too: it keeps its state but still
        // takes focus and gets BN_CLICKED.
        model.focusId = id;
        NotifyWindow(WindowChange::Focus);
        Dispatch(id, BN_CLICKED);
        return true;
    });
}

bool CDialog::UserSetCheck(int id, bool checked) {
    return WithModel(false, [&](DialogModel& model) {
        const ControlState* control = model.find(id);
        if (control == nullptr) {
            return false;
        }
        // Already in the requested state: reports whether a click would be accepted, without
        // dispatching anything.
        if ((control->check != 0) == checked) {
            return AcceptsInputHere() && control->enabled && control->visible;
        }
        if (!checked && control->kind == ControlKind::RadioButton) {
            return false; // a radio button is unchecked only by choosing another one
        }
        return UserClick(id);
    });
}

bool CDialog::UserEdit(int id, std::string_view text) {
    return WithModel(false, [&](DialogModel& model) {
        ControlState* control = model.find(id);
        if (!AcceptsInputHere() || control == nullptr || control->kind != ControlKind::Edit ||
            !control->enabled || !control->visible || (control->style & style::ReadOnly) != 0) {
            return false;
        }
        // The limit and unit set by SetLimitText are applied here, to typed text only.
        control->text = TruncateToLimit(text, control->limit, control->limitUnit);
        model.focusId = id;
        Notify(id, ControlChange::Text);
        Dispatch(id, EN_CHANGE);
        return true;
    });
}

bool CDialog::UserSelect(int id, int index) {
    return WithModel(false, [&](DialogModel& model) {
        ControlState* control = model.find(id);
        if (!AcceptsInputHere() || control == nullptr || !control->hasItems() ||
            !control->enabled || !control->visible || (control->style & style::NoSelection) != 0 ||
            index < 0 || index >= static_cast<int>(control->items.size())) {
            return false;
        }
        control->currentSelection = index;
        Notify(id, ControlChange::Selection);
        Dispatch(id, CBN_SELCHANGE);
        return true;
    });
}

// Selects the first item exactly equal to text; no match returns false.
bool CDialog::UserSelectText(int id, std::string_view text) {
    const std::vector<std::string> items = GetItems(id);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == text) {
            return UserSelect(id, static_cast<int>(i));
        }
    }
    return false;
}

bool CDialog::UserKeyDown(Key key, int focusId) {
    return WithModel(false, [&](DialogModel&) {
        // A message consumed by PreTranslateMessage returns false, the same as refused input.
        if (!AcceptsInputHere() || PreTranslateMessage(KeyMessage{key, focusId})) {
            return false;
        }
        DefaultKeyHandling(key, focusId);
        return true;
    });
}

// Enter clicks a focused button-like control through UserClick; otherwise the first DefPushButton
// in container order is dispatched only if enabled and visible, and if none exists IDOK is
// dispatched. Escape dispatches IDCANCEL unless such a control exists and is disabled; other keys
// do nothing.
void CDialog::DefaultKeyHandling(Key key, int focusId) {
    if (key == Key::Enter) {
        const ControlState* focused = Control(focusId);
        if (focused != nullptr && focused->isButtonLike()) {
            UserClick(focusId);
            return;
        }
        for (const ControlState& control : model_->controls) {
            if (control.kind == ControlKind::DefPushButton) {
                if (control.enabled && control.visible) {
                    Dispatch(control.id, BN_CLICKED);
                }
                return;
            }
        }
        Dispatch(IDOK, BN_CLICKED);
    } else if (key == Key::F1) {
        Dispatch(ID_HELP, BN_CLICKED);
    } else if (key == Key::Escape) {
        const ControlState* cancel = Control(IDCANCEL);
        if (cancel == nullptr || cancel->enabled) {
            Dispatch(IDCANCEL, BN_CLICKED);
        }
    }
}

bool CDialog::UserDropFiles(const std::vector<std::string>& paths) {
    return WithModel(false, [&](DialogModel& model) {
        if (!AcceptsInputHere() || !model.acceptFiles) {
            return false;
        }
        OnDropFiles(paths);
        return true;
    });
}

bool CDialog::UserClose() {
    return WithModel(false, [&](DialogModel&) {
        if (!AcceptsInputHere()) {
            return false;
        }
        OnClose();
        return true;
    });
}

bool CDialog::UserSysCommand(int command) {
    return WithModel(false, [&](DialogModel&) {
        if (!AcceptsInputHere()) {
            return false;
        }
        OnSysCommand(command);
        return true;
    });
}

} // namespace fw
