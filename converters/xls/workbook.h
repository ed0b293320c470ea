#pragma once

#include <unicode/unistr.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Converter::Xls {

// Rows and columns an Excel 97-2003 worksheet has.
inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxColumns = 256;
// The longest text a cell holds, in UTF-16 code units; longer text is cut.
inline constexpr int kMaxCellText = 32767;

// The sheet's standard font size, and the range of sizes a cell may take, in points.
inline constexpr double kStandardFontSize = 11;
inline constexpr double kMinFontSize = 1;
inline constexpr double kMaxFontSize = 409;
// The largest row height Excel 97-2003 keeps, in points.
inline constexpr double kMaxRowHeight = 409;

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Rgb& other) const = default;
};

enum class HorizontalAlignment : std::uint8_t { General = 0, Left = 1, Center = 2, Right = 3 };

// How a cell looks: its number format ("General" or an Excel format code) and a few attributes.
struct CellStyle {
    icu::UnicodeString numberFormat = icu::UnicodeString(u"General");
    bool bold = false;
    double fontSize = kStandardFontSize; // points, kept to whole twentieths
    bool wrapText = false;
    bool bordered = false; // thin black lines on all four sides
    HorizontalAlignment horizontal = HorizontalAlignment::General;
    bool verticallyCentered = false; // otherwise at the bottom
    int rotation = 0;                // text turned counter-clockwise in degrees, -90 to 90
    // Solid background and text colour (none: automatic). A workbook shows at most 55 distinct
    // colours; further ones take the nearest of those.
    std::optional<Rgb> fill;
    std::optional<Rgb> fontColour;

    bool operator==(const CellStyle& other) const = default;
};

struct CellRange {
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;

    bool overlaps(const CellRange& other) const;
};

// The distinct cell styles of a workbook, numbered in the order they were first used.
class StyleTable {
public:
    std::uint16_t intern(const CellStyle& style);
    const std::vector<CellStyle>& styles() const { return m_styles; }

private:
    std::vector<CellStyle> m_styles;
};

struct Cell {
    std::variant<std::monostate, icu::UnicodeString, double> value; // monostate: blank
    std::uint16_t style = 0; // index into the workbook's StyleTable
};

// One worksheet: cells by (row, column), merged ranges and column widths. Positions count from
// zero; a position outside the sheet throws std::out_of_range.
class Worksheet {
public:
    Worksheet(icu::UnicodeString name, StyleTable& styles);

    const icu::UnicodeString& name() const { return m_name; }

    // Empty text leaves the cell empty.
    void setText(int row, int column, const icu::UnicodeString& text, const CellStyle& style = {});
    // A cell without value that still shows its style (borders).
    void setBlank(int row, int column, const CellStyle& style);
    // Throws std::invalid_argument for infinity or NaN, which a cell cannot hold.
    void setNumber(int row, int column, double value, const CellStyle& style = {});
    // Throws std::invalid_argument for a range overlapping one merged before; a single cell is
    // not merged.
    void mergeCells(const CellRange& range);
    // Width in characters of the standard font's digit "0" (Excel's unit), at most 255.
    void setColumnWidth(int column, double characters);
    // Height in points, at most kMaxRowHeight; rows without one fit their content.
    void setRowHeight(int row, double points);

    using CellMap = std::map<std::pair<int, int>, Cell>; // by row, then column
    const CellMap& cells() const { return m_cells; }
    const std::vector<CellRange>& mergedRanges() const { return m_merged; }
    const std::map<int, double>& columnWidths() const { return m_columnWidths; }
    const std::map<int, double>& rowHeights() const { return m_rowHeights; }

private:
    void checkPosition(int row, int column) const;

    icu::UnicodeString m_name;
    StyleTable& m_styles;
    CellMap m_cells;
    std::vector<CellRange> m_merged;
    std::map<int, double> m_columnWidths;
    std::map<int, double> m_rowHeights;
};

// An Excel 97-2003 workbook built in memory and written whole.
class Workbook {
public:
    // A new sheet named after wantedName, made valid and unique among the sheets before it.
    Worksheet& addSheet(const icu::UnicodeString& wantedName);
    const std::vector<std::unique_ptr<Worksheet>>& sheets() const { return m_sheets; }
    const StyleTable& styles() const { return m_styles; }

    // The workbook stream of BIFF8 records, padded to the compound file's minimum stream size.
    // A workbook without sheets gets one empty sheet, as Excel requires one.
    std::string workbookStream() const;
    // The bytes of the .xls file: the workbook stream inside a compound file.
    std::string fileBytes() const;

private:
    StyleTable m_styles;
    std::vector<std::unique_ptr<Worksheet>> m_sheets;
};

} // namespace Converter::Xls
