/*
 * Turns one analysed page into RTF sections, either through the positioned builder when layout
 * priority is asked for or through FlowBuilder. FlowBuilder resolves the page's reading order into
 * placed items, derives margins around them, then adds every item to one section or walks the
 * column bands, opening a section where the column layout changes and marking column breaks. Each
 * item becomes paragraphs, a spacer plus a table, a tab-stopped text table, or a rendered picture,
 * while m_flowTop follows the bottom of the flowed content to turn vertical distances into space
 * before. Line art, minus shapes inside pictured tables, and images are anchored to the first
 * section, which starts the page.
 */
#include "rtf_page_builder.h"

#include "rtf_page_parts.h"

#include <algorithm>
#include <map>

namespace Converter {

// The layout-priority builder, used by buildRtfPage instead of FlowBuilder when
// options.layoutPriority is set.
std::vector<Rtf::Section> buildPositionedPage(const Layout::PageLayout& page);

namespace {

using namespace RtfParts;

// Narrowest text width in points that marginsAround leaves; a narrower result gets equal margins
// instead.
constexpr double kMinimumTextWidth = 72;
// Gaps in points below this add no spacer paragraph before a table.
constexpr double kMinimumSpacer = 6;

// Where a flow item stands on the page.
struct Placed {
    Layout::FlowItem item;
    Layout::Rect box;
    // Copied from the block or table; a negative or too large band marks an item outside every
    // band, placed after the bands.
    int band = 0;
    int column = 0;
};

// Items whose index is out of range for their kind are dropped here, which is what lets add()
// index page.blocks and page.tables by item.index unchecked.
std::vector<Placed> placedItems(const Layout::PageLayout& page) {
    std::vector<Placed> out;
    for (const Layout::FlowItem& item : page.readingOrder) {
        const auto index = static_cast<std::size_t>(item.index);
        if (item.kind == Layout::FlowItem::Kind::Block && index < page.blocks.size()) {
            const Layout::TextBlock& block = page.blocks[index];
            out.push_back({item, block.box, block.band, block.column});
        } else if (item.kind == Layout::FlowItem::Kind::Table && index < page.tables.size()) {
            const Layout::Table& table = page.tables[index];
            out.push_back({item, table.box, table.band, table.column});
        }
    }
    return out;
}

// Margins around everything on the page and the columns the text stands in; a page with
// nothing to flow keeps the usual inch.
Rtf::Margins marginsAround(const Layout::PageLayout& page, const std::vector<Placed>& items) {
    if (items.empty()) {
        return {};
    }
    // The box starts inverted (left at the page's width, right at 0) so that the first item
    // narrows it and min/max then widen it.
    double left = page.width, top = page.height, right = 0, bottom = 0;
    for (const Placed& placed : items) {
        left = std::min(left, placed.box.left);
        top = std::min(top, placed.box.top);
        right = std::max(right, placed.box.right);
        bottom = std::max(bottom, placed.box.bottom);
        const auto band = static_cast<std::size_t>(placed.band);
        // A band's column spans widen the box too, so margins follow the columns even where items
        // fall short of them.
        if (placed.band >= 0 && band < page.bands.size() && !page.bands[band].columns.empty()) {
            left = std::min(left, page.bands[band].columns.front().left);
            right = std::max(right, page.bands[band].columns.back().right);
        }
    }
    if (!page.content.empty()) {
        left = std::min(left, page.content.left);
        top = std::min(top, page.content.top);
        right = std::max(right, page.content.right);
        bottom = std::max(bottom, page.content.bottom);
    }
    Rtf::Margins margins;
    // Each side margin is kept between 0 and a third of the page width; for a 612 pt page with
    // content from 50 to 560 the margins are 50 and 52, a 510 pt text width.
    margins.left = std::clamp(left, 0.0, page.width / 3);
    margins.right = std::clamp(page.width - right, 0.0, page.width / 3);
    // Example: a 200 pt page whose margins come to 66 each leaves 68 pt, under 72, so both margins
    // become (200 - 72) / 2 = 64.
    if (page.width - margins.left - margins.right < kMinimumTextWidth) {
        margins.left = margins.right = std::max(0.0, (page.width - kMinimumTextWidth) / 2);
    }
    margins.top = std::clamp(top, 0.0, page.height / 3);
    // Word sets text a little looser than most PDFs: a small bottom margin keeps the page's
    // text on one page.
    margins.bottom = std::clamp(page.height - bottom, 0.0, std::min(36.0, page.height / 3));
    return margins;
}

// Builds the flowing sections of one page; it keeps references to the page and options, so it must
// not outlive them, and build() moves its sections out, so each builder is built once.
class FlowBuilder {
public:
    FlowBuilder(const Layout::PageLayout& page, const RtfPageOptions& options)
        : m_page(page), m_options(options) {}

