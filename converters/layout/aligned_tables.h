#pragma once

#include "text_lines.h"

#include <vector>

namespace Layout {

struct AlignedTables {
    std::vector<Table> tables;       // unruled, cells filled with their text
    std::vector<bool> consumedLines; // per line: placed in a table cell
};

// Tables without rules: consecutive baselines that each hold two or more lines whose extents
// line up in the same columns. Two columns of running text (long lines filling wide columns)
// are not a table.
AlignedTables findAlignedTables(const std::vector<LineDraft>& lines);

} // namespace Layout
