#pragma once

#include <string>

// A one-page PDF (A4) with the line "Logo below" at the top left and an 8 x 8 image of one
// colour (0xRRGGBB) drawn at (left, top) from the page's top left corner, width x height
// points.
std::string imagePagePdf(unsigned colour, double left, double top, double width, double height);
