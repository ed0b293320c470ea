// The BIFF8 records of a workbook: the globals (cell formats, sheets and shared strings), then
// one substream per sheet.
#include "biff_records.h"
#include "cell_formats.h"
#include "compound_file.h"
#include "little_endian.h"
#include "shared_strings.h"
#include "workbook.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace Converter::Xls {
namespace {

// BOF substream types: workbook globals and worksheet.
constexpr std::uint16_t kGlobalsSubstream = 0x0005;
constexpr std::uint16_t kSheetSubstream = 0x0010;
// Code page 1200 marks the strings as UTF-16.
constexpr std::uint16_t kUtf16CodePage = 1200;

constexpr std::size_t kRowsPerBlock = 32;
// Each range takes 8 bytes after a 2-byte count, so a full MERGEDCELLS body is 2 + 1026 * 8 = 8210
// bytes.
constexpr std::size_t kRangesPerMergeRecord = 1026;

// Height for rows without a set one: 270 twips, which is 13.5 points.
constexpr std::uint16_t kRowHeightTwips = 270;

std::string bof(std::uint16_t substream) {
    std::string body;
    putU16(body, 0x0600); // BIFF8
    putU16(body, substream);
    putU16(body, 0x0DBB);     // build
    putU16(body, 0x07CC);     // year
    putU32(body, 0x000040C1); // file history flags
    // lowest BIFF version that reads the file, and the version that wrote it
    putU32(body, 0x00000106);
    return body;
}

std::string u16Body(std::uint16_t value) {
    std::string body;
    putU16(body, value);
    return body;
}

std::string window1() {
    std::string body;
    putU16(body, 0);      // left
    putU16(body, 0);      // top
    putU16(body, 0x4000); // width
    putU16(body, 0x2000); // height
    putU16(body, 0x0038); // scroll bars and sheet tabs shown
    putU16(body, 0);      // active sheet
    putU16(body, 0);      // first visible tab
    putU16(body, 1);      // selected sheets
    putU16(body, 0x0258); // tab bar width ratio
    return body;
}

std::string cellHeader(int row, int column, std::uint16_t style) {
    std::string body;
    putU16(body, static_cast<std::uint32_t>(row));
    putU16(body, static_cast<std::uint32_t>(column));
    // A cell's XF index is its StyleTable index shifted by kFirstCellXf, so style 0 becomes XF
    // kFirstCellXf.
    putU16(body, kFirstCellXf + style);
    return body;
}

void appendCell(std::string& out, const std::pair<int, int>& position, const Cell& cell,
                const SharedStrings& strings) {
    std::string body = cellHeader(position.first, position.second, cell.style);
    if (const auto* text = std::get_if<icu::UnicodeString>(&cell.value)) {
        // indexOf throws for text missing from strings, so every text cell must have been added
        // first, as workbookStream does.
        putU32(body, strings.indexOf(*text));
        appendRecord(out, RecordType::LabelSst, body);
    } else if (std::holds_alternative<std::monostate>(cell.value)) {
        appendRecord(out, RecordType::Blank, body);
    } else {
        putF64(body, std::get<double>(cell.value));
        appendRecord(out, RecordType::Number, body);
    }
}

std::string columnInfo(int column, double characters) {
    // Width is stored in 1/256 of a character: 10.5 characters give 2688.
    const auto width = static_cast<std::uint32_t>(std::lround(characters * 256));
    std::string body;
    putU16(body, static_cast<std::uint32_t>(column));
    putU16(body, static_cast<std::uint32_t>(column));
    putU16(body, width);
    putU16(body, kDefaultCellXf);
    putU16(body, width == 0 ? 0x0001 : 0); // a zero width hides the column
    putU16(body, 0);
    return body;
}

struct RowExtent {
    int firstColumn = 0;
    int endColumn = 0;
    std::optional<double> height; // points; none: the row fits its content
};

std::string rowRecord(int row, const RowExtent& extent) {
    std::string body;
    putU16(body, static_cast<std::uint32_t>(row));
    putU16(body, static_cast<std::uint32_t>(extent.firstColumn));
    putU16(body, static_cast<std::uint32_t>(extent.endColumn));
    // Heights are stored in twentieths of a point: 15 points give 300.
    putU16(body, extent.height ? static_cast<std::uint32_t>(std::lround(*extent.height * 20))
                               : kRowHeightTwips);
    putU16(body, 0);
    putU16(body, 0);
    // 0x40: the height is set rather than fitted to the content
    putU32(body,
           0x00000100u | (extent.height ? 0x40u : 0u) | (std::uint32_t{kDefaultCellXf} << 16));
    return body;
}

std::map<int, RowExtent> rowExtents(const Worksheet& sheet) {
    std::map<int, RowExtent> rows;
    // The cell map runs by row, then column. The first cell met in a row therefore has its
    // smallest column, and the last one sets endColumn one past its largest: cells at (3, 2) and
    // (3, 7) give 2 and 8.
    for (const auto& [position, cell] : sheet.cells()) {
        const auto [it, added] = rows.try_emplace(position.first);
        if (added) {
            it->second.firstColumn = position.second;
        }
        it->second.endColumn = position.second + 1;
    }
    for (const auto& [row, points] : sheet.rowHeights()) {
        // A row with a height but no cells keeps an extent of 0 to 0, which dimensions skips when
        // it works out the columns.
        rows[row].height = points;
    }
    return rows;
}

// The used area: every row with a ROW record, every column with a cell.
std::string dimensions(const std::map<int, RowExtent>& rows) {
    std::uint32_t firstRow = 0, endRow = 0, firstColumn = 0, endColumn = 0;
    if (!rows.empty()) {
        firstRow = static_cast<std::uint32_t>(rows.begin()->first);
        endRow = static_cast<std::uint32_t>(rows.rbegin()->first + 1);
        // Starts above every real column so the min picks the first used one.
        firstColumn = kMaxColumns;
        for (const auto& [row, extent] : rows) {
            if (extent.endColumn > extent.firstColumn) {
                firstColumn = std::min(firstColumn, static_cast<std::uint32_t>(extent.firstColumn));
                endColumn = std::max(endColumn, static_cast<std::uint32_t>(extent.endColumn));
            }
        }
        // When no row has cells, endColumn stays 0 and this turns the start value of 256 back into
        // 0.
        firstColumn = std::min(firstColumn, endColumn);
    }
    std::string body;
    putU32(body, firstRow);
    putU32(body, endRow);
    putU16(body, firstColumn);
    putU16(body, endColumn);
    putU16(body, 0);
    return body;
}

// Rows in blocks of 32: the ROW records of a block, then the cells of its rows.
void appendRows(std::string& out, const Worksheet& sheet, const std::map<int, RowExtent>& rows,
                const SharedStrings& strings) {
    auto blockStart = rows.begin();
    while (blockStart != rows.end()) {
        // Blocks are fixed 32-row bands (rows 0-31, 32-63 and so on); rows 5 and 40 fall in blocks
        // 0 and 1.
        const int block = blockStart->first / static_cast<int>(kRowsPerBlock);
        auto blockEnd = blockStart;
        for (; blockEnd != rows.end() && blockEnd->first / static_cast<int>(kRowsPerBlock) == block;
             ++blockEnd) {
            appendRecord(out, RecordType::Row, rowRecord(blockEnd->first, blockEnd->second));
        }
        const int firstRow = block * static_cast<int>(kRowsPerBlock);
        // Every row with cells is in rows, so the cells between the band's bounds all belong to
        // rows whose ROW records were just written.
        const auto cellsEnd =
            sheet.cells().lower_bound({firstRow + static_cast<int>(kRowsPerBlock), 0});
        for (auto it = sheet.cells().lower_bound({firstRow, 0}); it != cellsEnd; ++it) {
            appendCell(out, it->first, it->second, strings);
        }
        blockStart = blockEnd;
    }
}

std::string window2(bool selected) {
    std::string body;
    // grid lines, headers, zeros, automatic grid colour, outline symbols; the first sheet is
    // the selected and active one
    putU16(body, selected ? 0x06B6 : 0x00B6);
    putU16(body, 0);    // top row shown
    putU16(body, 0);    // left column shown
    putU16(body, 0x40); // grid colour
    putU16(body, 0);
    putU16(body, 0); // zoom in page break preview: default
    putU16(body, 0); // zoom in normal view: default
    putU16(body, 0);
    putU16(body, 0);
    return body;
}

void appendMergedCells(std::string& out, const std::vector<CellRange>& ranges) {
    // 2500 ranges go out as records of 1026, 1026 and 448.
    for (std::size_t first = 0; first < ranges.size(); first += kRangesPerMergeRecord) {
        const std::size_t count = std::min(kRangesPerMergeRecord, ranges.size() - first);
        std::string body;
        putU16(body, static_cast<std::uint32_t>(count));
        for (std::size_t i = first; i < first + count; ++i) {
            putU16(body, static_cast<std::uint32_t>(ranges[i].firstRow));
            putU16(body, static_cast<std::uint32_t>(ranges[i].lastRow));
            putU16(body, static_cast<std::uint32_t>(ranges[i].firstColumn));
            putU16(body, static_cast<std::uint32_t>(ranges[i].lastColumn));
        }
        appendRecord(out, RecordType::MergedCells, body);
    }
}

void appendSheet(std::string& out, const Worksheet& sheet, bool first,
                 const SharedStrings& strings) {
    appendRecord(out, RecordType::Bof, bof(kSheetSubstream));
    appendRecord(out, RecordType::DefaultColumnWidth, u16Body(8));
    for (const auto& [column, characters] : sheet.columnWidths()) {
        appendRecord(out, RecordType::ColumnInfo, columnInfo(column, characters));
    }
    const std::map<int, RowExtent> rows = rowExtents(sheet);
    // DIMENSIONS uses the same extents as the ROW records, so the used area also covers rows that
    // only have a height.
    appendRecord(out, RecordType::Dimensions, dimensions(rows));
    appendRows(out, sheet, rows, strings);
    appendRecord(out, RecordType::Window2, window2(first));
    appendMergedCells(out, sheet.mergedRanges());
    appendRecord(out, RecordType::Eof, {});
}

std::string boundSheet(const icu::UnicodeString& name) {
    std::string body;
    putU32(body, 0); // stream offset of the sheet's BOF, patched later
    putU8(body, 0);  // visible
    putU8(body, 0);  // worksheet
    putShortString(body, name);
    return body;
}

} // namespace

