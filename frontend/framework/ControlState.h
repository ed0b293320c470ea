#pragma once

// The live state of a dialog's controls. The framework owns it; backends render it and read it
// only on the user-interface thread.

#include "framework/DialogTemplate.h"
#include "framework/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fw {

struct ControlState {
    int id = IDC_STATIC;
    ControlKind kind = ControlKind::Label;
    std::uint32_t style = 0;
    DuRect position;                   // from the template
    std::optional<Rect> pixelPosition; // controls created at run time, in client pixels
    std::string text;                  // caption, edit text, static text
    std::string font;                  // font name; empty: the system's default font
    int check = 0;                     // 0 unchecked, 1 checked, 2 indeterminate
    bool enabled = true;
    bool visible = true;
    std::vector<std::string> items; // lines of a list box, combo box or tab control
    int currentSelection = -1;      // -1: none
    int limit = 0;                  // edit length limit; 0: none
    TextLimit limitUnit = TextLimit::Characters;

    bool isButtonLike() const {
        return kind == ControlKind::PushButton || kind == ControlKind::DefPushButton;
    }
    bool hasItems() const {
        return kind == ControlKind::ListBox || kind == ControlKind::DropDownList ||
               kind == ControlKind::Tab;
    }
};

struct MenuItem {
    int id = 0; // 0 with empty text: a separator
    std::string text;
    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

struct DialogModel {
    int templateId = 0;
    std::string caption;
    int width = 0; // dialog units
    int height = 0;
    std::string fontName;
    int fontPoints = 9;
    std::uint32_t windowStyle = 0;
    bool acceptFiles = false;
    std::vector<MenuItem> systemMenu; // items appended to the system menu
    int focusId = 0;
    int iconId = 0; // icon resource of the window; 0: the backend's default
    std::vector<ControlState> controls;

    ControlState* find(int id);
    const ControlState* find(int id) const;
};

// Builds the starting state of a dialog from its template.
DialogModel MakeModel(const DialogTemplate& tmpl);

} // namespace fw
