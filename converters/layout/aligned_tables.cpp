#include "aligned_tables.h"

#include <algorithm>
#include <map>

namespace Layout {
namespace {

struct Row {
    std::vector<int> lines;                     // left to right
    std::vector<std::vector<int>> continuation; // wrapped lines below, one baseline each
    double v = 0;
    double lastV = 0; // baseline of the last wrapped line, else v
    double top = 0;
    double bottom = 0;
    double size = 0;
};

struct Slot {
    double from = 0;
    double to = 0;
};

std::vector<Row> rowsOf(const std::vector<LineDraft>& lines) {
    std::map<int, Row> byCluster;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const LineDraft& line = lines[k];
        if (line.line.direction != WritingDirection::Horizontal || line.line.rotation != 0) {
            continue;
        }
        Row& row = byCluster[line.cluster];
        if (row.lines.empty()) {
            row.top = line.line.box.top;
            row.bottom = line.line.box.bottom;
        }
        row.lines.push_back(static_cast<int>(k));
        row.v = line.v;
        row.lastV = line.v;
        row.top = std::min(row.top, line.line.box.top);
        row.bottom = std::max(row.bottom, line.line.box.bottom);
        row.size = std::max(row.size, line.size);
    }
    std::vector<Row> rows;
    for (auto& [cluster, row] : byCluster) {
        std::sort(row.lines.begin(), row.lines.end(), [&](int a, int b) {
            return lines[static_cast<std::size_t>(a)].u0 < lines[static_cast<std::size_t>(b)].u0;
        });
        rows.push_back(std::move(row));
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.v < b.v; });
    return rows;
}

std::vector<Slot> mergeComplementary(const std::vector<LineDraft>& lines,
                                     const std::vector<Row>& run, std::vector<Slot> slots);

std::vector<Slot> slotsOf(const std::vector<LineDraft>& lines, const std::vector<Row>& run) {
    std::vector<Slot> spans;
    for (const Row& row : run) {
        for (int k : row.lines) {
            spans.push_back(
                Slot{lines[static_cast<std::size_t>(k)].u0, lines[static_cast<std::size_t>(k)].u1});
        }
    }
    std::sort(spans.begin(), spans.end(),
              [](const Slot& a, const Slot& b) { return a.from < b.from; });
    std::vector<Slot> slots;
    for (const Slot& span : spans) {
        if (!slots.empty() && span.from <= slots.back().to) {
            slots.back().to = std::max(slots.back().to, span.to);
        } else {
            slots.push_back(span);
        }
    }
    return mergeComplementary(lines, run, std::move(slots));
}

int slotOf(const std::vector<Slot>& slots, const LineDraft& line);

// Neighbouring slots that no row fills both of are one column: a heading set flush left over
// figures set flush right leaves a gap between them in every row.
std::vector<Slot> mergeComplementary(const std::vector<LineDraft>& lines,
                                     const std::vector<Row>& run, std::vector<Slot> slots) {
    bool mergedAny = true;
    while (mergedAny && slots.size() > 1) {
        mergedAny = false;
        std::vector<std::vector<bool>> used(run.size(), std::vector<bool>(slots.size(), false));
        for (std::size_t r = 0; r < run.size(); ++r) {
            for (int k : run[r].lines) {
                used[r]
                    [static_cast<std::size_t>(slotOf(slots, lines[static_cast<std::size_t>(k)]))] =
                        true;
            }
        }
        for (std::size_t s = 0; s + 1 < slots.size(); ++s) {
            const bool shared = std::any_of(used.begin(), used.end(),
                                            [&](const auto& row) { return row[s] && row[s + 1]; });
            if (!shared) {
                slots[s].to = slots[s + 1].to;
                slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(s) + 1);
                mergedAny = true;
                break;
            }
        }
    }
    return slots;
}

int slotOf(const std::vector<Slot>& slots, const LineDraft& line) {
    for (std::size_t k = 0; k < slots.size(); ++k) {
        if (line.u0 >= slots[k].from && line.u0 <= slots[k].to) {
            return static_cast<int>(k);
        }
    }
    return 0;
}

