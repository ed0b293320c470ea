/*
 * Implements the in-memory workbook model. Worksheet setters check positions against the Excel
 * 97-2003 limits and intern each style into the StyleTable the workbook shares with its sheets, so
 * cells keep only a style index. Cells live in a map keyed by (row, column), so a later write to a
 * position replaces the earlier one. Workbook::addSheet makes each name unique among the sheets
 * before it, and fileBytes wraps the stream from workbookStream into a compound file.
 */
#include "workbook.h"

#include "compound_file.h"
#include "sheet_names.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Converter::Xls {
namespace {

std::string describe(int row, int column) {
    return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

} // namespace

// Ranges are inclusive at both ends, so rows 0-2 and 2-5 overlap on row 2; both the rows and the
// columns must overlap.
bool CellRange::overlaps(const CellRange& other) const {
    return firstRow <= other.lastRow && other.firstRow <= lastRow &&
           firstColumn <= other.lastColumn && other.firstColumn <= lastColumn;
}

std::uint16_t StyleTable::intern(const CellStyle& style) {
    // Linear search by value equality: an equal style gets its first index back, so indices stay
    // in first-use order and fit in uint16_t.
    const auto found = std::find(m_styles.begin(), m_styles.end(), style);
    if (found != m_styles.end()) {
        return static_cast<std::uint16_t>(found - m_styles.begin());
    }
    if (m_styles.size() >= 4000) { // Excel 97-2003 keeps about 4000 cell formats
        throw std::length_error("workbook has more than 4000 distinct cell styles");
    }
    m_styles.push_back(style);
    return static_cast<std::uint16_t>(m_styles.size() - 1);
}

Worksheet::Worksheet(icu::UnicodeString name, StyleTable& styles)
    : m_name(std::move(name)), m_styles(styles) {}

void Worksheet::checkPosition(int row, int column) const {
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) {
        throw std::out_of_range("cell at " + describe(row, column) +
                                " lies outside an Excel 97-2003 worksheet");
    }
}

void Worksheet::setText(int row, int column, const icu::UnicodeString& text,
                        const CellStyle& style) {
    checkPosition(row, column);
    // Empty text removes any value and style the position held before.
    if (text.isEmpty()) {
        m_cells.erase({row, column});
        return;
    }
    icu::UnicodeString kept(text);
    if (kept.length() > kMaxCellText) {
        // If unit 32766 is a lead surrogate, its trail would be cut off, so the text ends at 32766
        // units instead of 32767.
        const int end =
            U16_IS_LEAD(kept.charAt(kMaxCellText - 1)) ? kMaxCellText - 1 : kMaxCellText;
        kept.truncate(end);
    }
    m_cells[{row, column}] = Cell{kept, m_styles.intern(style)};
}

void Worksheet::setBlank(int row, int column, const CellStyle& style) {
    checkPosition(row, column);
    m_cells[{row, column}] = Cell{std::monostate(), m_styles.intern(style)};
}

void Worksheet::setNumber(int row, int column, double value, const CellStyle& style) {
    checkPosition(row, column);
    if (!std::isfinite(value)) {
        throw std::invalid_argument("cell at " + describe(row, column) +
                                    " cannot hold an infinite or undefined number");
    }
    m_cells[{row, column}] = Cell{value, m_styles.intern(style)};
}

void Worksheet::mergeCells(const CellRange& range) {
    checkPosition(range.firstRow, range.firstColumn);
    checkPosition(range.lastRow, range.lastColumn);
    if (range.firstRow > range.lastRow || range.firstColumn > range.lastColumn) {
        throw std::invalid_argument("merged range from " +
                                    describe(range.firstRow, range.firstColumn) + " to " +
                                    describe(range.lastRow, range.lastColumn) + " is reversed");
    }
    // A single cell is accepted and dropped, so it never blocks a later overlapping merge.
    if (range.firstRow == range.lastRow && range.firstColumn == range.lastColumn) {
        return;
    }
    for (const CellRange& merged : m_merged) {
        if (merged.overlaps(range)) {
            throw std::invalid_argument("merged range from " +
                                        describe(range.firstRow, range.firstColumn) +
                                        " overlaps one merged before");
        }
    }
    m_merged.push_back(range);
}

void Worksheet::setColumnWidth(int column, double characters) {
    // Row 0 is always valid, so this checks only the column.
    checkPosition(0, column);
    if (!std::isfinite(characters) || characters < 0) {
        throw std::invalid_argument("column " + std::to_string(column) +
                                    " cannot have a negative or undefined width");
    }
    m_columnWidths[column] = std::min(characters, 255.0);
}

void Worksheet::setRowHeight(int row, double points) {
    checkPosition(row, 0);
    if (!std::isfinite(points) || points < 0) {
        throw std::invalid_argument("row " + std::to_string(row) +
                                    " cannot have a negative or undefined height");
    }
    m_rowHeights[row] = std::min(points, kMaxRowHeight);
}

Worksheet& Workbook::addSheet(const icu::UnicodeString& wantedName) {
    std::vector<icu::UnicodeString> taken;
    for (const auto& sheet : m_sheets) {
        taken.push_back(sheet->name());
    }
    // Sheets sit behind unique_ptr so the returned reference stays valid as m_sheets grows; each
    // sheet keeps a reference to m_styles and must not outlive this workbook.
    m_sheets.push_back(std::make_unique<Worksheet>(validSheetName(wantedName, taken), m_styles));
    return *m_sheets.back();
}

std::string Workbook::fileBytes() const {
    return buildCompoundFile({{"Workbook", workbookStream()}});
}

} // namespace Converter::Xls
