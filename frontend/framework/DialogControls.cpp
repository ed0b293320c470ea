/*
 * Reads and changes a dialog's control state, held in a DialogModel, through calls named after the
 * classic dialog API. Each public method runs its body through WithModel or WithModelDo, so it
 * executes on the user-interface thread and returns its fallback (false, 0, -1 or empty) when
 * there is no model. Setters change the ControlState first and then report the change through
 * Notify or NotifyWindow, which do nothing without a peer. The list methods keep currentSelection
 * on the same line as items are inserted, deleted or cleared.
 */
#include "framework/DialogMarshal.h"

#include <algorithm>

namespace fw {
namespace {

// The index >= 0 test comes first, so -1 (no selection) is out of range; the size is cast to int
// for a signed comparison.
bool InRange(const ControlState& control, int index) {
    return index >= 0 && index < static_cast<int>(control.items.size());
}

// Uses upper_bound, which gives the first item greater than text, so a duplicate goes after its
// equal lines: for items {"a","c","c"}, "c" gives 3 and "b" gives 1.
int SortedPosition(const ControlState& control, std::string_view text) {
    auto it = std::upper_bound(control.items.begin(), control.items.end(), text,
                               [](std::string_view a, const std::string& b) { return a < b; });
    return static_cast<int>(it - control.items.begin());
}

} // namespace

// Looks up model_ directly, without marshalling to the user-interface thread; null when there is
// no model or no such id.
ControlState* CDialog::Control(int id) const {
    return model_ ? model_->find(id) : nullptr;
}

void CDialog::Notify(int id, ControlChange what) const {
    if (peer_) {
        peer_->controlChanged(id, what);
    }
}

void CDialog::NotifyWindow(WindowChange what) const {
    if (peer_) {
        peer_->windowChanged(what);
    }
}

bool CDialog::HasControl(int id) const {
    return WithModel(false, [&](DialogModel& model) { return model.find(id) != nullptr; });
}

void CDialog::SetDlgItemText(int id, std::string_view text) {
    WithModelDo([&](DialogModel& model) {
        if (ControlState* control = model.find(id)) {
            control->text = std::string(text);
            Notify(id, ControlChange::Text);
        }
    });
}

std::string CDialog::GetDlgItemText(int id) const {
    return WithModel(std::string(), [&](DialogModel& model) -> std::string {
        const ControlState* control = model.find(id);
        if (control == nullptr) {
            return {};
        }
        // A drop-down list without typing shows its selected line.
        if (control->kind == ControlKind::DropDownList) {
            // A selection of -1 or one past the end yields an empty string instead of an
            // out-of-range read.
            return InRange(*control, control->currentSelection)
                       ? control->items[static_cast<std::size_t>(control->currentSelection)]
                       : std::string();
        }
        return control->text;
    });
}

void CDialog::SetWindowText(std::string_view text) {
    WithModelDo([&](DialogModel& model) {
        model.caption = std::string(text);
        NotifyWindow(WindowChange::Caption);
    });
}

std::string CDialog::GetWindowText() const {
    return WithModel(std::string(), [](DialogModel& model) { return model.caption; });
}

void CDialog::CheckDlgButton(int id, int state) {
    WithModelDo([&](DialogModel& model) {
        if (ControlState* control = model.find(id)) {
            control->check = state;
            Notify(id, ControlChange::Check);
        }
    });
}

int CDialog::IsDlgButtonChecked(int id) const {
    return WithModel(0, [&](DialogModel& model) {
        const ControlState* control = model.find(id);
        return control != nullptr ? control->check : 0;
    });
}

// Works by id range, not by group: each radio button with an id in [firstId, lastId] is set, only
// checkId's to 1, and other kinds are skipped. Each touched button is notified even if unchanged;
// if checkId is not among them, all end unchecked.
void CDialog::CheckRadioButton(int firstId, int lastId, int checkId) {
    WithModelDo([&](DialogModel& model) {
        for (ControlState& control : model.controls) {
            if (control.id >= firstId && control.id <= lastId &&
                control.kind == ControlKind::RadioButton) {
                control.check = control.id == checkId ? 1 : 0;
                Notify(control.id, ControlChange::Check);
            }
        }
    });
}

// Returns the first checked radio button in container order within the range, or 0 when none is
// checked.
int CDialog::GetCheckedRadioButton(int firstId, int lastId) const {
    return WithModel(0, [&](DialogModel& model) {
        for (const ControlState& control : model.controls) {
            if (control.id >= firstId && control.id <= lastId &&
                control.kind == ControlKind::RadioButton && control.check != 0) {
                return control.id;
            }
        }
        return 0;
    });
}

// Walks forward from the control with id firstId, collecting radio buttons until a control of
// another kind or the next one carrying style::Group; the first member may carry Group itself. An
// unknown firstId gives an empty group. It reads model_ directly and is called from inside
// UserClick's WithModel body.
std::vector<ControlState*> CDialog::RadioGroup(int firstId) const {
    std::vector<ControlState*> group;
    if (!model_) {
        return group;
    }
    auto& controls = model_->controls;
    auto it = std::find_if(controls.begin(), controls.end(),
                           [&](const ControlState& c) { return c.id == firstId; });
    for (; it != controls.end() && it->kind == ControlKind::RadioButton; ++it) {
        if (!group.empty() && (it->style & style::Group) != 0) {
            break;
        }
        group.push_back(&*it);
    }
    return group;
}

void CDialog::EnableDlgItem(int id, bool enable) {
    WithModelDo([&](DialogModel& model) {
        if (ControlState* control = model.find(id)) {
            control->enabled = enable;
            Notify(id, ControlChange::Enabled);
        }
    });
}

bool CDialog::IsDlgItemEnabled(int id) const {
    return WithModel(false, [&](DialogModel& model) {
        const ControlState* control = model.find(id);
        return control != nullptr && control->enabled;
    });
}

void CDialog::ShowDlgItem(int id, bool show) {
    WithModelDo([&](DialogModel& model) {
        if (ControlState* control = model.find(id)) {
            control->visible = show;
            Notify(id, ControlChange::Visible);
        }
    });
}

bool CDialog::IsDlgItemVisible(int id) const {
    return WithModel(false, [&](DialogModel& model) {
        const ControlState* control = model.find(id);
        return control != nullptr && control->visible;
    });
}

// The limit is only stored here; SetDlgItemText does not apply it, UserEdit does.
void CDialog::SetLimitText(int id, int limit, TextLimit unit) {
    WithModelDo([&](DialogModel& model) {
        if (ControlState* control = model.find(id)) {
            control->limit = limit;
            control->limitUnit = unit;
            Notify(id, ControlChange::Limit);
        }
    });
}

// An unknown id leaves focusId unchanged and sends no notification.
void CDialog::GotoDlgCtrl(int id) {
    WithModelDo([&](DialogModel& model) {
        if (model.find(id) != nullptr) {
            model.focusId = id;
            NotifyWindow(WindowChange::Focus);
        }
    });
}

int CDialog::GetFocusId() const {
    return WithModel(0, [](DialogModel& model) { return model.focusId; });
}

std::optional<ControlState> CDialog::GetControlState(int id) const {
    return WithModel(std::optional<ControlState>(),
                     [&](DialogModel& model) -> std::optional<ControlState> {
                         if (const ControlState* control = model.find(id)) {
                             return *control;
                         }
                         return std::nullopt;
                     });
}

int CDialog::AddString(int id, std::string_view text) {
    return InsertString(id, -1, text);
}

int CDialog::InsertString(int id, int index, std::string_view text) {
    return WithModel(-1, [&](DialogModel& model) {
        ControlState* control = model.find(id);
        if (control == nullptr || !control->hasItems()) {
            return -1;
        }
        const int count = static_cast<int>(control->items.size());
        // -1 appends, or on a Sorted list takes SortedPosition; an explicit index is used as given
        // and is not re-sorted. Valid indexes run 0..count, where count appends.
        if (index == -1) {
            index = (control->style & style::Sorted) != 0 ? SortedPosition(*control, text) : count;
        }
        if (index < 0 || index > count) {
            return -1;
        }
        control->items.insert(control->items.begin() + index, std::string(text));
        // Example: selection 2, insert at 1, selection becomes 3 and stays on its text; -1 is
        // never moved because index is at least 0 here.
        if (control->currentSelection >= index) {
            ++control->currentSelection; // the selection stays on its line
        }
        Notify(id, ControlChange::Items);
        return index;
    });
}

int CDialog::DeleteString(int id, int index) {
    return WithModel(-1, [&](DialogModel& model) {
        ControlState* control = model.find(id);
        if (control == nullptr || !control->hasItems() || !InRange(*control, index)) {
            return -1;
        }
        control->items.erase(control->items.begin() + index);
        // Deleting the selected line clears the selection; deleting above it shifts it: selection
        // 3, delete 1, selection 2, and with 5 lines the call returns 4, the remaining count.
        if (control->currentSelection == index) {
            control->currentSelection = -1;
        } else if (control->currentSelection > index) {
            --control->currentSelection;
        }
        Notify(id, ControlChange::Items);
        return static_cast<int>(control->items.size());
    });
}

void CDialog::ResetContent(int id) {
    WithModelDo([&](DialogModel& model) {
        ControlState* control = model.find(id);
        if (control != nullptr && control->hasItems()) {
            control->items.clear();
            control->currentSelection = -1;
            Notify(id, ControlChange::Items);
        }
    });
}

// -1 marks a missing or itemless control, so it differs from an empty list, which gives 0.
int CDialog::GetCount(int id) const {
    return WithModel(-1, [&](DialogModel& model) {
        const ControlState* control = model.find(id);
        return control != nullptr && control->hasItems() ? static_cast<int>(control->items.size())
                                                         : -1;
    });
}

int CDialog::GetCurSel(int id) const {
    return WithModel(-1, [&](DialogModel& model) {
        const ControlState* control = model.find(id);
        return control != nullptr && control->hasItems() ? control->currentSelection : -1;
    });
}

// Returns the new selection, so -1 means either a cleared selection or a control without items;
// the peer is notified even when nothing changed.
int CDialog::SetCurSel(int id, int index) {
    return WithModel(-1, [&](DialogModel& model) {
        ControlState* control = model.find(id);
        if (control == nullptr || !control->hasItems()) {
            return -1;
        }
        // An index out of range clears the selection, as -1 does.
        control->currentSelection = InRange(*control, index) ? index : -1;
        Notify(id, ControlChange::Selection);
        return control->currentSelection;
    });
}

// An empty list passes -1 to SetCurSel, which clears the selection.
void CDialog::SelectLastLine(int id) {
    WithModelDo([&](DialogModel& model) {
        if (ControlState* control = model.find(id); control != nullptr && control->hasItems()) {
            SetCurSel(id, static_cast<int>(control->items.size()) - 1);
        }
    });
}

std::optional<std::string> CDialog::GetLBText(int id, int index) const {
    return WithModel(
        std::optional<std::string>(), [&](DialogModel& model) -> std::optional<std::string> {
            const ControlState* control = model.find(id);
            if (control == nullptr || !control->hasItems() || !InRange(*control, index)) {
                return std::nullopt;
            }
            return control->items[static_cast<std::size_t>(index)];
        });
}

// Runs DeleteString then InsertString at the same index, each notifying on its own. If the
// replaced line was selected, the delete clears the selection and the insert leaves it at -1, so
// the line ends unselected.
bool CDialog::ReplaceString(int id, int index, std::string_view text) {
    return WithModel(false, [&](DialogModel&) {
        return DeleteString(id, index) >= 0 && InsertString(id, index, text) == index;
    });
}

// Does not check hasItems: any existing control returns a copy of its items vector.
std::vector<std::string> CDialog::GetItems(int id) const {
    return WithModel(std::vector<std::string>(), [&](DialogModel& model) {
        const ControlState* control = model.find(id);
        return control != nullptr ? control->items : std::vector<std::string>();
    });
}

} // namespace fw