    std::vector<Rtf::Section> build() {
        const std::vector<Placed> items = placedItems(m_page);
        m_margins = marginsAround(m_page, items);
        // A vertical section needs both the option and a vertically set page; the single-column
        // path below is taken for any vertical page either way.
        const bool vertical = m_options.verticalWriting && m_page.vertical;
        // Columns of vertical text are read from the right, but section columns fill from the
        // left: such a page flows as one column in reading order.
        if (!m_options.columns || m_page.vertical || m_page.bands.empty()) {
            Rtf::Section& section = startSection(1, {});
            section.vertical = vertical;
            // The flow starts at the top margin, so the first item's gap is its distance below
            // that margin.
            m_flowTop = m_margins.top;
            for (const Placed& placed : items) {
                add(section, placed);
            }
        } else {
            buildBands(items);
        }
        // A page with no items, or whose bands held none, still gets one section so that it starts
        // a page of its own.
        if (m_sections.empty()) {
            startSection(1, {});
        }
        Rtf::Section& first = m_sections.front();
        first.newPage = true;
        if (m_options.lineArt) {
            // Runs after all items were added because addTable fills m_pictured; shapes inside a
            // table rendered as a picture are then left out instead of drawn twice.
            const std::vector<Rtf::Anchored> art = lineArt(m_page, m_pictured);
            first.anchored.insert(first.anchored.end(), art.begin(), art.end());
        }
        const std::vector<Rtf::Anchored> images = pictures(m_page);
        first.anchored.insert(first.anchored.end(), images.begin(), images.end());
        // m_sections is moved out, leaving the builder empty.
        return std::move(m_sections);
    }

private:
    // Bands top to bottom; neighbouring bands of one column share a section, a band of
    // several columns gets a section of its own with its column widths.
    void buildBands(const std::vector<Placed>& items) {
        // Starting at 0 makes the first non-empty band always open a section.
        int previousColumns = 0;
        for (std::size_t band = 0; band < m_page.bands.size(); ++band) {
            const Layout::Band& spans = m_page.bands[band];
            // The map orders columns left to right; a column index out of range is clamped onto
            // the band's first or last column.
            std::map<int, std::vector<const Placed*>> columns;
            for (const Placed& placed : items) {
                if (placed.band == static_cast<int>(band)) {
                    columns[std::clamp(placed.column, 0,
                                       static_cast<int>(spans.columns.size()) - 1)]
                        .push_back(&placed);
                }
            }
            // Bands without items are skipped and leave previousColumns as it was, so the
            // single-column bands around them still share a section.
            if (columns.empty()) {
                continue;
            }
            const int count = std::max<int>(1, static_cast<int>(spans.columns.size()));
            // A section opens for every multi-column band and for a single-column band after a
            // multi-column one; bands of 1, 1, 2, 1 columns open sections at the first, third and
            // fourth band.
            if (count > 1 || previousColumns != 1) {
                startSection(count, spans);
                // A section starts below the longest column of the one before.
                m_flowTop = m_sections.size() == 1 ? m_margins.top : m_contentBottom;
            }
            previousColumns = count;
            Rtf::Section& section = m_sections.back();
            bool firstColumn = true;
            // Every column after the first restarts the flow at the band's top and asks for a
            // column break before its first paragraph.
            for (const auto& [column, placedInColumn] : columns) {
                if (!firstColumn) {
                    m_flowTop = spans.top;
                    m_columnBreakPending = true;
                }
                firstColumn = false;
                for (const Placed* placed : placedInColumn) {
                    add(section, *placed);
                }
            }
            // Cleared in case the band's last column added no blocks, so the break cannot leak
            // into the next band.
            m_columnBreakPending = false;
        }
        // Items outside every band (a hand-made page): after the bands, in reading order.
        for (const Placed& placed : items) {
            if (placed.band < 0 || placed.band >= static_cast<int>(m_page.bands.size())) {
                // Starts a single-column section when no band held items; the returned reference
                // is used before any further section could be pushed.
                add(m_sections.empty() ? startSection(1, {}) : m_sections.back(), placed);
            }
        }
    }