std::string Workbook::workbookStream() const {
    // The fallback sheet needs a StyleTable to bind to; having no cells, it never adds a style,
    // and both locals outlive every use of the pointers in sheets.
    StyleTable emptyStyles;
    Worksheet emptySheet(icu::UnicodeString(u"Sheet1"), emptyStyles);
    std::vector<const Worksheet*> sheets;
    for (const auto& sheet : m_sheets) {
        sheets.push_back(sheet.get());
    }
    if (sheets.empty()) {
        sheets.push_back(&emptySheet);
    }

    SharedStrings strings;
    // All texts from all sheets are collected first, because the SST goes in the globals ahead of
    // every sheet and appendCell looks indices up in it.
    for (const Worksheet* sheet : sheets) {
        for (const auto& [position, cell] : sheet->cells()) {
            if (const auto* text = std::get_if<icu::UnicodeString>(&cell.value)) {
                strings.add(*text);
            }
        }
    }

    std::string out;
    appendRecord(out, RecordType::Bof, bof(kGlobalsSubstream));
    appendRecord(out, RecordType::CodePage, u16Body(kUtf16CodePage));
    appendRecord(out, RecordType::Window1, window1());
    appendCellFormats(out, m_styles.styles());
    std::vector<std::size_t> sheetOffsetFields;
    for (const Worksheet* sheet : sheets) {
        // The offset field opens the BOUNDSHEET body, 4 bytes past the record header, and is
        // filled in once the sheet's BOF position is known.
        sheetOffsetFields.push_back(out.size() + 4);
        appendRecord(out, RecordType::BoundSheet, boundSheet(sheet->name()));
    }
    strings.appendRecords(out);
    appendRecord(out, RecordType::Eof, {});

    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // Before appendSheet runs, out.size() is where this sheet's BOF will start; sheets are
        // written in the order of their BOUNDSHEET records.
        patchU32(out, sheetOffsetFields[i], static_cast<std::uint32_t>(out.size()));
        appendSheet(out, *sheets[i], i == 0, strings);
    }
    if (out.size() < kMinimumStreamSize) {
        // The padding zeros follow the last sheet's EOF.
        out.resize(kMinimumStreamSize, '\0');
    }
    return out;
}

} // namespace Converter::Xls
