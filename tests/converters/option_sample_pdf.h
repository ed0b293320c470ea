#pragma once

#include <string>

// A page that shows what each reading option changes, drawn with Inkwright26 (A4 portrait,
// positions in points from the top left corner as a reader sees them):
//  - the heading "Quarterly report" across the page at (50, 52);
//  - a two-column article from y 100: nine lines at x 50, the first starting "Alpha", ten at
//    x 310, the first starting "Beta", the last "The right column closes here";
//  - a ruled table of three columns (x 50, 200, 300, 420) and three rows (y 300, 320, 340,
//    360): "Item Qty Price" / "Pen 10 120,000" / "Ink" and an empty cell crossed by a diagonal,
//    and "360" — so the table is mixed with line art;
//  - a red filled rectangle at (400, 600), 100 x 60, as line art.
void writeOptionSamplePdf(const std::string& path);

// Two pages: A4 turned a quarter (/Rotate 90) with "Landscape page" drawn upright on it, then
// a US Letter portrait page with "Letter page".
void writeLandscapeSamplePdf(const std::string& path);