    // Keeps the page size only when both sides are positive; only the first section gets newPage.
    // The returned reference stays valid until the next section is pushed.
    Rtf::Section& startSection(int columns, const Layout::Band& band) {
        Rtf::Section section;
        if (m_page.width > 0 && m_page.height > 0) {
            section.pageWidth = m_page.width;
            section.pageHeight = m_page.height;
        }
        section.margins = m_margins;
        section.newPage = m_sections.empty();
        if (columns > 1) {
            section.columns = columnsOf(band);
        }
        m_sections.push_back(std::move(section));
        return m_sections.back();
    }

    // The band's columns scaled to the section's text width, the gaps averaged.
    Rtf::Columns columnsOf(const Layout::Band& band) const {
        Rtf::Columns columns;
        columns.count = static_cast<int>(band.columns.size());
        double gaps = 0, widths = 0;
        for (std::size_t i = 0; i < band.columns.size(); ++i) {
            widths += std::max(1.0, band.columns[i].right - band.columns[i].left);
            if (i > 0) {
                gaps += std::max(0.0, band.columns[i].left - band.columns[i - 1].right);
            }
        }
        columns.spacing = gaps / (columns.count - 1);
        const double textWidth = m_page.width - m_margins.left - m_margins.right;
        const double scale =
            std::max(0.0, textWidth - columns.spacing * (columns.count - 1)) / widths;
        for (const Layout::ColumnSpan& span : band.columns) {
            columns.widths.push_back(std::max(1.0, span.right - span.left) * scale);
        }
        return columns;
    }

    void add(Rtf::Section& section, const Placed& placed) {
        // The item's distance below what the column holds so far, kept within 0 to 144 pt; a flow
        // top of 200 and an item top of 230 give 30.
        const double gap = std::clamp(placed.box.top - m_flowTop, 0.0, 144.0);
        const std::size_t before = section.blocks.size();
        // Set before the block or table is added because indentOf reads it.
        m_indentBase = indentBase(placed);
        if (placed.item.kind == Layout::FlowItem::Kind::Block) {
            addBlock(section, m_page.blocks[static_cast<std::size_t>(placed.item.index)], gap);
        } else {
            addSpacer(section, gap);
            addTable(section, m_page.tables[static_cast<std::size_t>(placed.item.index)]);
        }
        // The flow top only moves down, so an item overlapping an earlier one starts with no gap.
        m_flowTop = std::max(m_flowTop, placed.box.bottom);
        m_contentBottom = std::max(m_contentBottom, placed.box.bottom);
        // The break goes on the first block this item added; if that block is a table or picture,
        // an empty paragraph is inserted before it to carry the break. An item that added nothing
        // leaves the break pending for the next one.
        if (m_columnBreakPending && section.blocks.size() > before) {
            Rtf::Paragraph* first = std::get_if<Rtf::Paragraph>(&section.blocks[before]);
            if (!first) {
                Rtf::Paragraph holder;
                section.blocks.insert(section.blocks.begin() + static_cast<long>(before), holder);
                first = &std::get<Rtf::Paragraph>(section.blocks[before]);
            }
            first->columnBreakBefore = true;
            m_columnBreakPending = false;
        }
    }