// Two wide slots of long lines are two columns of running text.
bool isRunningText(const std::vector<LineDraft>& lines, const std::vector<Row>& run,
                   const std::vector<Slot>& slots) {
    if (slots.size() != 2) {
        return false;
    }
    for (std::size_t s = 0; s < 2; ++s) {
        double filled = 0, size = 0;
        int count = 0;
        for (const Row& row : run) {
            for (int k : row.lines) {
                const LineDraft& line = lines[static_cast<std::size_t>(k)];
                if (slotOf(slots, line) == static_cast<int>(s)) {
                    filled += (line.u1 - line.u0) / (slots[s].to - slots[s].from);
                    size = std::max(size, line.size);
                    ++count;
                }
            }
        }
        if (count == 0 || filled / count < 0.6 || slots[s].to - slots[s].from < 12 * size) {
            return false;
        }
    }
    return true;
}

// Rows of two or more lines must each fill two or more columns; rows of one line (a row with
// empty cells) may lie between them.
bool isTable(const std::vector<LineDraft>& lines, const std::vector<Row>& run,
             const std::vector<Slot>& slots) {
    std::size_t full = 0;
    for (const Row& row : run) {
        if (row.lines.size() < 2) {
            continue;
        }
        std::vector<int> used;
        for (int k : row.lines) {
            used.push_back(slotOf(slots, lines[static_cast<std::size_t>(k)]));
        }
        std::sort(used.begin(), used.end());
        if (std::unique(used.begin(), used.end()) - used.begin() < 2) {
            return false;
        }
        ++full;
    }
    if (slots.size() < 2 || full < 2 || (full == 2 && slots.size() < 3)) {
        return false;
    }
    return !isRunningText(lines, run, slots);
}

// A line that starts in a column of the rows so far and ends before the next one.
bool fitsOneSlot(const LineDraft& line, const std::vector<Slot>& slots) {
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const bool startsHere = line.u0 >= slots[k].from - 0.5 * line.size &&
                                (k + 1 == slots.size() || line.u0 < slots[k + 1].from);
        if (startsHere) {
            return k + 1 == slots.size() || line.u1 < slots[k + 1].from;
        }
    }
    return false;
}

// Lines of one cell on one baseline become one line, a blank between them.
TextLine joined(const std::vector<LineDraft>& lines, const std::vector<int>& members) {
    TextLine line = lines[static_cast<std::size_t>(members.front())].line;
    for (std::size_t k = 1; k < members.size(); ++k) {
        const TextLine& next = lines[static_cast<std::size_t>(members[k])].line;
        line.runs.back().text += u' ';
        line.runs.insert(line.runs.end(), next.runs.begin(), next.runs.end());
        line.box.left = std::min(line.box.left, next.box.left);
        line.box.right = std::max(line.box.right, next.box.right);
        line.box.top = std::min(line.box.top, next.box.top);
        line.box.bottom = std::max(line.box.bottom, next.box.bottom);
    }
    return line;
}

Table makeTable(const std::vector<LineDraft>& lines, const std::vector<Row>& run,
                const std::vector<Slot>& slots, std::vector<bool>& consumed) {
    Table table;
    table.columnEdges.push_back(slots.front().from);
    for (std::size_t k = 1; k < slots.size(); ++k) {
        table.columnEdges.push_back((slots[k - 1].to + slots[k].from) / 2);
    }
    table.columnEdges.push_back(slots.back().to);
    table.rowEdges.push_back(run.front().top);
    for (std::size_t k = 1; k < run.size(); ++k) {
        table.rowEdges.push_back((run[k - 1].bottom + run[k].top) / 2);
    }
    table.rowEdges.push_back(run.back().bottom);
    table.box = Rect{table.columnEdges.front(), table.rowEdges.front(), table.columnEdges.back(),
                     table.rowEdges.back()};
    for (std::size_t r = 0; r < run.size(); ++r) {
        std::vector<std::vector<int>> bySlot(slots.size());
        for (int k : run[r].lines) {
            bySlot[static_cast<std::size_t>(slotOf(slots, lines[static_cast<std::size_t>(k)]))]
                .push_back(k);
            consumed[static_cast<std::size_t>(k)] = true;
        }
        std::vector<std::vector<int>> wrappedBySlot(slots.size());
        for (const std::vector<int>& baseline : run[r].continuation) {
            for (int k : baseline) {
                wrappedBySlot[static_cast<std::size_t>(
                                  slotOf(slots, lines[static_cast<std::size_t>(k)]))]
                    .push_back(k);
                consumed[static_cast<std::size_t>(k)] = true;
            }
        }
        for (std::size_t s = 0; s < slots.size(); ++s) {
            TableCell cell;
            cell.row = static_cast<int>(r);
            cell.column = static_cast<int>(s);
            cell.box = Rect{table.columnEdges[s], table.rowEdges[r], table.columnEdges[s + 1],
                            table.rowEdges[r + 1]};
            if (!bySlot[s].empty()) {
                Paragraph paragraph;
                paragraph.lines.push_back(joined(lines, bySlot[s]));
                paragraph.box = paragraph.lines.front().box;
                for (int k : wrappedBySlot[s]) {
                    const TextLine& wrapped = lines[static_cast<std::size_t>(k)].line;
                    paragraph.lines.push_back(wrapped);
                    paragraph.box.left = std::min(paragraph.box.left, wrapped.box.left);
                    paragraph.box.right = std::max(paragraph.box.right, wrapped.box.right);
                    paragraph.box.bottom = std::max(paragraph.box.bottom, wrapped.box.bottom);
                }
                cell.paragraphs.push_back(std::move(paragraph));
            }
            table.cells.push_back(std::move(cell));
        }
    }
    return table;
}

