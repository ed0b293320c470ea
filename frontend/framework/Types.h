#pragma once

// Small value types and constants shared by the dialog framework, its backends and the windows.

#include <cstdint>

namespace fw {

// End codes and the framework's own command ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDHELP = 9;             // Help button of a property sheet
inline constexpr int ID_HELP = 57670;        // the help command
inline constexpr int ID_APPLY_NOW = 0x3021;  // Apply button of a property sheet
inline constexpr int IDC_SHEET_TAB = 0x3020; // tab control of a property sheet
inline constexpr int IDC_STATIC = -1;        // controls without an id

// Notification codes carried with a command.
inline constexpr int BN_CLICKED = 0;
inline constexpr int CBN_SELCHANGE = 1; // also list boxes and the sheet's tab control
inline constexpr int EN_CHANGE = 0x300;

// System commands (the low four bits are reserved by the window system).
inline constexpr int SC_MINIMIZE = 0xF020;
inline constexpr int SC_MAXIMIZE = 0xF030;
inline constexpr int SC_CLOSE = 0xF060;
inline constexpr int SC_RESTORE = 0xF120;

// Message box types; only the ones the program uses.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// Left, top, right, bottom; right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class ShowState { Normal, Minimized, Maximized };

// Where a top-level window sits: the normal (restored) rectangle in screen pixels and how it
// is shown now. A minimised or maximised window keeps its normal rectangle.
struct WindowPlacement {
    ShowState show = ShowState::Normal;
    Rect normal;
    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

enum class Key { Enter, Escape, F1, Other }; // F1 sends the help command (ID_HELP)

// A message seen by the key filter before it is dispatched.
struct KeyMessage {
    Key key = Key::Other;
    int targetId = 0; // control that has the keyboard focus (0: the dialog itself)
};

// How an edit's length limit is counted on UTF-8 text.
enum class TextLimit { Characters, Bytes };

} // namespace fw
