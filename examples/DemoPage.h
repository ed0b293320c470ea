#pragma once

#include <string>

namespace demo {

// Draws the demonstration document (a portrait A4 page of line styles, dashes, fill rules,
// clipping and transformations, and a landscape page drawn through the rotation prefix) and
// saves it to path. Throws std::exception subclasses on failure.
void writeDemonstration(const std::string& path);

} // namespace demo