    // Tables take no space before them: an empty paragraph of the gap's height keeps them
    // about where the PDF has them.
    static void addSpacer(Rtf::Section& section, double gap) {
        // Gaps under 6 pt are dropped rather than kept as a spacer paragraph.
        if (gap < kMinimumSpacer) {
            return;
        }
        Rtf::Paragraph spacer;
        // An empty paragraph with exact line spacing of the gap takes up just the gap's height.
        spacer.exactLineSpacing = gap;
        section.blocks.push_back(std::move(spacer));
    }

    // Vertically set text has its gaps and indents across the page, where a flowing paragraph
    // has none: it keeps only its paragraphs.
    void addBlock(Rtf::Section& section, const Layout::TextBlock& block, double gap) {
        const bool across = block.direction == Layout::WritingDirection::Horizontal;
        bool first = true;
        for (const Layout::Paragraph& source : block.paragraphs) {
            Rtf::Paragraph paragraph = flowingParagraph(m_page, source);
            // Empty paragraphs are skipped and do not use up first, so the gap goes to the first
            // paragraph with text.
            if (paragraph.runs.empty()) {
                continue;
            }
            if (!across) {
                paragraph.spaceBefore = 0;
                paragraph.firstLineIndent = 0;
            } else {
                // Only the first paragraph takes the gap, replacing its own space before; later
                // ones keep what flowingParagraph gave them.
                if (first) {
                    paragraph.spaceBefore = gap;
                }
                paragraph.leftIndent = indentOf(source.box.left);
            }
            first = false;
            section.blocks.push_back(std::move(paragraph));
        }
    }

    // Text in a band of several columns is indented from its column's left side, other text
    // from the page's margin.
    double indentBase(const Placed& placed) const {
        const auto band = static_cast<std::size_t>(placed.band);
        if (placed.band < 0 || band >= m_page.bands.size()) {
            return m_margins.left;
        }
        const std::vector<Layout::ColumnSpan>& columns = m_page.bands[band].columns;
        // A single-column band, or a column index outside the band, falls back to the page margin.
        if (columns.size() < 2 || placed.column < 0 ||
            static_cast<std::size_t>(placed.column) >= columns.size()) {
            return m_margins.left;
        }
        return columns[static_cast<std::size_t>(placed.column)].left;
    }

    // Offsets of 2 pt or less count as none: with a base of 72, a left of 74 gives 0 and a left of
    // 90 gives 18.
    double indentOf(double left) const {
        const double indent = left - m_indentBase;
        return indent > 2 ? indent : 0;
    }

    void addTable(Rtf::Section& section, const Layout::Table& table) {
        // A table without rows or columns adds nothing, not even a spacer's successor.
        if (table.rowCount() == 0 || table.columnCount() == 0) {
            return;
        }
        if (!m_options.tablesAsCells) {
            // A table mixed with line art is rendered as one picture when the page can be
            // rendered; its box is recorded so lineArt later leaves out the shapes inside it.
            // Otherwise it falls through to text.
            if (table.mixedWithLineArt) {
                if (std::optional<Rtf::Picture> picture = regionPicture(m_page, table.box)) {
                    m_pictured.push_back(table.box);
                    section.blocks.push_back(Rtf::InlinePicture{
                        std::move(*picture), table.box.width(), table.box.height(),
                        Rtf::Alignment::Left, indentOf(table.box.left)});
                    return;
                }
            }
            addTableAsText(section, table);
            return;
        }
        section.blocks.push_back(rtfTable(table));
    }

