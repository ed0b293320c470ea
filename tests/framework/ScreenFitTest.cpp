// A stored window rectangle is kept on a screen the user can reach.

#include "framework/ScreenFit.h"

#include <gtest/gtest.h>

namespace {

using fw::Rect;

// A window that overlaps any work area keeps its place. A window off every area is moved onto the
// nearest one by the smallest shift. For example, a window spanning 5000..5400 against the
// laptop's right edge at 1280 ends at 880..1280, keeping its width of 400.
TEST(ScreenFitTest, RectanglesAreKeptOrMovedOntoTheNearestScreen) {
    const Rect laptop{0, 0, 1280, 800};
    const Rect rightMonitor{1280, 0, 3200, 1080};
    // Because this area starts at 32, a window at top 0 is pushed down to 32 (the "under the panel
    // only" case).
    const Rect withPanel{0, 32, 1280, 800}; // a panel along the top edge
    struct Case {
        const char* name;
        Rect window;
        std::vector<Rect> areas;
        Rect expected;
    };
    // In the "larger than the screen" case, the window is 1600 by 1000, which exceeds the 1280 by
    // 800 area. Its top-left corner is put at the area's top-left and the rest hangs over the
    // edge. With no areas at all, the window comes back unchanged.
    const std::vector<Case> cases = {
        {"inside a screen", {100, 100, 500, 400}, {laptop}, {100, 100, 500, 400}},
        {"partly visible stays", {1000, 600, 1400, 900}, {laptop}, {1000, 600, 1400, 900}},
        {"far right of the only screen", {5000, 200, 5400, 500}, {laptop}, {880, 200, 1280, 500}},
        {"above and left of it", {-900, -700, -500, -400}, {laptop}, {0, 0, 400, 300}},
        {"below it", {200, 2000, 600, 2300}, {withPanel}, {200, 500, 600, 800}},
        {"under the panel only", {200, 0, 600, 20}, {withPanel}, {200, 32, 600, 52}},
        {"nearest of two screens",
         {3500, 300, 3900, 600},
         {laptop, rightMonitor},
         {2800, 300, 3200, 600}},
        {"on the second screen stays",
         {2000, 300, 2400, 600},
         {laptop, rightMonitor},
         {2000, 300, 2400, 600}},
        {"larger than the screen: top-left inside",
         {3000, 3000, 4600, 4000},
         {laptop},
         {0, 0, 1600, 1000}},
        {"no screen known", {5000, 5000, 5400, 5300}, {}, {5000, 5000, 5400, 5300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rect fitted = fw::FitOnScreens(c.window, c.areas);
        EXPECT_EQ(fitted, c.expected)
            << fitted.left << "," << fitted.top << "," << fitted.right << "," << fitted.bottom;
        // Fitting only ever moves a window. Its width and height must equal those of the input in
        // every case.
        EXPECT_EQ(fitted.width(), c.window.width());
        EXPECT_EQ(fitted.height(), c.window.height());
    }
}

} // namespace
