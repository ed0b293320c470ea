/*
 * Finds tables drawn with lines in a page's vector paths. collectRules turns stroked segments,
 * thin filled rectangles and the edges of coloured rectangles into horizontal and vertical rules,
 * noting which paths draw anything else and which are single coloured rectangles; mergeCollinear
 * joins rules that continue each other. findRuledTables groups crossing rules into components with
 * UnionFind and turns each large enough component into row and column edges with clusterPositions.
 * buildCells then splits that grid into cells using coverage, and the coloured rectangles become
 * fills of the cells they cover.
 */
#include "ruled_tables.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Layout {
namespace {

constexpr double kStraight = 0.5;  // a segment this far from the axis still counts as straight
constexpr double kThinRule = 2.5;  // a filled rectangle this thin is a rule
constexpr double kTouch = 2.0;     // rules this close meet
constexpr double kSameEdge = 2.0;  // rule positions this close are one grid edge
constexpr double kSeparates = 0.5; // share of a cell side a rule must cover to part cells

// One straight rule: from..to is its extent along its own axis, path the index of the input path
// it came from, and width its thickness (stroke width, thin rectangle thickness, or 0 for a
// rectangle's edge).
struct Rule {
    double position = 0; // y of a horizontal rule, x of a vertical one
    double from = 0;
    double to = 0;
    int path = -1;
    Color color;
    double width = 0;
};

struct Rules {
    std::vector<Rule> horizontal;
    std::vector<Rule> vertical;
    std::vector<bool> otherShapes; // per path: has parts that are no rules
    std::vector<int> fillRects;    // paths that are one filled, not thin, coloured rectangle
};

// White fills count as background: a white rectangle yields no rules and no cell fill.
bool isWhite(const Color& c) {
    return c.red > 245 && c.green > 245 && c.blue > 245;
}

std::optional<Rect> axisRectangle(const Subpath& sub) {
    // Only four points, or five in a closed subpath, can form a rectangle. The edges checked run
    // through the first four points in turn, the fourth back to the first, and each must be
    // horizontal or vertical within kStraight, while the box covers all points. Example:
    // (0,0),(10,0.3),(10,5),(0,5) passes, since the 0.3 rise is within 0.5.
    if (sub.points.size() != 4 && !(sub.points.size() == 5 && sub.closed)) {
        return std::nullopt;
    }
    Rect box{sub.points[0].x, sub.points[0].y, sub.points[0].x, sub.points[0].y};
    for (const Point& p : sub.points) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.top = std::min(box.top, p.y);
        box.bottom = std::max(box.bottom, p.y);
    }
    for (std::size_t k = 0; k < 4; ++k) {
        const Point& a = sub.points[k];
        const Point& b = sub.points[(k + 1) % 4];
        if (std::abs(a.x - b.x) > kStraight && std::abs(a.y - b.y) > kStraight) {
            return std::nullopt;
        }
    }
    return box;
}

void addEdge(Rules& rules, const Point& a, const Point& b, int path, const Color& color,
             double width) {
    // A segment becomes a rule only if it is nearly axis-aligned and longer than 1; its position
    // is the mean of its two ends, so a slight slope lands in the middle. Diagonal or tiny
    // segments mark the whole path as drawing something besides rules.
    if (std::abs(a.y - b.y) <= kStraight && std::abs(a.x - b.x) > 1) {
        rules.horizontal.push_back(
            Rule{(a.y + b.y) / 2, std::min(a.x, b.x), std::max(a.x, b.x), path, color, width});
    } else if (std::abs(a.x - b.x) <= kStraight && std::abs(a.y - b.y) > 1) {
        rules.vertical.push_back(
            Rule{(a.x + b.x) / 2, std::min(a.y, b.y), std::max(a.y, b.y), path, color, width});
    } else {
        rules.otherShapes[static_cast<std::size_t>(path)] = true;
    }
}

