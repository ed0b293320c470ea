/*
 * Moves values between a dialog's controls and its members in one direction per pass. Saving reads
 * controls into the referenced members, and loading writes those members into the controls. Both
 * go through the dialog's own control calls.
 */
#include "framework/DialogMarshal.h"
#include "framework/Utf8.h"

namespace fw {

void CDataExchange::Text(int id, std::string& value) {
    if (saveAndValidate_) {
        value = dialog_.GetDlgItemText(id);
    } else {
        dialog_.SetDlgItemText(id, value);
    }
}

void CDataExchange::Check(int id, int& value) {
    if (saveAndValidate_) {
        value = dialog_.IsDlgButtonChecked(id);
    } else {
        dialog_.CheckDlgButton(id, value);
    }
}

void CDataExchange::Radio(int firstId, int& value) {
    // The whole group is handled in one step on the user-interface thread, and nothing happens
    // when the dialog is closed.
    dialog_.WithModelDo([&](DialogModel&) {
        const std::vector<ControlState*> group = dialog_.RadioGroup(firstId);
        if (saveAndValidate_) {
            value = -1;
        }
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (saveAndValidate_) {
                // Saving keeps the first checked button: with three buttons and the second
                // checked, value becomes 1; none checked leaves -1.
                if (group[i]->check != 0 && value == -1) {
                    value = static_cast<int>(i);
                }
            } else {
                // Loading checks only the button at index value and unchecks the rest, so -1 or an
                // index past the group unchecks all; each button's peer is told.
                group[i]->check = static_cast<int>(i) == value ? 1 : 0;
                dialog_.Notify(group[i]->id, ControlChange::Check);
            }
        }
    });
}

void CDataExchange::CBIndex(int id, int& value) {
    if (saveAndValidate_) {
        value = dialog_.GetCurSel(id);
    } else {
        dialog_.SetCurSel(id, value);
    }
}

void CDataExchange::LBIndex(int id, int& value) {
    CBIndex(id, value);
}

void CDataExchange::CBString(int id, std::string& value) {
    if (saveAndValidate_) {
        const int selected = dialog_.GetCurSel(id);
        // An index without line text reads as the empty string.
        value = selected >= 0 ? dialog_.GetLBText(id, selected).value_or("") : std::string();
        return;
    }
    const std::vector<std::string> items = dialog_.GetItems(id);
    int found = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == value) {
            found = static_cast<int>(i);
            break;
        }
    }
    // The first equal line is selected; no match passes -1, which clears the selection.
    dialog_.SetCurSel(id, found);
}

void CDataExchange::MaxChars(int id, const std::string& value, int limit, TextLimit unit) {
    if (saveAndValidate_) {
        if (ExceedsLimit(value, limit, unit)) {
            // Fail records the control so UpdateData can move the focus to it.
            Fail(id);
        }
    } else {
        dialog_.SetLimitText(id, limit, unit);
    }
}

} // namespace fw
