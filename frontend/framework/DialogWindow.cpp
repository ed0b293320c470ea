/*
 * Reads and sets window-level state of a dialog: placement, icon, file dropping, system menu,
 * window style, control rectangles and buttons created at run time. Model fields change on the
 * user-interface thread through WithModel or WithModelDo and are then announced with NotifyWindow
 * or Notify, while placement and rectangles come straight from the peer.
 */
#include "framework/DialogMarshal.h"

namespace fw {

WindowPlacement CDialog::GetWindowPlacement() const {
    return WithModel(WindowPlacement{}, [&](DialogModel&) { return peer_->placement(); });
}

void CDialog::SetWindowPlacement(const WindowPlacement& placement) {
    WithModelDo([&](DialogModel&) { peer_->setPlacement(placement); });
}

void CDialog::SetIcon(int iconResourceId) {
    WithModelDo([&](DialogModel& model) {
        model.iconId = iconResourceId;
        NotifyWindow(WindowChange::Icon);
    });
}

int CDialog::GetIcon() const {
    return WithModel(0, [](DialogModel& model) { return model.iconId; });
}

void CDialog::DragAcceptFiles(bool accept) {
    WithModelDo([&](DialogModel& model) {
        model.acceptFiles = accept;
        NotifyWindow(WindowChange::AcceptFiles);
    });
}

bool CDialog::AcceptsFiles() const {
    return WithModel(false, [](DialogModel& model) { return model.acceptFiles; });
}

void CDialog::AppendSystemMenu(int id, std::string_view text) {
    WithModelDo([&](DialogModel& model) {
        model.systemMenu.push_back(MenuItem{id, std::string(text)});
        NotifyWindow(WindowChange::SystemMenu);
    });
}

void CDialog::AppendSystemMenuSeparator() {
    // A separator is stored as an entry with id 0 and empty text in the same list GetSystemMenu
    // returns.
    AppendSystemMenu(0, "");
}

std::vector<MenuItem> CDialog::GetSystemMenu() const {
    return WithModel(std::vector<MenuItem>(), [](DialogModel& model) { return model.systemMenu; });
}

void CDialog::ModifyStyle(std::uint32_t remove, std::uint32_t add) {
    WithModelDo([&](DialogModel& model) {
        // Removal comes before addition, so a bit in both ends set: style 0b101, remove 0b001, add
        // 0b010 gives 0b110.
        model.windowStyle = (model.windowStyle & ~remove) | add;
        NotifyWindow(WindowChange::Style);
    });
}

std::uint32_t CDialog::GetStyle() const {
    return WithModel(std::uint32_t{0}, [](DialogModel& model) { return model.windowStyle; });
}

Rect CDialog::GetDlgItemScreenRect(int id) const {
    return WithModel(Rect{}, [&](DialogModel& model) {
        if (model.find(id) == nullptr) {
            return Rect{};
        }
        const Rect client = peer_->clientRectOnScreen();
        // The peer's client-relative control rectangle is offset by the client area's screen
        // origin; ScreenToClient applies the negated origin.
        return peer_->controlRect(id).offset(client.left, client.top);
    });
}

Rect CDialog::ScreenToClient(const Rect& screen) const {
    return WithModel(Rect{}, [&](DialogModel&) {
        const Rect client = peer_->clientRectOnScreen();
        return screen.offset(-client.left, -client.top);
    });
}

// Refuses IDC_STATIC and ids already present. The button is appended last in container order, with
// its position in pixels rather than dialog units.
bool CDialog::CreateButton(int id, std::string_view text, const Rect& clientRect, bool visible) {
    return WithModel(false, [&](DialogModel& model) {
        if (id == IDC_STATIC || model.find(id) != nullptr) {
            return false;
        }
        ControlState button;
        button.id = id;
        button.kind = ControlKind::PushButton;
        button.style = style::TabStop;
        button.pixelPosition = clientRect;
        button.text = std::string(text);
        button.visible = visible;
        model.controls.push_back(std::move(button));
        Notify(id, ControlChange::Created);
        return true;
    });
}

void CDialog::SetDlgItemFontFrom(int id, int fromId) {
    WithModelDo([&](DialogModel& model) {
        ControlState* control = model.find(id);
        const ControlState* source = model.find(fromId);
        if (control != nullptr && source != nullptr) {
            control->font = source->font;
            Notify(id, ControlChange::Font);
        }
    });
}

int CDialog::MessageBox(std::string_view text, std::string_view caption, unsigned type) const {
    return fw::MessageBox(std::string(text), std::string(caption), type, this);
}

} // namespace fw