Rules collectRules(const std::vector<PagePath>& paths) {
    Rules rules;
    // otherShapes is indexed by path, so it is sized before any rule is added.
    rules.otherShapes.assign(paths.size(), false);
    for (std::size_t p = 0; p < paths.size(); ++p) {
        const PagePath& path = paths[p];
        const int id = static_cast<int>(p);
        // Starts true only for a fill-only path of one subpath; turning that rectangle into a thin
        // rule clears it, so a rule never also becomes a cell fill.
        bool oneFilledRectangle = path.fill && !path.stroke && path.subpaths.size() == 1;
        for (const Subpath& sub : path.subpaths) {
            const std::optional<Rect> rect = axisRectangle(sub);
            if (path.fill && !path.stroke && rect) {
                const Color color = *path.fill;
                // A fill-only rectangle under 2.5 thick and longer than 1 is itself a rule,
                // centred on its middle and as thick as the rectangle. A thicker coloured one
                // contributes its four edges with width 0, and a white one only counts as another
                // shape.
                if (rect->height() < kThinRule && rect->width() > 1) {
                    rules.horizontal.push_back(
                        Rule{rect->centerY(), rect->left, rect->right, id, color, rect->height()});
                    oneFilledRectangle = false;
                } else if (rect->width() < kThinRule && rect->height() > 1) {
                    rules.vertical.push_back(
                        Rule{rect->centerX(), rect->top, rect->bottom, id, color, rect->width()});
                    oneFilledRectangle = false;
                } else if (!isWhite(color)) {
                    const Point tl{rect->left, rect->top}, tr{rect->right, rect->top};
                    const Point br{rect->right, rect->bottom}, bl{rect->left, rect->bottom};
                    addEdge(rules, tl, tr, id, color, 0);
                    addEdge(rules, bl, br, id, color, 0);
                    addEdge(rules, tl, bl, id, color, 0);
                    addEdge(rules, tr, br, id, color, 0);
                } else {
                    rules.otherShapes[p] = true;
                }
                continue;
            }
            // A filled, unstroked subpath that is no rectangle, or a path with neither fill nor
            // stroke, yields no rules.
            if (!path.stroke) {
                rules.otherShapes[p] = true;
                continue;
            }
            const std::size_t n = sub.points.size();
            for (std::size_t k = 0; k + 1 < n; ++k) {
                addEdge(rules, sub.points[k], sub.points[k + 1], id, *path.stroke,
                        path.strokeWidth);
            }
            // A closed subpath also gets the segment from its last point back to its first; with
            // only two points that segment would repeat the single one.
            if (sub.closed && n > 2) {
                addEdge(rules, sub.points[n - 1], sub.points[0], id, *path.stroke,
                        path.strokeWidth);
            }
            if (n == 1) {
                rules.otherShapes[p] = true;
            }
        }
        // Only a thick coloured single rectangle becomes a candidate cell fill; the same path has
        // already given its four edges as rules above.
        if (oneFilledRectangle && axisRectangle(path.subpaths[0]) && !isWhite(*path.fill)) {
            rules.fillRects.push_back(id);
        }
    }
    return rules;
}

// Collinear rules that touch or overlap become one; paths lists where its parts come from.
struct MergedRule {
    Rule rule;
    std::vector<int> paths;
};

// Rules are sorted by position, then start, so merged entries stay in ascending position and the
// backward scan can stop once one lies more than 1 away. A rule joins the first merged rule whose
// extent it overlaps or comes within 1.5 of, and the merged rule keeps the first rule's position,
// colour and width. Example: y=100 over 10..50 and y=100.4 over 51..90 become one rule at y=100
// over 10..90.
std::vector<MergedRule> mergeCollinear(std::vector<Rule> rules) {
    std::sort(rules.begin(), rules.end(), [](const Rule& a, const Rule& b) {
        return a.position < b.position || (a.position == b.position && a.from < b.from);
    });
    std::vector<MergedRule> merged;
    for (const Rule& rule : rules) {
        bool joined = false;
        for (auto it = merged.rbegin(); it != merged.rend(); ++it) {
            if (rule.position - it->rule.position > 1.0) {
                break;
            }
            if (rule.from <= it->rule.to + 1.5 && rule.to >= it->rule.from - 1.5) {
                it->rule.from = std::min(it->rule.from, rule.from);
                it->rule.to = std::max(it->rule.to, rule.to);
                it->paths.push_back(rule.path);
                joined = true;
                break;
            }
        }
        if (!joined) {
            merged.push_back(MergedRule{rule, {rule.path}});
        }
    }
    return merged;
}

