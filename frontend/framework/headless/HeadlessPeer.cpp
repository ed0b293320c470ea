/*
 * Gives a dialog a window with no display: geometry comes from dialog units and fixed base units,
 * placement lives only in this object, and a modal run lasts until endModal stores a code.
 */
#include "framework/headless/HeadlessPeer.h"

#include "framework/PropertySheet.h"
#include "framework/headless/HeadlessBackend.h"

namespace fw::headless {
namespace {

int ToPixelsX(int units) {
    // Each unit is a quarter of the base width, truncated: 10 units give 10*6/4 = 15 pixels, and 3
    // units give 18/4 = 4.
    return units * kBaseUnitX / 4;
}
int ToPixelsY(int units) {
    return units * kBaseUnitY / 8;
}

// Right and bottom are converted from x+width and y+height, so truncation falls on each edge: x=1
// and width=1 give left 1 and right 3.
Rect ToPixels(const DuRect& r) {
    return {ToPixelsX(r.x), ToPixelsY(r.y), ToPixelsX(r.x + r.width), ToPixelsY(r.y + r.height)};
}

// Where new top-level windows appear on the imaginary screen.
constexpr int kScreenOrigin = 100;

} // namespace

HeadlessPeer::HeadlessPeer(HeadlessBackend& backend, CDialog& dialog, WindowPeer* parent,
                           PeerRole role)
    : backend_(backend), dialog_(dialog), parent_(parent), role_(role) {
    const DialogModel& model = dialog.Model();
    const Rect size{0, 0, ToPixelsX(model.width), ToPixelsY(model.height)};
    placement_.normal = size.offset(kScreenOrigin, kScreenOrigin);
}

void HeadlessPeer::controlChanged(int id, ControlChange what) {
    backend_.controlChanged(dialog_, id, what);
}

Rect HeadlessPeer::controlRect(int id) const {
    const ControlState* control = dialog_.Model().find(id);
    if (control == nullptr) {
        return {};
    }
    // A stored pixel position overrides the dialog-unit position.
    return control->pixelPosition ? *control->pixelPosition : ToPixels(control->position);
}

Rect HeadlessPeer::clientRectOnScreen() const {
    if (role_ == PeerRole::PropertyPage && parent_ != nullptr) {
        // A page sits in its sheet's page area.
        const CPropertySheet* sheet = static_cast<const CPropertyPage&>(dialog_).GetSheet();
        const Rect sheetClient = parent_->clientRectOnScreen();
        const Rect area = sheet != nullptr ? ToPixels(sheet->PageArea()) : Rect{};
        return area.offset(sheetClient.left, sheetClient.top);
    }
    return placement_.normal;
}

int HeadlessPeer::runModal() {
    backend_.runModal(dialog_, [this] { return endCode_.has_value(); });
    // The backend's own return value is ignored, and a run that ends without endModal counts as
    // IDCANCEL.
    return endCode_.value_or(IDCANCEL);
}

} // namespace fw::headless
