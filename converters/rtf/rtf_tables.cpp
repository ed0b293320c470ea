/*
 * Writes a Table as RTF rows. rowCount takes the larger of the number of listed row heights and
 * the lowest row any cell reaches. cellOwners maps each grid slot to the cell that covers it, and
 * tableRow reads that map to turn spans into wide cells and vertically merged cells. Borders and
 * fills get their colours from the shared colour table through colourIndex.
 */
#include "rtf_serializer.h"

#include <algorithm>

namespace Rtf {
namespace {

int rowCount(const Table& table) {
    int rows = static_cast<int>(table.rowHeights.size());
    for (const TableCell& cell : table.cells) {
        // A rowSpan below 1 counts as 1. Example: a cell at row 2 with rowSpan 3 needs 5 rows.
        rows = std::max(rows, cell.row + std::max(1, cell.rowSpan));
    }
    return rows;
}

// For every grid position the index of the cell covering it, -1 where none does. Spans are
// cut at the grid's edge; a cell that would overlap an earlier one is left out.
std::vector<std::vector<int>> cellOwners(const Table& table, int rows) {
    const int columns = static_cast<int>(table.columnWidths.size());
    std::vector<std::vector<int>> owners(static_cast<std::size_t>(rows),
                                         std::vector<int>(static_cast<std::size_t>(columns), -1));
    for (std::size_t index = 0; index < table.cells.size(); ++index) {
        const TableCell& cell = table.cells[index];
        // Cells with a negative position or a column past the last one are skipped; spans that run
        // past the bottom or the right edge are cut by lastRow and lastColumn.
        if (cell.row < 0 || cell.column < 0 || cell.column >= columns) {
            continue;
        }
        const int lastRow = std::min(rows, cell.row + std::max(1, cell.rowSpan));
        const int lastColumn = std::min(columns, cell.column + std::max(1, cell.columnSpan));
        // All slots are checked before any is claimed, so an overlapping cell claims no slot at
        // all and earlier cells in the list win. Example: of two cells both at (0,0), the second
        // is dropped.
        bool free = true;
        for (int r = cell.row; r < lastRow; ++r) {
            for (int c = cell.column; c < lastColumn; ++c) {
                free = free && owners[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] < 0;
            }
        }
        if (!free) {
            continue;
        }
        for (int r = cell.row; r < lastRow; ++r) {
            for (int c = cell.column; c < lastColumn; ++c) {
                owners[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                    static_cast<int>(index);
            }
        }
    }
    return owners;
}

} // namespace

std::string Serializer::cellBorders(const Table& table, const TableCell* cell) {
    if (!table.ruled) {
        return {};
    }
    // The width is kept between 1 and 75 twips; for example, 0.5 points gives 10 and 5 points is
    // cut from 100 to 75.
    const long width = std::clamp(twips(table.ruleWidth), 1L, 75L);
    const std::string border =
        "\\brdrs\\brdrw" + std::to_string(width) +
        (table.ruleColour == Colour{} ? std::string()
                                      : "\\brdrcf" + std::to_string(colourIndex(table.ruleColour)));
    std::string out;
    // A grid slot with no cell (null) gets all four sides; a real cell gets only the sides its
    // flags request.
    if (!cell || cell->ruleTop) {
        out += "\\clbrdrt" + border;
    }
    if (!cell || cell->ruleLeft) {
        out += "\\clbrdrl" + border;
    }
    if (!cell || cell->ruleBottom) {
        out += "\\clbrdrb" + border;
    }
    if (!cell || cell->ruleRight) {
        out += "\\clbrdrr" + border;
    }
    return out;
}

std::string Serializer::table(const Table& table) {
    const int rows = rowCount(table);
    // A table with no rows or no column widths writes nothing.
    if (rows == 0 || table.columnWidths.empty()) {
        return {};
    }
    const std::vector<std::vector<int>> owners = cellOwners(table, rows);
    std::string out;
    for (int row = 0; row < rows; ++row) {
        out += tableRow(table, owners, row);
    }
    return out;
}

// One \trowd ... \row: a horizontal span is one wide cell, a vertical span is a first cell
// (\clvmgf) and continuation cells (\clvmrg) below it.
std::string Serializer::tableRow(const Table& table, const std::vector<std::vector<int>>& owners,
                                 int row) {
    const std::vector<int>& rowOwners = owners[static_cast<std::size_t>(row)];
    const int columns = static_cast<int>(table.columnWidths.size());
    // \trgaph28 sets the half-gap between cells to 28 twips, and \trleft shifts the row by the
    // table's left position.
    std::string definition = "\\trowd\\trgaph28\\trleft" + std::to_string(twips(table.left));
    // Rows beyond rowHeights, or with a height of 0 or less, get no \trrh.
    const double height = static_cast<std::size_t>(row) < table.rowHeights.size()
                              ? table.rowHeights[static_cast<std::size_t>(row)]
                              : 0.0;
    if (height > 0) {
        definition += "\\trrh" + std::to_string(twips(height));
    }
    std::string contents;
    // \cellx is the absolute right edge of a cell, so the widths accumulate from table.left.
    // Example: left 0 and a cell spanning widths of 100 and 50 points gives \cellx3000.
    double right = table.left;
    for (int column = 0; column < columns;) {
        const int owner = rowOwners[static_cast<std::size_t>(column)];
        const TableCell* cell =
            owner >= 0 ? &table.cells[static_cast<std::size_t>(owner)] : nullptr;
        // The span is cut at the grid's edge; an empty slot counts as one column.
        const int span =
            cell ? std::min(columns, cell->column + std::max(1, cell->columnSpan)) - column : 1;
        for (int c = column; c < column + span; ++c) {
            right += table.columnWidths[static_cast<std::size_t>(c)];
        }
        // The first row of a vertical span is marked \clvmgf, and every lower row covered by the
        // same cell is marked \clvmrg.
        if (cell && cell->row == row && cell->rowSpan > 1) {
            definition += "\\clvmgf";
        } else if (cell && cell->row < row) {
            definition += "\\clvmrg";
        }
        definition += cellBorders(table, cell);
        if (cell && cell->fill) {
            definition += "\\clcbpat" + std::to_string(colourIndex(*cell->fill));
        }
        definition += "\\cellx" + std::to_string(twips(right));

        // Content is written only in the cell's own first row. Paragraphs are separated by \par
        // and the last is closed by \cell, so each \cellx in the definition has exactly one \cell
        // in the contents.
        if (cell && cell->row == row && !cell->paragraphs.empty()) {
            for (std::size_t index = 0; index < cell->paragraphs.size(); ++index) {
                contents += paragraph(cell->paragraphs[index], true, {});
                contents += index + 1 < cell->paragraphs.size() ? "\\par\n" : "\\cell\n";
            }
        } else {
            // Empty slots and the continuation rows of merged cells still need a \cell to keep
            // that count.
            contents += "\\pard\\plain\\intbl\\cell\n";
        }
        column += span;
    }
    return definition + "\n" + contents + "\\row\n";
}

} // namespace Rtf