// Disjoint sets over rule indices; find halves the path as it climbs, and unite hangs the first
// root under the second.
struct UnionFind {
    std::vector<int> parent;
    explicit UnionFind(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    int find(int x) {
        while (parent[static_cast<std::size_t>(x)] != x) {
            parent[static_cast<std::size_t>(x)] =
                parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(x)])];
            x = parent[static_cast<std::size_t>(x)];
        }
        return x;
    }
    void unite(int a, int b) { parent[static_cast<std::size_t>(find(a))] = find(b); }
};

// Sorted positions form one group while each lies within kSameEdge of the previous one, so a group
// can chain wider than 2; each group yields its mean. Example: 100, 101.5, 103, 110 give 101.5 and
// 110. No positions give no edges.
std::vector<double> clusterPositions(std::vector<double> positions) {
    std::sort(positions.begin(), positions.end());
    std::vector<double> edges;
    double sum = 0;
    int count = 0;
    for (std::size_t k = 0; k < positions.size(); ++k) {
        if (count > 0 && positions[k] - positions[k - 1] > kSameEdge) {
            edges.push_back(sum / count);
            sum = 0;
            count = 0;
        }
        sum += positions[k];
        ++count;
    }
    if (count > 0) {
        edges.push_back(sum / count);
    }
    return edges;
}

// Share of [a, b] covered by the rules lying on edge.
double coverage(const std::vector<const Rule*>& rules, double edge, double a, double b) {
    // The clipped spans are sorted by start and swept, counting only the part of each beyond the
    // farthest end reached so far, so overlaps count once. Example: on 0..100, spans 0..40 and
    // 30..70 cover 40 + 30 = 70, a share of 0.7. An empty or reversed interval gives 0.
    std::vector<std::pair<double, double>> spans;
    for (const Rule* rule : rules) {
        if (std::abs(rule->position - edge) <= kSameEdge) {
            const double from = std::max(a, rule->from), to = std::min(b, rule->to);
            if (to > from) {
                spans.emplace_back(from, to);
            }
        }
    }
    std::sort(spans.begin(), spans.end());
    double covered = 0, reach = a;
    for (const auto& [from, to] : spans) {
        const double start = std::max(from, reach);
        if (to > start) {
            covered += to - start;
            reach = to;
        }
    }
    return b > a ? covered / (b - a) : 0;
}

// Returns the first rule on edge that overlaps the open interval (a, b) by any amount. It supplies
// the border colour and width, whatever its coverage.
const Rule* ruleOn(const std::vector<const Rule*>& rules, double edge, double a, double b) {
    for (const Rule* rule : rules) {
        if (std::abs(rule->position - edge) <= kSameEdge && rule->to > a && rule->from < b) {
            return rule;
        }
    }
    return nullptr;
}

