#pragma once

// The headless backend's window peer: geometry from dialog units with fixed base units, a
// placement kept in memory, and an end flag for the modal run.

#include "framework/Backend.h"
#include "framework/Dialog.h"

#include <optional>

namespace fw::headless {

class HeadlessBackend;

class HeadlessPeer final : public WindowPeer {
public:
    HeadlessPeer(HeadlessBackend& backend, CDialog& dialog, WindowPeer* parent, PeerRole role);

    void controlChanged(int id, ControlChange what) override;
    void windowChanged(WindowChange) override {}
    Rect controlRect(int id) const override;
    Rect clientRectOnScreen() const override;
    WindowPlacement placement() const override { return placement_; }
    void setPlacement(const WindowPlacement& placement) override { placement_ = placement; }
    int runModal() override;
    void endModal(int code) override { endCode_ = code; }

private:
    HeadlessBackend& backend_;
    CDialog& dialog_;
    WindowPeer* parent_;
    PeerRole role_;
    WindowPlacement placement_;
    std::optional<int> endCode_;
};

} // namespace fw::headless
