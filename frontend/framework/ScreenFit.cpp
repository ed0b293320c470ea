#include "framework/ScreenFit.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace fw {

namespace {

bool Overlaps(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Squared distance between two rectangles (0 when they touch or overlap).
std::int64_t Distance(const Rect& a, const Rect& b) {
    const std::int64_t dx = std::max({0, b.left - a.right, a.left - b.right});
    const std::int64_t dy = std::max({0, b.top - a.bottom, a.top - b.bottom});
    return dx * dx + dy * dy;
}

// Moves start so that [start, start + length) lies in [low, high), the start kept at low
// when the length does not fit.
int Clamp(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
}

} // namespace

Rect FitOnScreens(const Rect& window, const std::vector<Rect>& availableAreas) {
    if (availableAreas.empty()) {
        return window;
    }
    const Rect* nearest = nullptr;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (const Rect& area : availableAreas) {
        if (Overlaps(window, area)) {
            return window;
        }
        if (const std::int64_t distance = Distance(window, area); distance < best) {
            best = distance;
            nearest = &area;
        }
    }
    const int left = Clamp(window.left, window.width(), nearest->left, nearest->right);
    const int top = Clamp(window.top, window.height(), nearest->top, nearest->bottom);
    return window.offset(left - window.left, top - window.top);
}

} // namespace fw