// Fills table.cells from the grid in rowEdges and columnEdges. These are indexed up to rowCount()
// and columnCount(), so each needs one more entry than there are rows or columns. owner maps each
// grid position to the index of the cell covering it, or -1 while it is free. Positions are
// visited row by row, and each free one starts a cell.
void buildCells(Table& table, const std::vector<const Rule*>& horizontal,
                const std::vector<const Rule*>& vertical) {
    const int rows = table.rowCount(), columns = table.columnCount();
    std::vector<int> owner(static_cast<std::size_t>(rows * columns), -1);
    auto at = [&](int r, int c) -> int& {
        return owner[static_cast<std::size_t>(r * columns + c)];
    };
    auto verticalBetween = [&](int r, int c) { // rule left of column c in row r
        return coverage(vertical, table.columnEdges[static_cast<std::size_t>(c)],
                        table.rowEdges[static_cast<std::size_t>(r)],
                        table.rowEdges[static_cast<std::size_t>(r + 1)]) >= kSeparates;
    };
    auto horizontalBetween = [&](int r, int c) { // rule above row r in column c
        return coverage(horizontal, table.rowEdges[static_cast<std::size_t>(r)],
                        table.columnEdges[static_cast<std::size_t>(c)],
                        table.columnEdges[static_cast<std::size_t>(c + 1)]) >= kSeparates;
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (at(r, c) >= 0) {
                continue;
            }
            // The cell widens while the next column is free and no vertical rule covers at least
            // half of this row's height on the edge between. It then grows downward while no
            // horizontal rule covers half of any of its columns on the next row edge. Example: in
            // a 2 by 2 grid with no middle rule in row 0, cell (0,0) gets columnSpan 2.
            int columnSpan = 1;
            while (c + columnSpan < columns && at(r, c + columnSpan) < 0 &&
                   !verticalBetween(r, c + columnSpan)) {
                ++columnSpan;
            }
            int rowSpan = 1;
            while (r + rowSpan < rows) {
                bool open = true;
                for (int k = c; k < c + columnSpan && open; ++k) {
                    open = !horizontalBetween(r + rowSpan, k) && at(r + rowSpan, k) < 0;
                }
                if (!open) {
                    break;
                }
                ++rowSpan;
            }
            TableCell cell;
            cell.row = r;
            cell.column = c;
            cell.rowSpan = rowSpan;
            cell.columnSpan = columnSpan;
            cell.box = Rect{table.columnEdges[static_cast<std::size_t>(c)],
                            table.rowEdges[static_cast<std::size_t>(r)],
                            table.columnEdges[static_cast<std::size_t>(c + columnSpan)],
                            table.rowEdges[static_cast<std::size_t>(r + rowSpan)]};
            const Rect& b = cell.box;
            // Each border is set when rules cover at least half of that whole side of the cell, a
            // test separate from the per-position one used for spans.
            cell.borders.top = coverage(horizontal, b.top, b.left, b.right) >= kSeparates;
            cell.borders.bottom = coverage(horizontal, b.bottom, b.left, b.right) >= kSeparates;
            cell.borders.left = coverage(vertical, b.left, b.top, b.bottom) >= kSeparates;
            cell.borders.right = coverage(vertical, b.right, b.top, b.bottom) >= kSeparates;
            if (const Rule* rule = ruleOn(horizontal, b.top, b.left, b.right)) {
                cell.borders.color = rule->color;
                // Rectangle edges carry width 0, so their borders fall back to 0.5.
                cell.borders.width = rule->width > 0 ? rule->width : 0.5;
            }
            const int id = static_cast<int>(table.cells.size());
            for (int rr = r; rr < r + rowSpan; ++rr) {
                for (int cc = c; cc < c + columnSpan; ++cc) {
                    at(rr, cc) = id;
                }
            }
            table.cells.push_back(std::move(cell));
        }
    }
}

} // namespace

