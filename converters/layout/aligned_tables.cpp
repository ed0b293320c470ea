#include "aligned_tables.h"

#include <algorithm>
#include <map>

namespace Layout {
namespace {

struct Row {
    std::vector<int> lines; // left to right
    double v = 0;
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

bool isTable(const std::vector<LineDraft>& lines, const std::vector<Row>& run,
             const std::vector<Slot>& slots) {
    if (slots.size() < 2 || run.size() < 2 || (run.size() == 2 && slots.size() < 3)) {
        return false;
    }
    for (const Row& row : run) {
        std::vector<int> used;
        for (int k : row.lines) {
            used.push_back(slotOf(slots, lines[static_cast<std::size_t>(k)]));
        }
        std::sort(used.begin(), used.end());
        if (std::unique(used.begin(), used.end()) - used.begin() < 2) {
            return false;
        }
    }
    return !isRunningText(lines, run, slots);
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
                cell.paragraphs.push_back(std::move(paragraph));
            }
            table.cells.push_back(std::move(cell));
        }
    }
    return table;
}

} // namespace

AlignedTables findAlignedTables(const std::vector<LineDraft>& lines) {
    AlignedTables result;
    result.consumedLines.assign(lines.size(), false);
    const std::vector<Row> rows = rowsOf(lines);
    std::vector<Row> run;
    auto closeRun = [&] {
        const std::vector<Slot> slots = slotsOf(lines, run);
        if (isTable(lines, run, slots)) {
            result.tables.push_back(makeTable(lines, run, slots, result.consumedLines));
        }
        run.clear();
    };
    for (const Row& row : rows) {
        const bool qualifies = row.lines.size() >= 2;
        if (!run.empty() && (!qualifies || row.v - run.back().v > 2.5 * row.size)) {
            closeRun();
        }
        if (qualifies) {
            run.push_back(row);
        }
    }
    closeRun();
    return result;
}

} // namespace Layout