// The closest spacing of two neighbouring rows that both fill two or more cells and hold no
// wrapped lines: how far apart the rows of this table are set. Zero while unknown.
double rowPitch(const std::vector<Row>& run) {
    double pitch = 0;
    for (std::size_t k = 1; k < run.size(); ++k) {
        const Row& above = run[k - 1];
        if (above.lines.size() >= 2 && run[k].lines.size() >= 2 && above.continuation.empty()) {
            const double gap = run[k].v - above.v;
            pitch = pitch == 0 ? gap : std::min(pitch, gap);
        }
    }
    return pitch;
}

// A row that continues the cells of the row above: set at the leading of running text, closer
// than the table's rows, each of its lines starting under text of that row, and some cell of
// that row left without a line under it, so that it starts no new row.
bool continuesRow(const std::vector<LineDraft>& lines, const Row& above, const Row& row,
                  double pitch) {
    const double gap = row.v - above.lastV;
    if (row.lines.size() >= above.lines.size() || gap > 1.4 * row.size ||
        (pitch > 0 && gap > 0.8 * pitch)) {
        return false;
    }
    // above.lines run left to right: a wrapped line ends before the next cell's text starts.
    return std::all_of(row.lines.begin(), row.lines.end(), [&](int k) {
        const LineDraft& line = lines[static_cast<std::size_t>(k)];
        for (std::size_t a = 0; a < above.lines.size(); ++a) {
            const LineDraft& cell = lines[static_cast<std::size_t>(above.lines[a])];
            if (line.u0 >= cell.u0 - 0.5 * line.size && line.u0 < cell.u1) {
                return a + 1 == above.lines.size() ||
                       line.u1 < lines[static_cast<std::size_t>(above.lines[a + 1])].u0;
            }
        }
        return false;
    });
}

} // namespace

AlignedTables findAlignedTables(const std::vector<LineDraft>& lines) {
    AlignedTables result;
    result.consumedLines.assign(lines.size(), false);
    const std::vector<Row> rows = rowsOf(lines);
    std::vector<Row> run;     // rows of a table being found, ending with a row of two lines
    std::vector<Row> pending; // rows of one line after it, kept if another full row follows
    auto closeRun = [&] {
        const std::vector<Slot> slots = slotsOf(lines, run);
        if (isTable(lines, run, slots)) {
            result.tables.push_back(makeTable(lines, run, slots, result.consumedLines));
        }
        run.clear();
        pending.clear();
    };
    for (const Row& row : rows) {
        if (!run.empty()) {
            Row& above = pending.empty() ? run.back() : pending.back();
            if (continuesRow(lines, above, row, rowPitch(run))) {
                above.continuation.push_back(row.lines);
                above.bottom = std::max(above.bottom, row.bottom);
                above.lastV = row.v;
                continue;
            }
        }
        const double previous =
            pending.empty() ? (run.empty() ? 0 : run.back().lastV) : pending.back().lastV;
        if (!run.empty() && row.v - previous > 2.5 * row.size) {
            closeRun();
        }
        if (row.lines.size() >= 2) {
            run.insert(run.end(), pending.begin(), pending.end());
            pending.clear();
            run.push_back(row);
        } else if (!run.empty() && fitsOneSlot(lines[static_cast<std::size_t>(row.lines.front())],
                                               slotsOf(lines, run))) {
            pending.push_back(row);
        } else if (!run.empty()) {
            closeRun();
        }
    }
    closeRun();
    return result;
}

} // namespace Layout