RuledTables findRuledTables(const std::vector<PagePath>& paths) {
    RuledTables result;
    Rules rules = collectRules(paths);
    const std::vector<MergedRule> horizontal = mergeCollinear(rules.horizontal);
    std::vector<MergedRule> vertical = mergeCollinear(rules.vertical);
    std::sort(vertical.begin(), vertical.end(), [](const MergedRule& a, const MergedRule& b) {
        return a.rule.position < b.rule.position;
    });

    // Horizontal rules are 0..H-1, vertical ones H..H+V-1; crossing rules share a component.
    const int h = static_cast<int>(horizontal.size());
    UnionFind components(horizontal.size() + vertical.size());
    std::vector<bool> crosses(horizontal.size() + vertical.size(), false);
    // For each horizontal rule, the binary search finds the vertical rules whose x lies within its
    // extent widened by kTouch. One crosses when the horizontal's y lies within the vertical's
    // extent widened likewise, which also takes in T and L joints where ends only meet.
    // lower_bound needs vertical sorted by position.
    for (int i = 0; i < h; ++i) {
        const Rule& rule = horizontal[static_cast<std::size_t>(i)].rule;
        auto it =
            std::lower_bound(vertical.begin(), vertical.end(), rule.from - kTouch,
                             [](const MergedRule& v, double x) { return v.rule.position < x; });
        for (; it != vertical.end() && it->rule.position <= rule.to + kTouch; ++it) {
            if (rule.position >= it->rule.from - kTouch && rule.position <= it->rule.to + kTouch) {
                const int j = h + static_cast<int>(it - vertical.begin());
                components.unite(i, j);
                crosses[static_cast<std::size_t>(i)] = true;
                crosses[static_cast<std::size_t>(j)] = true;
            }
        }
    }

    // Rules that cross nothing stay out of every component; members is indexed by root, so tables
    // come out in order of their root rule.
    std::vector<std::vector<int>> members(horizontal.size() + vertical.size());
    for (int k = 0; k < static_cast<int>(members.size()); ++k) {
        if (crosses[static_cast<std::size_t>(k)]) {
            members[static_cast<std::size_t>(components.find(k))].push_back(k);
        }
    }
    for (const std::vector<int>& component : members) {
        std::vector<const Rule*> hs, vs;
        std::vector<int> sourcePaths;
        for (int k : component) {
            const MergedRule& merged = k < h ? horizontal[static_cast<std::size_t>(k)]
                                             : vertical[static_cast<std::size_t>(k - h)];
            (k < h ? hs : vs).push_back(&merged.rule);
            sourcePaths.insert(sourcePaths.end(), merged.paths.begin(), merged.paths.end());
        }
        // A grid needs at least two horizontal rules and one vertical rule.
        if (hs.size() < 2 || vs.empty()) {
            continue;
        }
        Table table;
        std::vector<double> ys, xs;
        double left = 1e18, right = -1e18;
        for (const Rule* rule : hs) {
            ys.push_back(rule->position);
            left = std::min(left, rule->from);
            right = std::max(right, rule->to);
        }
        for (const Rule* rule : vs) {
            xs.push_back(rule->position);
        }
        // Rules running past the outermost vertical rule close a table with open sides.
        xs.push_back(left);
        xs.push_back(right);
        // Clustering folds an added outer x into a vertical rule lying within kSameEdge of it, so
        // a closed table gets no sliver column.
        table.rowEdges = clusterPositions(ys);
        table.columnEdges = clusterPositions(xs);
        if (table.rowCount() < 1 || table.columnCount() < 1 ||
            table.rowCount() * table.columnCount() < 2) {
            continue;
        }
        table.box = Rect{table.columnEdges.front(), table.rowEdges.front(),
                         table.columnEdges.back(), table.rowEdges.back()};
        // The outermost row edges must each be at least 60% covered by horizontal rules.
        if (coverage(hs, table.box.top, table.box.left, table.box.right) < 0.6 ||
            coverage(hs, table.box.bottom, table.box.left, table.box.right) < 0.6) {
            continue;
        }
        table.ruled = true;
        buildCells(table, hs, vs);
        std::vector<int> drawing;
        // Paths that also draw shapes other than rules are kept out of the table's drawing. The
        // list is sorted and made unique because merged rules name the same paths repeatedly.
        for (int path : sourcePaths) {
            if (!rules.otherShapes[static_cast<std::size_t>(path)]) {
                drawing.push_back(path);
            }
        }
        std::sort(drawing.begin(), drawing.end());
        drawing.erase(std::unique(drawing.begin(), drawing.end()), drawing.end());
        result.tables.push_back(std::move(table));
        result.paths.push_back(std::move(drawing));
    }

    // Coloured rectangles inside a table are the fills of the cells they cover.
    for (int path : rules.fillRects) {
        // fillRects only holds single-subpath paths that axisRectangle accepted, so front() and
        // the dereference hold.
        const Subpath& sub = paths[static_cast<std::size_t>(path)].subpaths.front();
        const Rect rect = *axisRectangle(sub);
        for (std::size_t t = 0; t < result.tables.size(); ++t) {
            Table& table = result.tables[t];
            // A fill applies to every table that contains it within kTouch. It colours each cell
            // whose centre lies strictly inside it, and joins that table's path list even when no
            // centre does.
            if (rect.left < table.box.left - kTouch || rect.right > table.box.right + kTouch ||
                rect.top < table.box.top - kTouch || rect.bottom > table.box.bottom + kTouch) {
                continue;
            }
            for (TableCell& cell : table.cells) {
                const double cx = cell.box.centerX(), cy = cell.box.centerY();
                if (cx > rect.left && cx < rect.right && cy > rect.top && cy < rect.bottom) {
                    cell.fill = *paths[static_cast<std::size_t>(path)].fill;
                }
            }
            result.paths[t].push_back(path);
        }
    }
    return result;
}

} // namespace Layout
