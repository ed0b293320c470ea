#pragma once

#include "page_objects.h"

#include <vector>

namespace Layout {

struct RuledTables {
    std::vector<Table> tables;           // cells without text yet
    std::vector<std::vector<int>> paths; // per table: the paths drawing it (rules, cell fills)
};

// Tables drawn with rules: horizontal and vertical rules (stroked lines, thin filled
// rectangles, the edges of rectangles) that cross each other form a grid; its rows and columns
// are the distinct rule positions, and a cell spans the grid positions no rule separates.
RuledTables findRuledTables(const std::vector<PagePath>& paths);

} // namespace Layout
