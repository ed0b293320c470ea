/*
 * Turns the glyphs picked by indices into LineDraft lines. stackedGlyphs first marks upright
 * Japanese glyphs that sit tightly in a column. buildLines then files every glyph under a Frame
 * made of its writing direction and whole-degree angle, and place projects it into that frame's u
 * (along) and v (across) coordinates. Within each frame, glyphs are sorted by v, grouped into
 * baseline clusters, sorted by u and cut at wide gaps. makeLine turns each piece into styled text
 * runs with blanks inserted, tagged with frame and cluster numbers that count up in std::map
 * order.
 */
#include "text_lines.h"

#include "japanese_text.h"
#include "spatial_grid.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace Layout {
namespace {

// A writing direction and baseline angle; lines are built per frame.
struct Frame {
    WritingDirection direction = WritingDirection::Horizontal;
    int angle = 0; // degrees, counter-clockwise

    // The defaulted comparison orders by direction, then angle, so Frame can key the std::map in
    // buildLines; frame numbers follow that order.
    auto operator<=>(const Frame&) const = default;
};

// One glyph in its frame: glyph indexes the glyph list, [u0, u1] is its extent along the line and
// v its position across it.
struct Placed {
    int glyph = 0;
    double u0 = 0;
    double u1 = 0;
    double v = 0;
};

// A vertical frame reads down the page from box.top, and v is the negated centre x, so columns
// further left get larger v. Otherwise the origin is rotated by the frame angle: at 0 degrees u0 =
// origin.x and v = origin.y; at 90 degrees dx is about 0 and dy is -1, so u0 = -origin.y and v =
// origin.x.
Placed place(const PageGlyph& glyph, int index, const Frame& frame, bool stacked) {
    Placed p;
    p.glyph = index;
    if (frame.direction == WritingDirection::Vertical) {
        p.u0 = glyph.box.top;
        // A stacked glyph's advance runs across the column, not down it, so its box bottom ends it
        // instead; a glyph with no advance is treated the same way.
        p.u1 = stacked || glyph.advance <= 0 ? glyph.box.bottom : glyph.box.top + glyph.advance;
        p.v = -glyph.box.centerX();
        return p;
    }
    const double radians = frame.angle * std::numbers::pi / 180;
    const double dx = std::cos(radians), dy = -std::sin(radians);
    p.u0 = glyph.origin.x * dx + glyph.origin.y * dy;
    // Without a positive advance, the box width stands in for the glyph's extent along the line.
    p.u1 = p.u0 + (glyph.advance > 0 ? glyph.advance : glyph.box.width());
    p.v = glyph.origin.x * -dy + glyph.origin.y * dx;
    return p;
}

Rect unite(const Rect& a, const Rect& b) {
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

bool isUpright(const PageGlyph& g) {
    return g.direction == WritingDirection::Horizontal && g.rotation == 0;
}

// Whether b sits right after a on a's baseline, closer than stacked glyphs would be.
bool setSideBySide(const PageGlyph& a, const PageGlyph& b) {
    // For size 10, the baselines must differ by less than 2, and the gap from a's right edge to
    // b's left edge must lie strictly between -5 (a slight overlap) and 1.5.
    const double size = std::min(a.size, b.size);
    return std::abs(a.origin.y - b.origin.y) < 0.2 * size &&
           b.box.left - a.box.right < 0.15 * size && b.box.left - a.box.right > -0.5 * size;
}

// Upright horizontal Japanese glyphs that sit in a column more tightly than beside their
// neighbours: text set vertically with a horizontal font, one glyph under the other.
std::vector<bool> stackedGlyphs(const std::vector<PageGlyph>& glyphs,
                                const std::vector<int>& indices) {
    // Sized to the whole glyph list so it can be indexed by glyph index; glyphs outside indices
    // stay false.
    std::vector<bool> stacked(glyphs.size(), false);
    // Most glyphs are set side by side with the glyph drawn before or after them; only the
    // others are looked at closely.
    std::vector<int> candidates;
    // The grid cell follows the largest size among all indexed glyphs, not just the candidates.
    double cell = 0;
    for (std::size_t k = 0; k < indices.size(); ++k) {
        const PageGlyph& g = glyphs[static_cast<std::size_t>(indices[k])];
        cell = std::max(cell, g.size);
        if (!isUpright(g) || !isJapaneseCharacter(firstCharacter(g.text))) {
            continue;
        }
        // Neighbours here are the glyphs before and after in the given index order, not the
        // nearest ones on the page.
        const bool afterPrevious =
            k > 0 && setSideBySide(glyphs[static_cast<std::size_t>(indices[k - 1])], g);
        const bool beforeNext = k + 1 < indices.size() &&
                                setSideBySide(g, glyphs[static_cast<std::size_t>(indices[k + 1])]);
        if (!afterPrevious && !beforeNext) {
            candidates.push_back(indices[k]);
        }
    }
    if (candidates.empty()) {
        return stacked;
    }
    // Cells large enough that a neighbour a glyph and a half away is in the 3 x 3 cells around.
    SpatialGrid grid(1.5 * cell);
    // Only upright glyphs go into the grid, so glyphs set in another direction never count as a
    // neighbour.
    for (int i : indices) {
        const PageGlyph& g = glyphs[static_cast<std::size_t>(i)];
        if (isUpright(g)) {
            grid.add(g.box.centerX(), g.box.centerY(), i);
        }
    }
    grid.build();
    for (int i : candidates) {
        const PageGlyph& g = glyphs[static_cast<std::size_t>(i)];
        // 1e9 stands for no neighbour found. With no glyph in the same column, verticalGap never
        // drops below 0.35 * size, so the glyph is not marked.
        double verticalGap = 1e9, horizontalGap = 1e9;
        const double cx = g.box.centerX();
        grid.near(cx, g.box.centerY(), [&](int j) {
            if (j == i) {
                return;
            }
            const PageGlyph& o = glyphs[static_cast<std::size_t>(j)];
            const double tolerance = 0.2 * std::min(g.size, o.size);
            if (std::abs(o.box.centerX() - cx) < tolerance) {
                // The larger of the two one-sided gaps is the distance whichever glyph comes
                // first; overlapping glyphs are clamped to 0.
                const double gap = std::max(o.box.top - g.box.bottom, g.box.top - o.box.bottom);
                verticalGap = std::min(verticalGap, std::max(gap, 0.0));
            }
            if (std::abs(o.origin.y - g.origin.y) < tolerance) {
                const double gap = std::max(o.box.left - g.box.right, g.box.left - o.box.right);
                horizontalGap = std::min(horizontalGap, std::max(gap, 0.0));
            }
        });
        // Example with size 10: a vertical gap of 1 and a horizontal gap of 5 gives 1 < 3.5 and
        // 2.5 < 5, so the glyph is stacked. With no horizontal neighbour at all, any close
        // vertical neighbour is enough.
        stacked[static_cast<std::size_t>(i)] =
            verticalGap < 0.35 * g.size && verticalGap + 0.15 * g.size < horizontalGap;
    }
    return stacked;
}

bool needsBlank(const std::u16string& before, const std::u16string& after) {
    return !(isJapaneseCharacter(lastCharacter(before)) &&
             isJapaneseCharacter(firstCharacter(after)));
}

// members must not be empty (front() is read) and are expected in u order. Runs split where the
// style index changes, and u0, u1 and box cover every member.
LineDraft makeLine(const std::vector<PageGlyph>& glyphs, const std::vector<Placed>& members,
                   const Frame& frame, int frameId, int cluster) {
    LineDraft draft;
    draft.frame = frameId;
    draft.cluster = cluster;
    draft.line.direction = frame.direction;
    draft.line.rotation = frame.angle;
    draft.u0 = members.front().u0;
    draft.u1 = members.front().u1;
    double vSum = 0, baselineSum = 0;
    const Placed* previous = nullptr;
    for (const Placed& p : members) {
        const PageGlyph& g = glyphs[static_cast<std::size_t>(p.glyph)];
        draft.glyphs.push_back(p.glyph);
        draft.size = std::max(draft.size, g.size);
        vSum += p.v;
        baselineSum += g.origin.y;
        std::u16string text = g.text;
        if (previous) {
            const PageGlyph& before = glyphs[static_cast<std::size_t>(previous->glyph)];
            const double gap = p.u0 - previous->u1;
            const double size = std::max(g.size, before.size);
            // Example with size 10 and a gap of 1.5: a glyph with a blank of its own (blankAfter)
            // appends it, since 1.5 > 1. Without one, no space is added, since 1.5 < 1.8. The
            // blank goes on the current run, so it keeps the earlier glyph's style.
            if (before.blankAfter != 0 && gap > kSetBlankGap * size) {
                draft.line.runs.back().text += before.blankAfter;
            } else if (gap > kWordGap * size && needsBlank(before.text, g.text)) {
                draft.line.runs.back().text += u' ';
            }
        }
        draft.line.box = previous ? unite(draft.line.box, g.box) : g.box;
        if (draft.line.runs.empty() || draft.line.runs.back().styleIndex != g.styleIndex) {
            draft.line.runs.push_back(TextRun{std::move(text), g.box, g.styleIndex});
        } else {
            TextRun& run = draft.line.runs.back();
            run.text += text;
            run.box = unite(run.box, g.box);
        }
        draft.u0 = std::min(draft.u0, p.u0);
        draft.u1 = std::max(draft.u1, p.u1);
        previous = &p;
    }
    // v and baseline are means over the members; size is their maximum.
    const double count = static_cast<double>(members.size());
    draft.v = vSum / count;
    draft.line.baseline = baselineSum / count;
    return draft;
}

} // namespace

std::vector<LineDraft> buildLines(const std::vector<PageGlyph>& glyphs,
                                  const std::vector<int>& indices) {
    // Stacking is decided over all indexed glyphs before any frame is chosen.
    const std::vector<bool> stacked = stackedGlyphs(glyphs, indices);
    std::map<Frame, std::vector<Placed>> frames;
    for (int i : indices) {
        const PageGlyph& g = glyphs[static_cast<std::size_t>(i)];
        Frame frame;
        const bool isStacked = stacked[static_cast<std::size_t>(i)];
        // Vertical and stacked glyphs share one frame at angle 0; their rotation is ignored.
        if (g.direction == WritingDirection::Vertical || isStacked) {
            frame.direction = WritingDirection::Vertical;
        } else {
            // The angle is rounded to whole degrees and wrapped into 0 to 359: -90 becomes 270,
            // and 359.6 rounds to 360 and becomes 0.
            frame.angle = static_cast<int>(std::lround(g.rotation));
            frame.angle = ((frame.angle % 360) + 360) % 360;
        }
        frames[frame].push_back(place(g, i, frame, isStacked));
    }

    std::vector<LineDraft> lines;
    int frameId = 0;
    int cluster = 0;
    for (auto& [frame, placed] : frames) {
        // Sorting by v lets clusters be cut in one pass, from the nearest baseline to the
        // furthest.
        std::sort(placed.begin(), placed.end(),
                  [](const Placed& a, const Placed& b) { return a.v < b.v; });
        std::size_t start = 0;
        while (start < placed.size()) {
            // Glyphs whose baselines lie close together form one baseline cluster.
            std::size_t end = start + 1;
            double sum = placed[start].v;
            double size = glyphs[static_cast<std::size_t>(placed[start].glyph)].size;
            while (end < placed.size()) {
                const double mean = sum / static_cast<double>(end - start);
                const double next = glyphs[static_cast<std::size_t>(placed[end].glyph)].size;
                if (placed[end].v - mean > 0.4 * std::min(size, next)) {
                    break;
                }
                sum += placed[end].v;
                size = std::max(size, next);
                ++end;
            }
            std::vector<Placed> row(placed.begin() + static_cast<std::ptrdiff_t>(start),
                                    placed.begin() + static_cast<std::ptrdiff_t>(end));
            // Ties on u0 fall back to glyph index, so equal positions always give the same order.
            std::sort(row.begin(), row.end(), [](const Placed& a, const Placed& b) {
                return a.u0 < b.u0 || (a.u0 == b.u0 && a.glyph < b.glyph);
            });
            // Wide gaps part the cluster into separate lines (columns, table cells).
            std::vector<Placed> members;
            // reach is the furthest u1 seen so far, so a wide glyph still covers the narrow ones
            // it overlaps.
            double reach = row.front().u1;
            for (const Placed& p : row) {
                const double glyphSize = glyphs[static_cast<std::size_t>(p.glyph)].size;
                // With size 10, a glyph starting more than 10 beyond the reach starts a new line
                // on the same cluster.
                if (!members.empty() && p.u0 - reach > kSegmentGap * glyphSize) {
                    lines.push_back(makeLine(glyphs, members, frame, frameId, cluster));
                    members.clear();
                }
                reach = members.empty() ? p.u1 : std::max(reach, p.u1);
                members.push_back(p);
            }
            // row is never empty, so the last segment always yields a line.
            lines.push_back(makeLine(glyphs, members, frame, frameId, cluster));
            // The cluster number is not reset per frame, so it is unique across the whole result.
            ++cluster;
            start = end;
        }
        ++frameId;
    }
    return lines;
}

} // namespace Layout
