#pragma once

#include "page_layout.h"

#include <string>
#include <vector>

// Analysed pages built by hand for the writers' tests: blocks of lines, tables, line art.
class LayoutPageFixture {
public:
    LayoutPageFixture(double width = 595, double height = 842);

    Layout::PageLayout& page() { return m_page; }
    const Layout::PageLayout& page() const { return m_page; }

    int addStyle(const Layout::TextStyle& style);
    // A line of one run at (left, top), 12 points high, 6 points per character.
    static Layout::TextLine line(const std::u16string& text, double left, double top,
                                 int style = 0);
    // A block of one paragraph per entry, each of the given lines, added to the reading order.
    int addBlock(const std::vector<std::vector<Layout::TextLine>>& paragraphs, int band = 0,
                 int column = 0);
    // A grid table; cells given as (row, column, rowSpan, columnSpan, text), all sides ruled.
    struct CellText {
        int row;
        int column;
        int rowSpan;
        int columnSpan;
        std::u16string text;
    };
    int addTable(const std::vector<double>& columnEdges, const std::vector<double>& rowEdges,
                 const std::vector<CellText>& cells, bool ruled = true, int band = 0,
                 int column = 0);
    void addBand(double top, double bottom, const std::vector<Layout::ColumnSpan>& columns);

private:
    Layout::PageLayout m_page;
};
