#pragma once

#include "page_objects.h"

#include <vector>

namespace Layout {

// The paths not drawn as part of a table, one shape per subpath: two points are a line, an
// axis-parallel rectangle a rectangle, anything else a polyline. A white fill without stroke
// over (nearly) the whole page is the paper, not line art.
std::vector<Shape> lineArtOf(const std::vector<PagePath>& paths, const std::vector<bool>& consumed,
                             double pageWidth, double pageHeight);

} // namespace Layout
