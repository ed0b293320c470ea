#pragma once

#include "canvas.h"

#include <string>
#include <vector>

namespace Corpus {

struct CellSpec {
    CellSpec(const char* cellText = "") : text(cellText) {} // NOLINT: rows read as strings
    std::string text;
    bool numeric = false;
    double value = 0;
};

// A number cell: its text as drawn and the value it stands for.
CellSpec number(const char* text, double value);

struct Merge {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
};

struct TableSpec {
    std::string name;
    float left = 0;
    float top = 0;
    std::vector<float> columnWidths;
    float rowHeight = 20;
    float fontSize = 9;
    bool ruled = true;
    bool shadedHeader = false;
    bool fauxBoldHeader = false;
    std::vector<std::vector<CellSpec>> rows; // cells covered by a merge are left empty
    std::vector<Merge> merges;
};

// Draws the table (rules around every cell when ruled; numbers right-aligned, other text
// left-aligned, each vertically centred in its cell) and adds it to the page's ground truth.
// Throws std::logic_error for a spec whose rows, widths and merges do not agree.
void drawTable(PageCanvas& canvas, const TableSpec& spec);

} // namespace Corpus
