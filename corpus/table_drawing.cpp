/*
 * Checks a table spec and draws it cell by cell onto a page canvas, recording what was drawn as
 * ground truth on the canvas. Both spanOf and covered scan the merge list. covered marks the cells
 * hidden inside a merge, which is every cell but its top-left anchor. spanOf gives an anchor its
 * merge size, or a 1x1 span otherwise. drawTable runs checkSpec first, then works out the column
 * edges and skips covered cells. For each remaining cell it shades and rules the rectangle, places
 * the text and appends a TruthCell for each non-empty cell, pushing the whole TruthTable last.
 */
#include "table_drawing.h"

#include <stdexcept>

namespace Corpus {
namespace {

// Inset in points between a cell edge and its text: from the left edge for text, from the right
// edge for numbers.
constexpr float kPadding = 4;

// Returns the first merge anchored exactly here. Any other cell, even one inside a merge, gets
// 1x1: with merge {0,2,1,2}, spanOf(0,2) spans two columns while spanOf(0,3) is 1x1.
Merge spanOf(const TableSpec& spec, int row, int column) {
    for (const Merge& merge : spec.merges) {
        if (merge.row == row && merge.column == column) {
            return merge;
        }
    }
    return Merge{row, column, 1, 1};
}

bool covered(const TableSpec& spec, int row, int column) {
    for (const Merge& merge : spec.merges) {
        const bool inside = row >= merge.row && row < merge.row + merge.rowSpan &&
                            column >= merge.column && column < merge.column + merge.columnSpan;
        // The anchor itself is not covered, so it is still drawn and carries the merge's text.
        if (inside && (row != merge.row || column != merge.column)) {
            return true;
        }
    }
    return false;
}

// Row widths are checked first, so the covered-cell test below can index spec.rows[r][c] for every
// column.
void checkSpec(const TableSpec& spec) {
    const std::size_t columns = spec.columnWidths.size();
    for (const auto& row : spec.rows) {
        if (row.size() != columns) {
            throw std::logic_error("table " + spec.name + ": a row does not fit the columns");
        }
    }
    for (const Merge& merge : spec.merges) {
        // A merge ending exactly at the edge is allowed: row 6 with rowSpan 1 in a 7-row table
        // sums to 7, which passes.
        if (merge.row + merge.rowSpan > static_cast<int>(spec.rows.size()) ||
            merge.column + merge.columnSpan > static_cast<int>(columns)) {
            throw std::logic_error("table " + spec.name + ": a merge leaves the table");
        }
    }
    for (int r = 0; r < static_cast<int>(spec.rows.size()); ++r) {
        for (int c = 0; c < static_cast<int>(columns); ++c) {
            if (covered(spec, r, c) && !spec.rows[r][c].text.empty()) {
                throw std::logic_error("table " + spec.name + ": text in a merged-over cell");
            }
        }
    }
}

} // namespace

CellSpec number(const char* text, double value) {
    CellSpec cell(text);
    cell.numeric = true;
    cell.value = value;
    return cell;
}

void drawTable(PageCanvas& canvas, const TableSpec& spec) {
    checkSpec(spec);
    // Holds one more edge than there are columns, so the right edge of column c is columnLeft[c +
    // 1]; left 60 with widths {190, 60} gives {60, 250, 310}.
    std::vector<float> columnLeft{spec.left};
    for (float width : spec.columnWidths) {
        columnLeft.push_back(columnLeft.back() + width);
    }
    TruthTable truth;
    truth.name = spec.name;
    truth.rows = static_cast<int>(spec.rows.size());
    truth.columns = static_cast<int>(spec.columnWidths.size());
    truth.ruled = spec.ruled;

    Keelson::PDFContents& page = canvas.contents();
    page.setLineWidth(0.6f);
    for (int r = 0; r < truth.rows; ++r) {
        for (int c = 0; c < truth.columns; ++c) {
            if (covered(spec, r, c)) {
                continue;
            }
            const Merge span = spanOf(spec, r, c);
            const float left = columnLeft[c];
            // c + columnSpan picks the right edge of the last spanned column; checkSpec keeps it
            // inside columnLeft.
            const float right = columnLeft[c + span.columnSpan];
            // PDF y grows upwards, so rows step down from spec.top; a two-row cell of 22-point
            // rows at top 710 reaches down to 666.
            const float top = spec.top - spec.rowHeight * static_cast<float>(r);
            const float bottom = top - spec.rowHeight * static_cast<float>(span.rowSpan);
            // Only row 0 is header, so a second header row is neither shaded nor bold, except
            // where a merge anchored in row 0 covers it.
            const bool header = r == 0;
            if (header && spec.shadedHeader) {
                // The fill comes before the stroke so the rule stays visible over the shading.
                page.setRGBColorFill(222, 230, 244);
                page.rectangle(left, bottom, right - left, top - bottom);
                page.fill();
                page.resetRGBColorFill();
            }
            if (spec.ruled) {
                page.rectangle(left, bottom, right - left, top - bottom);
                page.stroke();
            }
            const CellSpec& cell = spec.rows[r][c];
            // An empty cell keeps its rule but gets no TruthCell.
            if (cell.text.empty()) {
                continue;
            }
            // Puts the baseline 0.35 of the font size below the cell's centre: size 9, top 710,
            // height 22 gives centre 699 and baseline 695.85.
            const float baseline = (top + bottom) / 2 - spec.fontSize * 0.35f;
            if (cell.numeric) {
                canvas.rightAlignedText(right - kPadding, baseline, spec.fontSize, cell.text);
            } else {
                canvas.text(left + kPadding, baseline, spec.fontSize, cell.text, Face::Gothic,
                            header && spec.fauxBoldHeader);
            }
            truth.cells.push_back(TruthCell{r, c, span.rowSpan, span.columnSpan, cell.text,
                                            cell.numeric, cell.value});
        }
    }
    canvas.truth().tables.push_back(truth);
}

} // namespace Corpus
