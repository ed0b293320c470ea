/*
 * Assembles a Layout::PageLayout by hand for writer tests. Blocks and tables are appended to their
 * lists and to readingOrder in call order, so the order of add calls is the reading order. Each
 * add returns the new item's position.
 */
#include "layout_page_fixture.h"

#include <algorithm>

// Style 0 is a 10-point Japanese body style, so line()'s default style index is valid from
// construction.
LayoutPageFixture::LayoutPageFixture(double width, double height) {
    m_page.width = width;
    m_page.height = height;
    m_page.hasTextLayer = true;
    Layout::TextStyle body;
    body.fontName = "Ryumin-Light";
    body.japaneseFont = true;
    body.size = 10;
    m_page.styles.push_back(body);
}

int LayoutPageFixture::addStyle(const Layout::TextStyle& style) {
    m_page.styles.push_back(style);
    // The constructor already added style 0, so the first call here returns 1.
    return static_cast<int>(m_page.styles.size()) - 1;
}

Layout::TextLine LayoutPageFixture::line(const std::u16string& text, double left, double top,
                                         int style) {
    Layout::TextLine line;
    // Boxes are left, top, right, bottom with y increasing downward; u"abc" at (10, 20) gives {10,
    // 20, 28, 32} and baseline 30.
    line.box = {left, top, left + 6.0 * static_cast<double>(text.size()), top + 12};
    line.baseline = top + 10;
    line.runs.push_back({text, line.box, style});
    return line;
}

int LayoutPageFixture::addBlock(const std::vector<std::vector<Layout::TextLine>>& paragraphs,
                                int band, int column) {
    Layout::TextBlock block;
    block.band = band;
    block.column = column;
    bool first = true;
    for (const std::vector<Layout::TextLine>& lines : paragraphs) {
        Layout::Paragraph paragraph;
        paragraph.lines = lines;
        // The first line seeds the box, so each inner vector needs at least one line; the box then
        // grows to the union of all lines.
        paragraph.box = lines.front().box;
        for (const Layout::TextLine& line : lines) {
            paragraph.box.left = std::min(paragraph.box.left, line.box.left);
            paragraph.box.top = std::min(paragraph.box.top, line.box.top);
            paragraph.box.right = std::max(paragraph.box.right, line.box.right);
            paragraph.box.bottom = std::max(paragraph.box.bottom, line.box.bottom);
        }
        // The first paragraph replaces the default block box instead of being merged with it, so
        // the block box is the union of its paragraphs only.
        block.box = first ? paragraph.box
                          : Layout::Rect{std::min(block.box.left, paragraph.box.left),
                                         std::min(block.box.top, paragraph.box.top),
                                         std::max(block.box.right, paragraph.box.right),
                                         std::max(block.box.bottom, paragraph.box.bottom)};
        first = false;
        block.paragraphs.push_back(paragraph);
    }
    m_page.blocks.push_back(block);
    const int index = static_cast<int>(m_page.blocks.size()) - 1;
    m_page.readingOrder.push_back({Layout::FlowItem::Kind::Block, index});
    return index;
}

int LayoutPageFixture::addTable(const std::vector<double>& columnEdges,
                                const std::vector<double>& rowEdges,
                                const std::vector<CellText>& cells, bool ruled, int band,
                                int column) {
    Layout::Table table;
    table.columnEdges = columnEdges;
    table.rowEdges = rowEdges;
    table.ruled = ruled;
    table.band = band;
    table.column = column;
    // The table box spans from the first to the last edge in each direction.
    table.box = {columnEdges.front(), rowEdges.front(), columnEdges.back(), rowEdges.back()};
    for (const CellText& text : cells) {
        Layout::TableCell cell;
        cell.row = text.row;
        cell.column = text.column;
        cell.rowSpan = text.rowSpan;
        cell.columnSpan = text.columnSpan;
        // A cell's box runs from its own edges to the edges span steps further on. With
        // columnEdges {0, 100, 200}, column 0 and span 2 give left 0 and right 200. The edge
        // vectors must therefore have more than row + rowSpan and column + columnSpan entries.
        cell.box = {columnEdges[static_cast<std::size_t>(text.column)],
                    rowEdges[static_cast<std::size_t>(text.row)],
                    columnEdges[static_cast<std::size_t>(text.column + text.columnSpan)],
                    rowEdges[static_cast<std::size_t>(text.row + text.rowSpan)]};
        if (!text.text.empty()) {
            Layout::Paragraph paragraph;
            // The text line is placed 2 points in from the cell's top-left corner.
            paragraph.lines.push_back(line(text.text, cell.box.left + 2, cell.box.top + 2));
            paragraph.box = paragraph.lines.front().box;
            cell.paragraphs.push_back(paragraph);
        }
        // All four sides follow the ruled flag, each 0.5 wide.
        cell.borders = {ruled, ruled, ruled, ruled, 0.5, {}};
        table.cells.push_back(cell);
    }
    m_page.tables.push_back(table);
    const int index = static_cast<int>(m_page.tables.size()) - 1;
    m_page.readingOrder.push_back({Layout::FlowItem::Kind::Table, index});
    return index;
}

void LayoutPageFixture::addBand(double top, double bottom,
                                const std::vector<Layout::ColumnSpan>& columns) {
    // Bands are only stored; they are not added to readingOrder.
    m_page.bands.push_back({top, bottom, columns});
}
