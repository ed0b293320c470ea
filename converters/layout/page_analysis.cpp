/*
 * Builds a PageLayout from what the page draws, in a fixed order. Overdrawn glyph copies go first.
 * Ruled tables are found from the paths, and a glyph whose centre lies strictly inside a table's
 * box goes to the cell owning that grid position. A grid with text in fewer than two cells is
 * dropped, and its glyphs return to the free pool. The free glyphs become lines; aligned tables
 * take some of them and the rest form blocks. Then come line art from the paths no kept table
 * used, the tables' mixed flag, the reading order, the content box and, last, alignSingleLines,
 * which reads page.content, the bands and every block's and table's band and column.
 */
#include "page_analysis.h"

#include "aligned_tables.h"
#include "glyph_cleanup.h"
#include "japanese_text.h"
#include "line_art.h"
#include "reading_order.h"
#include "ruled_tables.h"
#include "text_blocks.h"
#include "text_lines.h"

#include <algorithm>
#include <cmath>

namespace Layout {
namespace {

// Grid position -> cell index of a table.
std::vector<int> cellOwners(const Table& table) {
    // Positions no cell covers stay -1, and where spans overlap the later cell wins. In a 2×3
    // grid, a cell at row 1, column 0 spanning two columns writes positions 3 and 4.
    std::vector<int> owners(static_cast<std::size_t>(table.rowCount() * table.columnCount()), -1);
    for (std::size_t k = 0; k < table.cells.size(); ++k) {
        const TableCell& cell = table.cells[k];
        for (int r = cell.row; r < cell.row + cell.rowSpan; ++r) {
            for (int c = cell.column; c < cell.column + cell.columnSpan; ++c) {
                owners[static_cast<std::size_t>(r * table.columnCount() + c)] = static_cast<int>(k);
            }
        }
    }
    return owners;
}

int edgeIndex(const std::vector<double>& edges, double position) {
    // upper_bound finds the first edge past the position, so one less is the interval starting at
    // or before it. With edges {0,10,20}, 10 gives 1, while 25 gives 2 and -5 gives -1, clamped to
    // 1 and 0.
    const auto it = std::upper_bound(edges.begin(), edges.end(), position);
    const int index = static_cast<int>(it - edges.begin()) - 1;
    return std::clamp(index, 0, static_cast<int>(edges.size()) - 2);
}

bool inside(const Rect& box, double x, double y) {
    // Strict comparisons: a point exactly on the border is outside.
    return x > box.left && x < box.right && y > box.top && y < box.bottom;
}

// The text of a cell: its glyphs as lines and blocks, blocks from the top.
std::vector<Paragraph> cellParagraphs(const std::vector<PageGlyph>& glyphs,
                                      const std::vector<int>& members) {
    std::vector<TextBlock> blocks = buildBlocks(buildLines(glyphs, members));
    // The sort is stable, so blocks sharing a top-left corner keep the order buildBlocks gave
    // them.
    std::stable_sort(blocks.begin(), blocks.end(), [](const TextBlock& a, const TextBlock& b) {
        return a.box.top < b.box.top || (a.box.top == b.box.top && a.box.left < b.box.left);
    });
    std::vector<Paragraph> paragraphs;
    for (TextBlock& block : blocks) {
        for (Paragraph& paragraph : block.paragraphs) {
            paragraphs.push_back(std::move(paragraph));
        }
    }
    return paragraphs;
}

std::vector<TextChar> charsOf(const std::vector<PageGlyph>& glyphs) {
    std::vector<TextChar> chars;
    chars.reserve(glyphs.size());
    for (const PageGlyph& glyph : glyphs) {
        // TextChar holds one code point, so a glyph whose text has several characters adds only
        // its first here.
        chars.push_back(TextChar{firstCharacter(glyph.text), glyph.box, glyph.styleIndex,
                                 glyph.direction, glyph.rotation});
    }
    return chars;
}

bool mostlyInside(const Rect& inner, const Rect& outer) {
    // The overlap must cover at least half the inner box. Each side is floored at half a point, so
    // a 0.3-wide sliver still has area, but w and h must be positive. A 4×10 box with 4×5 of it
    // inside gives 20 ≥ 20, so it is true.
    const double w = std::min(inner.right, outer.right) - std::max(inner.left, outer.left);
    const double h = std::min(inner.bottom, outer.bottom) - std::max(inner.top, outer.top);
    const double area = std::max(inner.width(), 0.5) * std::max(inner.height(), 0.5);
    return w > 0 && h > 0 && std::max(w, 0.5) * std::max(h, 0.5) >= 0.5 * area;
}

void include(Rect& all, bool& any, const Rect& box) {
    // Inverted boxes add nothing. `any` records whether `all` holds a box yet, so the first box is
    // copied whole and an empty page keeps Rect's zeros.
    if (box.right < box.left || box.bottom < box.top) {
        return;
    }
    if (!any) {
        all = box;
        any = true;
        return;
    }
    all.left = std::min(all.left, box.left);
    all.top = std::min(all.top, box.top);
    all.right = std::max(all.right, box.right);
    all.bottom = std::max(all.bottom, box.bottom);
}

Rect contentOf(const PageLayout& page) {
    // Characters are not added one by one; text counts through the boxes of blocks and of tables.
    Rect all;
    bool any = false;
    for (const TextBlock& block : page.blocks) {
        include(all, any, block.box);
    }
    for (const Table& table : page.tables) {
        include(all, any, table.box);
    }
    for (const Shape& shape : page.lineArt) {
        include(all, any, shape.bounds);
    }
    for (const Image& image : page.images) {
        include(all, any, image.placement);
    }
    return all;
}

// A paragraph of one line shows its alignment only against the space it sits in: its column
// when the column holds more than it, else the width of the page's content.
void alignSingleLines(PageLayout& page) {
    // One counter for each column of each band, laid out flat, with firstOfBand giving a band's
    // offset. Bands of one and two columns use offsets 0 and 1 and three counters in all.
    std::vector<int> itemsInColumn;
    std::vector<std::size_t> firstOfBand;
    for (const Band& band : page.bands) {
        firstOfBand.push_back(itemsInColumn.size());
        itemsInColumn.resize(itemsInColumn.size() + band.columns.size(), 0);
    }
    auto slot = [&](int band, int column) -> int& {
        return itemsInColumn[firstOfBand[static_cast<std::size_t>(band)] +
                             static_cast<std::size_t>(column)];
    };
    for (const TextBlock& block : page.blocks) {
        ++slot(block.band, block.column);
    }
    for (const Table& table : page.tables) {
        ++slot(table.band, table.column);
    }
    // A block alone in its column is measured against the page's content instead.
    for (TextBlock& block : page.blocks) {
        if (block.direction != WritingDirection::Horizontal || block.rotation != 0) {
            continue;
        }
        const ColumnSpan& column = page.bands[static_cast<std::size_t>(block.band)]
                                       .columns[static_cast<std::size_t>(block.column)];
        const double left = slot(block.band, block.column) > 1 ? column.left : page.content.left;
        const double right = slot(block.band, block.column) > 1 ? column.right : page.content.right;
        const double width = right - left;
        for (Paragraph& paragraph : block.paragraphs) {
            // A paragraph of several lines keeps the alignment it already has.
            if (paragraph.lines.size() != 1 || width <= 0) {
                continue;
            }
            const Rect& line = paragraph.lines.front().box;
            // With a width of 400 the tolerance is 12 points; any width below about 67 gives 2.
            const double tolerance = std::max(2.0, 0.03 * width);
            // A line filling more than 80% of the width is left as it is.
            if (line.width() > 0.8 * width) {
                continue;
            }
            // Centre is tested first. Right also needs the line to start more than 20% in: for a
            // span of 50..450, a line from 300 to 445 ends within 12 of 450 and starts 250 in, so
            // it is Right.
            if (std::abs(line.centerX() - (left + right) / 2) < tolerance) {
                paragraph.alignment = Alignment::Center;
            } else if (std::abs(line.right - right) < tolerance && line.left - left > 0.2 * width) {
                paragraph.alignment = Alignment::Right;
            }
        }
    }
}

} // namespace

PageLayout analysePage(const PageObjects& objects) {
    PageLayout page;
    page.index = objects.index;
    page.width = objects.width;
    page.height = objects.height;
    page.rotation = objects.rotation;
    page.mediaBox = objects.mediaBox;
    page.styles = objects.styles;
    // From here on, glyph indices and page.chars refer to this list, not to objects.glyphs.
    const std::vector<PageGlyph> glyphs = withoutOverdrawnCopies(objects.glyphs, page.styles);
    page.chars = charsOf(glyphs);
    page.hasTextLayer = !glyphs.empty();

    RuledTables ruled = findRuledTables(objects.paths);
    // cellGlyphs[t][cell] holds glyph indices and owners[t] is table t's grid.
    std::vector<std::vector<std::vector<int>>> cellGlyphs(ruled.tables.size());
    std::vector<std::vector<int>> owners;
    for (std::size_t t = 0; t < ruled.tables.size(); ++t) {
        cellGlyphs[t].resize(ruled.tables[t].cells.size());
        owners.push_back(cellOwners(ruled.tables[t]));
    }
    std::vector<int> freeGlyphs;
    for (std::size_t g = 0; g < glyphs.size(); ++g) {
        const double x = glyphs[g].box.centerX(), y = glyphs[g].box.centerY();
        bool placed = false;
        // When table boxes overlap, the first table in the list that holds the centre takes the
        // glyph.
        for (std::size_t t = 0; t < ruled.tables.size() && !placed; ++t) {
            const Table& table = ruled.tables[t];
            if (!inside(table.box, x, y)) {
                continue;
            }
            const int r = edgeIndex(table.rowEdges, y), c = edgeIndex(table.columnEdges, x);
            const int owner = owners[t][static_cast<std::size_t>(r * table.columnCount() + c)];
            cellGlyphs[t][static_cast<std::size_t>(owner)].push_back(static_cast<int>(g));
            placed = true;
        }
        if (!placed) {
            freeGlyphs.push_back(static_cast<int>(g));
        }
    }
    // A grid with text in fewer than two cells is a drawing (a frame, a box, a chart), not a
    // table: its glyphs flow with the page and its paths stay line art.
    std::vector<bool> consumedPaths(objects.paths.size(), false);
    std::vector<Table> tables;
    for (std::size_t t = 0; t < ruled.tables.size(); ++t) {
        const auto filled = std::count_if(cellGlyphs[t].begin(), cellGlyphs[t].end(),
                                          [](const std::vector<int>& g) { return !g.empty(); });
        if (filled < 2) {
            // Returned glyphs are appended out of order; the sort below restores drawing order
            // before lines are built.
            for (const std::vector<int>& members : cellGlyphs[t]) {
                freeGlyphs.insert(freeGlyphs.end(), members.begin(), members.end());
            }
            continue;
        }
        for (std::size_t c = 0; c < ruled.tables[t].cells.size(); ++c) {
            if (!cellGlyphs[t][c].empty()) {
                ruled.tables[t].cells[c].paragraphs = cellParagraphs(glyphs, cellGlyphs[t][c]);
            }
        }
        // Only kept tables claim their paths, so a dropped grid's rules come back as line art.
        for (int path : ruled.paths[t]) {
            consumedPaths[static_cast<std::size_t>(path)] = true;
        }
        tables.push_back(std::move(ruled.tables[t]));
    }
    std::sort(freeGlyphs.begin(), freeGlyphs.end());

    const std::vector<LineDraft> lines = buildLines(glyphs, freeGlyphs);
    AlignedTables aligned = findAlignedTables(lines);
    std::vector<LineDraft> flowing;
    // consumedLines runs parallel to lines.
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (!aligned.consumedLines[k]) {
            flowing.push_back(lines[k]);
        }
    }
    page.blocks = buildBlocks(flowing);
    // Ruled tables come first and aligned ones after, which fixes the indices FlowItem uses.
    page.tables = std::move(tables);
    for (Table& table : aligned.tables) {
        page.tables.push_back(std::move(table));
    }

    page.lineArt = lineArtOf(objects.paths, consumedPaths, page.width, page.height);
    page.images = objects.images;
    for (Table& table : page.tables) {
        // Line art never includes the paths of kept ruled tables, so only other shapes or images
        // within the box set the flag.
        table.mixedWithLineArt =
            std::any_of(
                page.lineArt.begin(), page.lineArt.end(),
                [&](const Shape& shape) { return mostlyInside(shape.bounds, table.box); }) ||
            std::any_of(page.images.begin(), page.images.end(), [&](const Image& image) {
                return mostlyInside(image.placement, table.box);
            });
    }
    arrangeReadingOrder(page);
    page.content = contentOf(page);
    alignSingleLines(page);

    // Only free lines are counted, including those aligned tables took; cell glyphs are not. The
    // majority is strict, so 50 vertical glyphs of 100 leave the page horizontal.
    std::size_t vertical = 0, total = 0;
    for (const LineDraft& line : lines) {
        total += line.glyphs.size();
        vertical += line.line.direction == WritingDirection::Vertical ? line.glyphs.size() : 0;
    }
    page.vertical = vertical * 2 > total;
    return page;
}

} // namespace Layout
