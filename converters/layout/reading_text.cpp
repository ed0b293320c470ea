/*
 * Flattens a page into plain text lines in its reading order. readingOrderLines walks
 * page.readingOrder and copies each text line of a block as one line. It hands each table to
 * appendTable, which places every cell's text, joined by cellLine, on a row-by-column grid and
 * emits one tab-separated line per row.
 */
#include "reading_text.h"

#include "japanese_text.h"

namespace Layout {
namespace {

std::u16string cellLine(const TableCell& cell) {
    std::u16string text;
    for (const Paragraph& paragraph : cell.paragraphs) {
        for (const TextLine& line : paragraph.lines) {
            const std::u16string part = line.text();
            // A blank goes between joined lines unless the text so far ends with a Japanese
            // character and the next part starts with one.
            if (!text.empty() && !(isJapaneseCharacter(lastCharacter(text)) &&
                                   isJapaneseCharacter(firstCharacter(part)))) {
                text += u' ';
            }
            text += part;
        }
    }
    return text;
}

void appendTable(const Table& table, std::vector<std::u16string>& out) {
    const auto columns = static_cast<std::size_t>(table.columnCount());
    std::vector<std::vector<std::u16string>> grid(static_cast<std::size_t>(table.rowCount()),
                                                  std::vector<std::u16string>(columns));
    // Each cell's text lands at its top-left grid position; positions covered by a span stay
    // empty, so later columns keep their tab positions.
    for (const TableCell& cell : table.cells) {
        grid[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.column)] =
            cellLine(cell);
    }
    for (const std::vector<std::u16string>& cells : grid) {
        std::u16string row;
        for (std::size_t c = 0; c < cells.size(); ++c) {
            row += (c > 0 ? u"\t" : u"") + cells[c];
        }
        // Trailing empty cells are dropped, so a row of only empty cells becomes an empty line.
        while (!row.empty() && row.back() == u'\t') {
            row.pop_back();
        }
        out.push_back(std::move(row));
    }
}

} // namespace

std::vector<std::u16string> readingOrderLines(const PageLayout& page) {
    std::vector<std::u16string> out;
    for (const FlowItem& item : page.readingOrder) {
        if (item.kind == FlowItem::Kind::Table) {
            appendTable(page.tables.at(static_cast<std::size_t>(item.index)), out);
            continue;
        }
        for (const Paragraph& paragraph :
             page.blocks.at(static_cast<std::size_t>(item.index)).paragraphs) {
            for (const TextLine& line : paragraph.lines) {
                out.push_back(line.text());
            }
        }
    }
    return out;
}

} // namespace Layout
