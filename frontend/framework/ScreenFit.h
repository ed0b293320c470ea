#pragma once

// Keeping a window where the user can reach it: a stored rectangle that lies off every screen
// (a screen since removed, a smaller display) is moved into the nearest screen's available
// area, as the system does when a window placement is restored.

#include "framework/Types.h"

#include <vector>

namespace fw {

// The rectangle as it is when it overlaps an available area, or when no area is known;
// otherwise moved (keeping its size) into the area nearest to it, its top-left corner inside
// that area when it is larger than the area.
Rect FitOnScreens(const Rect& window, const std::vector<Rect>& availableAreas);

} // namespace fw
