#pragma once

// Dialog templates as data: what a resource script would say about a dialog and its controls.
// Positions are in dialog units (x·avgCharWidth/4, y·charHeight/8 of the dialog font).

#include "framework/Types.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace fw {

enum class ControlKind {
    Label,         // static text without an id (labels, notes)
    StaticText,    // static text addressed by id
    GroupBox,      // frame with a caption
    PushButton,    // push button
    DefPushButton, // default push button (Enter)
    CheckBox,      // check box
    RadioButton,   // radio button
    Edit,          // single-line edit
    ListBox,       // list box
    DropDownList,  // combo box without typing
    Icon,          // icon; its text names the icon resource
    Tab,           // tab control (property sheets)
};

// Control styles, as bits.
namespace style {
inline constexpr std::uint32_t TabStop = 1u << 0;
inline constexpr std::uint32_t Group = 1u << 1;        // starts a group (radio groups end here)
inline constexpr std::uint32_t Auto = 1u << 2;         // check box/radio changes its own state
inline constexpr std::uint32_t Center = 1u << 3;       // centred text
inline constexpr std::uint32_t Sunken = 1u << 4;       // sunken edge
inline constexpr std::uint32_t ReadOnly = 1u << 5;     // edit cannot be typed into
inline constexpr std::uint32_t Password = 1u << 6;     // edit masks its characters
inline constexpr std::uint32_t VScroll = 1u << 7;      // vertical scroll bar
inline constexpr std::uint32_t NoSelection = 1u << 8;  // list box: the user cannot select
inline constexpr std::uint32_t Sorted = 1u << 9;       // list or combo keeps its lines sorted
inline constexpr std::uint32_t NoPrefix = 1u << 10;    // '&' is shown, not a mnemonic
inline constexpr std::uint32_t Disabled = 1u << 11;    // starts disabled
inline constexpr std::uint32_t Hidden = 1u << 12;      // starts hidden
inline constexpr std::uint32_t AutoHScroll = 1u << 13; // edit scrolls horizontally
inline constexpr std::uint32_t WordWrap = 1u << 14;    // static text wraps onto further lines
} // namespace style

// Window styles of a dialog.
namespace wstyle {
inline constexpr std::uint32_t SysMenu = 1u << 0;
inline constexpr std::uint32_t MinimizeBox = 1u << 1;
inline constexpr std::uint32_t AcceptFiles = 1u << 2; // accepts dropped files from creation
inline constexpr std::uint32_t Child = 1u << 3;       // a property page
inline constexpr std::uint32_t ModalFrame = 1u << 4;
} // namespace wstyle

struct DuRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const DuRect&, const DuRect&) = default;
};

struct ControlTemplate {
    int id = IDC_STATIC;
    ControlKind kind = ControlKind::Label;
    std::uint32_t style = 0;
    std::string_view text; // UTF-8; '\n' separates lines of a multi-line static
    DuRect position;
};

struct DialogTemplate {
    int id = 0;
    std::string_view caption;
    int width = 0; // dialog units
    int height = 0;
    std::string_view fontName;
    int fontPoints = 9;
    std::uint32_t windowStyle = 0;
    std::span<const ControlTemplate> controls; // in tab order
};

} // namespace fw