    Rtf::Table rtfTable(const Layout::Table& table) const {
        Rtf::Table out;
        // Column widths are at least 1 pt and row heights at least 0, from the differences of
        // neighbouring edges.
        out.left = indentOf(table.columnEdges.front());
        for (std::size_t i = 1; i < table.columnEdges.size(); ++i) {
            out.columnWidths.push_back(
                std::max(1.0, table.columnEdges[i] - table.columnEdges[i - 1]));
        }
        for (std::size_t i = 1; i < table.rowEdges.size(); ++i) {
            out.rowHeights.push_back(std::max(0.0, table.rowEdges[i] - table.rowEdges[i - 1]));
        }
        // The table's rule width and colour come from the first cell with any border; every ruled
        // cell then draws with them.
        out.ruled = false;
        for (const Layout::TableCell& cell : table.cells) {
            Rtf::TableCell rtfCell{cell.row, cell.column, cell.rowSpan, cell.columnSpan, {}, {}};
            for (const Layout::Paragraph& paragraph : cell.paragraphs) {
                Rtf::Paragraph text = flowingParagraph(m_page, paragraph);
                text.spaceBefore = 0;
                text.firstLineIndent = 0;
                rtfCell.paragraphs.push_back(std::move(text));
            }
            if (cell.fill) {
                rtfCell.fill = colourOf(*cell.fill);
            }
            const Layout::CellBorders& borders = cell.borders;
            rtfCell.ruleLeft = borders.left;
            rtfCell.ruleTop = borders.top;
            rtfCell.ruleRight = borders.right;
            rtfCell.ruleBottom = borders.bottom;
            if (!out.ruled && (borders.left || borders.top || borders.right || borders.bottom)) {
                out.ruled = true;
                out.ruleWidth = borders.width;
                out.ruleColour = colourOf(borders.color);
            }
            out.cells.push_back(std::move(rtfCell));
        }
        return out;
    }

    // A table kept as text: one paragraph per row, its cells at tab stops where the columns
    // start.
    void addTableAsText(Rtf::Section& section, const Layout::Table& table) {
        std::vector<double> stops;
        // Tab stops sit at the interior column edges (first and last left out), measured from the
        // indent base: edges 72, 200, 350, 500 with a base of 72 give stops 128 and 278.
        for (std::size_t i = 1; i + 1 < table.columnEdges.size(); ++i) {
            stops.push_back(std::max(0.0, table.columnEdges[i] - m_indentBase));
        }
        for (int row = 0; row < table.rowCount(); ++row) {
            Rtf::Paragraph paragraph;
            paragraph.tabStops = stops;
            paragraph.leftIndent = indentOf(table.columnEdges.front());
            int column = 0;
            // Every cell is scanned for each row; cells of a row must come in column order,
            // because tabs are only added while column is below the cell's column.
            for (const Layout::TableCell& cell : table.cells) {
                if (cell.row != row) {
                    continue;
                }
                // column is not moved past a cell, so the next cell of the row gets tabs up to its
                // own index: cells in columns 0 and 2 get two tabs between them.
                for (; column < cell.column; ++column) {
                    paragraph.runs.push_back({u"\t", tabFormat(paragraph)});
                }
                for (const Layout::Paragraph& text : cell.paragraphs) {
                    for (Rtf::Run& run : runsOf(m_page, text.lines)) {
                        paragraph.runs.push_back(std::move(run));
                    }
                }
            }
            section.blocks.push_back(std::move(paragraph));
        }
    }

    // A tab takes the format of the run before it, or the default format when it opens the
    // paragraph.
    static Rtf::CharacterFormat tabFormat(const Rtf::Paragraph& paragraph) {
        return paragraph.runs.empty() ? Rtf::CharacterFormat{} : paragraph.runs.back().format;
    }

    const Layout::PageLayout& m_page;
    const RtfPageOptions& m_options;
    // Set once in build() and used by every section, the column scaling and indents.
    Rtf::Margins m_margins;
    std::vector<Rtf::Section> m_sections;
    double m_flowTop = 0;    // bottom of what the current column holds so far
    double m_indentBase = 0; // where the current item's column starts
    // Lowest bottom of any item added so far in any column; the next section's flow starts there.
    double m_contentBottom = 0;
    std::vector<Layout::Rect> m_pictured; // tables placed as pictures, line art included
    // Set for each column after the first of a band; cleared by the first item that adds blocks or
    // at the band's end.
    bool m_columnBreakPending = false;
};

} // namespace

std::vector<Rtf::Section> buildRtfPage(const Layout::PageLayout& page,
                                       const RtfPageOptions& options) {
    // Layout priority takes the positioned path, where the column, table and line art options are
    // not read.
    if (options.layoutPriority) {
        return buildPositionedPage(page);
    }
    return FlowBuilder(page, options).build();
}

} // namespace Converter
