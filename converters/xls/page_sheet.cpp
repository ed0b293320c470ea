#include "page_sheet.h"

#include "number_recogniser.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace Converter::Xls {
namespace {

constexpr double kEdgeTolerance = 3.0; // points within which two column edges are one
// Text starting this far outside the tables gets a column of its own; text nearer goes into the
// tables' outer columns rather than into a sliver of a column.
constexpr double kOwnColumnMinimum = 24.0;
constexpr double kDefaultLineHeight = 12.0;
constexpr double kMinimumTableRowHeight = 13.5; // fits the sheet's 11-point font
// A row's height for text larger than the standard font, as a multiple of the font size.
constexpr double kLineSpacing = 1.3;

// Excel measures a column in digits of the standard font: about 7 pixels each plus 5 pixels of
// margin, at 96 pixels per inch.
double charactersForWidth(double points) {
    const double pixels = points * 96.0 / 72.0;
    return std::clamp((pixels - 5.0) / 7.0, 0.0, 255.0);
}

icu::UnicodeString toUnicode(const std::u16string& text) {
    return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

// The sheet's column edges: the tables' column edges, with a column added on the left or right
// for text that starts well outside them.
class ColumnGrid {
public:
    explicit ColumnGrid(const Layout::PageLayout& page) {
        for (const Layout::Table& table : page.tables) {
            m_edges.insert(m_edges.end(), table.columnEdges.begin(), table.columnEdges.end());
        }
        if (m_edges.empty()) {
            return;
        }
        std::sort(m_edges.begin(), m_edges.end());
        std::vector<double> merged;
        for (double edge : m_edges) {
            if (merged.empty() || edge - merged.back() > kEdgeTolerance) {
                merged.push_back(edge);
            }
        }
        m_edges = merged;
        double leftmost = m_edges.front();
        double rightmost = m_edges.back();
        bool textRightOfTables = false;
        for (const Layout::TextBlock& block : page.blocks) {
            leftmost = std::min(leftmost, block.box.left);
            if (block.box.left > m_edges.back() + kOwnColumnMinimum) {
                textRightOfTables = true;
                rightmost = std::max(rightmost, block.box.right);
            }
        }
        if (leftmost < m_edges.front() - kOwnColumnMinimum) {
            m_edges.insert(m_edges.begin(), leftmost);
        }
        if (textRightOfTables) {
            m_edges.push_back(rightmost);
        }
    }

    int columnCount() const {
        return m_edges.size() < 2 ? 1 : static_cast<int>(m_edges.size()) - 1;
    }
    bool hasEdges() const { return m_edges.size() >= 2; }
    double widthOf(int column) const { return m_edges[column + 1] - m_edges[column]; }

    // The column whose span holds x (the first or last one beyond the edges).
    int columnAt(double x) const {
        int column = 0;
        for (int i = 0; i + 1 < static_cast<int>(m_edges.size()); ++i) {
            if (m_edges[i] <= x + kEdgeTolerance) {
                column = i;
            }
        }
        return column;
    }

    // The index of the edge nearest to x.
    int edgeNear(double x) const {
        int best = 0;
        for (int i = 1; i < static_cast<int>(m_edges.size()); ++i) {
            if (std::abs(m_edges[i] - x) < std::abs(m_edges[best] - x)) {
                best = i;
            }
        }
        return best;
    }

private:
    std::vector<double> m_edges;
};

bool insideGrid(const Layout::Table& table, const Layout::TableCell& cell) {
    return cell.row >= 0 && cell.column >= 0 && cell.rowSpan >= 1 && cell.columnSpan >= 1 &&
           cell.row + cell.rowSpan <= table.rowCount() &&
           cell.column + cell.columnSpan <= table.columnCount();
}

HorizontalAlignment alignmentOf(const Layout::TableCell& cell) {
    if (cell.paragraphs.empty()) {
        return HorizontalAlignment::General;
    }
    switch (cell.paragraphs.front().alignment) {
    case Layout::Alignment::Center:
        return HorizontalAlignment::Center;
    case Layout::Alignment::Right:
        return HorizontalAlignment::Right;
    case Layout::Alignment::Left:
    case Layout::Alignment::Justified:
        break;
    }
    return HorizontalAlignment::General;
}

// A line's turn as a cell can show it: -90 to 90 degrees; text upside down shows upright.
int cellRotation(double degrees) {
    if (!std::isfinite(degrees)) {
        return 0;
    }
    const double turned = std::remainder(degrees, 360.0); // -180 to 180
    return std::abs(turned) <= 90 ? static_cast<int>(std::lround(turned)) : 0;
}

int clampColumn(int column) {
    return std::clamp(column, 0, kMaxColumns - 1);
}

// The look of the line's first run: bold or not, its colour, and its size to the half point.
void takeFontOf(const Layout::PageLayout& page, const Layout::TextLine& line, CellStyle& style) {
    if (line.runs.empty()) {
        return;
    }
    const int index = line.runs.front().styleIndex;
    if (index < 0 || index >= static_cast<int>(page.styles.size())) {
        return;
    }
    const Layout::TextStyle& text = page.styles[static_cast<std::size_t>(index)];
    style.bold = text.bold;
    if (text.color != Layout::Color{}) { // black stays the automatic colour
        style.fontColour = Rgb{text.color.red, text.color.green, text.color.blue};
    }
    if (text.size > 0 && std::isfinite(text.size)) {
        style.fontSize = std::clamp(std::round(text.size * 2) / 2, kMinFontSize, kMaxFontSize);
    }
}

// One cell from text as found on the page: a number when the text is one, else the text.
void putValue(Worksheet& sheet, int row, int column, const std::u16string& text, CellStyle style) {
    const icu::UnicodeString value = toUnicode(text);
    if (value.indexOf(u'\n') >= 0) {
        style.wrapText = true;
        sheet.setText(row, column, value, style);
    } else if (const auto number = recogniseNumber(value)) {
        style.numberFormat = number->numberFormat;
        sheet.setNumber(row, column, number->value, style);
    } else {
        sheet.setText(row, column, value, style);
    }
}

class SheetFiller {
public:
    SheetFiller(const Layout::PageLayout& page, Workbook& book)
        : m_page(page), m_book(book), m_grid(page) {}

    PageSheetResult fill() {
        startSheet();
        for (const Layout::FlowItem& item : flow()) {
            if (item.kind == Layout::FlowItem::Kind::Table) {
                addTable(m_page.tables[static_cast<std::size_t>(item.index)]);
            } else {
                addBlock(m_page.blocks[static_cast<std::size_t>(item.index)]);
            }
        }
        return m_result;
    }

private:
    void startSheet() {
        m_sheet = &m_book.addSheet(
            icu::UnicodeString::fromUTF8("Page " + std::to_string(m_page.index + 1)));
        ++m_result.sheets;
        m_nextRow = 0;
        if (m_grid.hasEdges()) {
            for (int column = 0; column < std::min(m_grid.columnCount(), kMaxColumns); ++column) {
                m_sheet->setColumnWidth(column, charactersForWidth(m_grid.widthOf(column)));
            }
        }
    }

    // A page longer than a sheet goes on in a further sheet; a table moves there whole when
    // it fits one.
    void makeRoom(int rows) {
        if (m_nextRow > 0 && m_nextRow + std::min(rows, kMaxRows) > kMaxRows) {
            startSheet();
        }
    }

    // The reading order, or blocks and tables top to bottom when the page has none.
    std::vector<Layout::FlowItem> flow() const {
        std::vector<Layout::FlowItem> items;
        const auto blockCount = static_cast<int>(m_page.blocks.size());
        const auto tableCount = static_cast<int>(m_page.tables.size());
        for (const Layout::FlowItem& item : m_page.readingOrder) {
            const int count = item.kind == Layout::FlowItem::Kind::Table ? tableCount : blockCount;
            if (item.index >= 0 && item.index < count) {
                items.push_back(item);
            }
        }
        if (items.empty()) {
            for (int i = 0; i < blockCount; ++i) {
                items.push_back({Layout::FlowItem::Kind::Block, i});
            }
            for (int i = 0; i < tableCount; ++i) {
                items.push_back({Layout::FlowItem::Kind::Table, i});
            }
            std::stable_sort(items.begin(), items.end(), [this](const auto& a, const auto& b) {
                return boxOf(a).top < boxOf(b).top;
            });
        }
        return items;
    }

    const Layout::Rect& boxOf(const Layout::FlowItem& item) const {
        return item.kind == Layout::FlowItem::Kind::Table
                   ? m_page.tables[static_cast<std::size_t>(item.index)].box
                   : m_page.blocks[static_cast<std::size_t>(item.index)].box;
    }

    // An empty row where the page leaves more than a line's height above the next item.
    void startItem(const Layout::Rect& box) {
        if (m_nextRow > 0 && box.top - m_previousBottom > m_previousLineHeight) {
            ++m_nextRow;
        }
    }

    void endItem(const Layout::Rect& box, double lineHeight) {
        m_previousBottom = box.bottom;
        m_previousLineHeight = lineHeight > 0 ? lineHeight : kDefaultLineHeight;
    }

    void addBlock(const Layout::TextBlock& block) {
        startItem(block.box);
        double lineHeight = 0;
        for (const Layout::Paragraph& paragraph : block.paragraphs) {
            for (const Layout::TextLine& line : paragraph.lines) {
                lineHeight = line.box.height();
                makeRoom(1);
                CellStyle style;
                takeFontOf(m_page, line, style);
                if (style.fontSize > kStandardFontSize) {
                    m_sheet->setRowHeight(m_nextRow,
                                          std::min(style.fontSize * kLineSpacing, kMaxRowHeight));
                }
                putValue(*m_sheet, m_nextRow++, clampColumn(m_grid.columnAt(line.box.left)),
                         line.text(), style);
            }
        }
        endItem(block.box, lineHeight);
    }

    void addTable(const Layout::Table& table) {
        if (table.rowCount() <= 0 || table.columnCount() <= 0) {
            return;
        }
        startItem(table.box);
        makeRoom(table.rowCount());
        const int firstRow = m_nextRow;
        for (int row = 0; row < table.rowCount() && firstRow + row < kMaxRows; ++row) {
            const double height = table.rowEdges[static_cast<std::size_t>(row) + 1] -
                                  table.rowEdges[static_cast<std::size_t>(row)];
            m_sheet->setRowHeight(firstRow + row,
                                  std::clamp(height, kMinimumTableRowHeight, kMaxRowHeight));
        }
        for (const Layout::TableCell& cell : table.cells) {
            addTableCell(table, cell, firstRow);
        }
        const int rowsLeftOut = std::max(0, firstRow + table.rowCount() - kMaxRows);
        m_result.linesLeftOut += std::min(rowsLeftOut, table.rowCount());
        m_nextRow = std::min(firstRow + table.rowCount(), kMaxRows);
        endItem(table.box, table.box.height() / table.rowCount());
    }

    void addTableCell(const Layout::Table& table, const Layout::TableCell& cell, int firstRow) {
        if (!insideGrid(table, cell)) {
            return;
        }
        const int row = firstRow + cell.row;
        const int lastRow = std::min(row + cell.rowSpan - 1, kMaxRows - 1);
        if (row >= kMaxRows) {
            return;
        }
        const int column = clampColumn(m_grid.edgeNear(table.columnEdges[cell.column]));
        const int endEdge = m_grid.edgeNear(table.columnEdges[cell.column + cell.columnSpan]);
        const int lastColumn = clampColumn(std::max(column, endEdge - 1));

        CellStyle style;
        const Layout::CellBorders& borders = cell.borders;
        style.bordered = borders.left || borders.top || borders.right || borders.bottom;
        style.verticallyCentered = true;
        style.horizontal = alignmentOf(cell);
        if (!cell.paragraphs.empty() && !cell.paragraphs.front().lines.empty()) {
            const Layout::TextLine& line = cell.paragraphs.front().lines.front();
            takeFontOf(m_page, line, style);
            style.rotation = cellRotation(line.rotation);
        }
        if (cell.fill) {
            style.fill = Rgb{cell.fill->red, cell.fill->green, cell.fill->blue};
        }
        if (style.bordered || style.fill) { // the whole merged area carries rules and fill
            for (int r = row; r <= lastRow; ++r) {
                for (int c = column; c <= lastColumn; ++c) {
                    m_sheet->setBlank(r, c, style);
                }
            }
        }
        const std::u16string text = cell.text();
        if (!text.empty()) {
            putValue(*m_sheet, row, column, text, style);
        }
        if (lastRow > row || lastColumn > column) {
            try {
                m_sheet->mergeCells({row, lastRow, column, lastColumn});
            } catch (const std::invalid_argument&) {
                // cells the analysis let overlap keep their first merge
            }
        }
    }

    const Layout::PageLayout& m_page;
    Workbook& m_book;
    Worksheet* m_sheet = nullptr;
    ColumnGrid m_grid;
    PageSheetResult m_result;
    int m_nextRow = 0;
    double m_previousBottom = 0;
    double m_previousLineHeight = kDefaultLineHeight;
};

} // namespace

PageSheetResult addPageSheet(Workbook& book, const Layout::PageLayout& page) {
    return SheetFiller(page, book).fill();
}

} // namespace Converter::Xls
