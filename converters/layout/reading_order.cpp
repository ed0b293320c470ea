/*
 * Puts a page's blocks and tables into reading order and records the bands and columns they fall
 * into. Items are sorted by top and grouped into slices that overlap vertically; consecutive
 * slices whose column spans line up are merged into bands. Within a band each item goes to the
 * column its left edge falls in, columns are read left to right (or right to left when most items
 * are vertical text), and each column from top to bottom. Each block and table gets its band and
 * column index, and page.bands and page.readingOrder are rebuilt from scratch.
 */
#include "reading_order.h"

#include <algorithm>

namespace Layout {
namespace {

// One block or table with its box; ref says which list and index it came from.
struct Item {
    FlowItem ref;
    Rect box;
    bool vertical = false;
};

// Used both for slices and for bands; top and bottom enclose every listed item.
struct Slice {
    std::vector<std::size_t> items; // into the item list
    double top = 0;
    double bottom = 0;
};

// The union of spans, as disjoint spans from the left.
std::vector<ColumnSpan> merged(std::vector<ColumnSpan> spans) {
    std::sort(spans.begin(), spans.end(),
              [](const ColumnSpan& a, const ColumnSpan& b) { return a.left < b.left; });
    std::vector<ColumnSpan> columns;
    for (const ColumnSpan& span : spans) {
        // Spans merge only when they truly overlap; one that starts exactly where the previous
        // ends stays separate. For example [0,10], [5,20] and [30,40] give [0,20] and [30,40].
        if (!columns.empty() && span.left < columns.back().right) {
            columns.back().right = std::max(columns.back().right, span.right);
        } else {
            columns.push_back(span);
        }
    }
    return columns;
}

std::vector<ColumnSpan> columnsOf(const std::vector<Item>& items,
                                  const std::vector<std::size_t>& members) {
    std::vector<ColumnSpan> spans;
    for (std::size_t k : members) {
        spans.push_back(ColumnSpan{items[k].box.left, items[k].box.right});
    }
    return merged(std::move(spans));
}

bool overlaps(const ColumnSpan& a, const ColumnSpan& b) {
    return a.left < b.right && b.left < a.right;
}

// Most of the narrower span lies within the other: the same column seen in two slices.
bool sameColumn(const ColumnSpan& a, const ColumnSpan& b) {
    // Shared length against 70% of the narrower width: [0,100] and [20,100] share 80, which is at
    // least 0.7 * 80 = 56, so they count as the same column.
    const double shared = std::min(a.right, b.right) - std::max(a.left, b.left);
    return shared >= 0.7 * std::min(a.right - a.left, b.right - b.left);
}

// Each column of a meets at most one column of b, and then as the same column.
bool matchOneToOne(const std::vector<ColumnSpan>& a, const std::vector<ColumnSpan>& b) {
    for (const ColumnSpan& column : a) {
        int met = 0;
        for (const ColumnSpan& other : b) {
            if (overlaps(column, other)) {
                ++met;
                if (met > 1 || !sameColumn(column, other)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Columns of one span each meet; otherwise every column must meet at most one on the other
// side, as the same column, and putting them together must not join two columns.
bool continuesBand(const std::vector<ColumnSpan>& bandColumns,
                   const std::vector<ColumnSpan>& sliceColumns) {
    // With a single column on each side, any horizontal overlap continues the band.
    if (bandColumns.size() == 1 && sliceColumns.size() == 1) {
        return overlaps(bandColumns.front(), sliceColumns.front());
    }
    if (!matchOneToOne(bandColumns, sliceColumns) || !matchOneToOne(sliceColumns, bandColumns)) {
        return false;
    }
    // If one slice column bridged two band columns, merging would give fewer columns than the
    // larger side has, so the count check rejects it.
    std::vector<ColumnSpan> all = bandColumns;
    all.insert(all.end(), sliceColumns.begin(), sliceColumns.end());
    return merged(std::move(all)).size() == std::max(bandColumns.size(), sliceColumns.size());
}

} // namespace

// Items from blocks come before items from tables, so among equal tops the stable sorts keep
// blocks first, in their list order.
void arrangeReadingOrder(PageLayout& page) {
    std::vector<Item> items;
    for (std::size_t k = 0; k < page.blocks.size(); ++k) {
        items.push_back(Item{FlowItem{FlowItem::Kind::Block, static_cast<int>(k)},
                             page.blocks[k].box,
                             page.blocks[k].direction == WritingDirection::Vertical});
    }
    for (std::size_t k = 0; k < page.tables.size(); ++k) {
        items.push_back(
            Item{FlowItem{FlowItem::Kind::Table, static_cast<int>(k)}, page.tables[k].box, false});
    }
    std::vector<std::size_t> byTop(items.size());
    for (std::size_t k = 0; k < items.size(); ++k) {
        byTop[k] = k;
    }
    std::stable_sort(byTop.begin(), byTop.end(), [&](std::size_t a, std::size_t b) {
        return items[a].box.top < items[b].box.top;
    });

    // Items overlapping vertically form a slice.
    std::vector<Slice> slices;
    for (std::size_t k : byTop) {
        const Rect& box = items[k].box;
        // A new slice starts when an item's top is at or below the current slice's bottom, with a
        // 0.1 tolerance, so boxes that overlap by less than 0.1 still start a new slice.
        if (slices.empty() || box.top >= slices.back().bottom - 0.1) {
            slices.push_back(Slice{{}, box.top, box.bottom});
        }
        slices.back().items.push_back(k);
        slices.back().bottom = std::max(slices.back().bottom, box.bottom);
    }

    // Consecutive slices with matching columns form a band.
    std::vector<Slice> bands;
    std::vector<ColumnSpan> bandColumns;
    for (const Slice& slice : slices) {
        // bandColumns holds the merged columns of all slices already in the current band, so each
        // new slice is compared with the band as a whole, not only with the slice just before it.
        const std::vector<ColumnSpan> sliceColumns = columnsOf(items, slice.items);
        if (!bands.empty() && continuesBand(bandColumns, sliceColumns)) {
            Slice& band = bands.back();
            band.items.insert(band.items.end(), slice.items.begin(), slice.items.end());
            band.bottom = std::max(band.bottom, slice.bottom);
            std::vector<ColumnSpan> all = bandColumns;
            all.insert(all.end(), sliceColumns.begin(), sliceColumns.end());
            bandColumns = merged(std::move(all));
        } else {
            bands.push_back(slice);
            bandColumns = sliceColumns;
        }
    }

    page.bands.clear();
    page.readingOrder.clear();
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const Slice& slice = bands[b];
        Band band;
        band.top = slice.top;
        band.bottom = slice.bottom;
        // Columns are recomputed from the band's items, which yields the same merged spans kept in
        // bandColumns.
        band.columns = columnsOf(items, slice.items);
        std::vector<std::vector<std::size_t>> columns(band.columns.size());
        std::size_t vertical = 0;
        for (std::size_t k : slice.items) {
            const Rect& box = items[k].box;
            std::size_t column = 0;
            // Because columns are disjoint and sorted, an item moves past every column that ends
            // at or left of its left edge; anything past the last boundary goes to the final
            // column.
            while (column + 1 < band.columns.size() && box.left >= band.columns[column].right) {
                ++column;
            }
            columns[column].push_back(k);
            vertical += items[k].vertical ? 1 : 0;
            const int bandIndex = static_cast<int>(b);
            const int columnIndex = static_cast<int>(column);
            if (items[k].ref.kind == FlowItem::Kind::Block) {
                page.blocks[static_cast<std::size_t>(items[k].ref.index)].band = bandIndex;
                page.blocks[static_cast<std::size_t>(items[k].ref.index)].column = columnIndex;
            } else {
                page.tables[static_cast<std::size_t>(items[k].ref.index)].band = bandIndex;
                page.tables[static_cast<std::size_t>(items[k].ref.index)].column = columnIndex;
            }
        }
        // A strict majority of vertical items reverses the column order: 3 vertical items out of 5
        // gives 6 > 5 and reverses it, 2 out of 4 does not.
        if (vertical * 2 > slice.items.size()) {
            std::reverse(columns.begin(), columns.end());
        }
        for (std::vector<std::size_t>& column : columns) {
            // Stable sort by top, so items with equal tops keep their earlier order, blocks before
            // tables.
            std::stable_sort(column.begin(), column.end(), [&](std::size_t a, std::size_t c) {
                return items[a].box.top < items[c].box.top;
            });
            for (std::size_t k : column) {
                page.readingOrder.push_back(items[k].ref);
            }
        }
        page.bands.push_back(std::move(band));
    }
}

} // namespace Layout
