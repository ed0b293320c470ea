/*
 * Groups text lines into blocks and blocks into paragraphs. buildBlocks orders the line drafts by
 * frame, cluster and start. It then greedily appends each line to the nearest open block of the
 * same frame whose last line lies a little above, overlaps it and has a similar size, or else
 * starts a new block. makeBlock splits each block's lines into paragraphs at wide gaps, indents
 * and short lines, and makeParagraph gives each paragraph its box, alignment and first-line
 * indent.
 */
#include "text_blocks.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace Layout {
namespace {

// u0..u1 is the widest extent of the block's lines, grown as lines join.
struct BlockDraft {
    std::vector<int> lines; // indices into the line drafts, in reading order
    double u0 = 0;
    double u1 = 0;
};

Rect unite(const Rect& a, const Rect& b) {
    return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

double overlap(double a0, double a1, double b0, double b1) {
    return std::min(a1, b1) - std::max(a0, b0);
}

// Sizes within a factor of 1.3 match: 12 and 10 do, 14 and 10 do not.
bool similarSize(double a, double b) {
    return std::max(a, b) <= 1.3 * std::min(a, b);
}

// nth_element picks the element at size/2, the upper of the two middle values for an even count;
// no values give 0.
double median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::nth_element(values.begin(),
                     values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

Alignment alignmentOf(const std::vector<const LineDraft*>& lines, double u0, double u1,
                      double size) {
    if (lines.size() < 2) {
        return Alignment::Left;
    }
    const double tolerance = 0.5 * size;
    bool leftFlush = true, rightFlush = true, centred = true, allFull = true;
    for (const LineDraft* line : lines) {
        leftFlush = leftFlush && std::abs(line->u0 - u0) < tolerance;
        rightFlush = rightFlush && std::abs(line->u1 - u1) < tolerance;
        centred = centred && std::abs((line->u0 + line->u1) / 2 - (u0 + u1) / 2) < tolerance;
        // A line is full when it falls short of the block width by less than the tolerance. Lines
        // that are all full are left- and right-flush at once, so they end as Justified.
        allFull = allFull && line->u1 - line->u0 > (u1 - u0) - tolerance;
    }
    // Every line but the last reaching both edges is justified text.
    bool bodyFlush = true;
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        bodyFlush = bodyFlush && std::abs(lines[k]->u1 - u1) < tolerance;
    }
    if (centred && !allFull) {
        return Alignment::Center;
    }
    if (rightFlush && !leftFlush) {
        return Alignment::Right;
    }
    if (bodyFlush && lines.size() >= 2 && !allFull) {
        return Alignment::Justified;
    }
    if (allFull && lines.size() >= 2) {
        return Alignment::Justified;
    }
    return Alignment::Left;
}

Paragraph makeParagraph(const std::vector<const LineDraft*>& members, double u0, double u1,
                        double spaceBefore) {
    Paragraph paragraph;
    double size = 0;
    for (const LineDraft* line : members) {
        paragraph.box =
            paragraph.lines.empty() ? line->line.box : unite(paragraph.box, line->line.box);
        paragraph.lines.push_back(line->line);
        size = std::max(size, line->size);
    }
    paragraph.alignment = alignmentOf(members, u0, u1, size);
    if (members.size() >= 2) {
        // Positive when the first line starts right of the second, negative for a hanging first
        // line.
        paragraph.firstLineIndent = members[0]->u0 - members[1]->u0;
    }
    paragraph.spaceBefore = spaceBefore;
    return paragraph;
}

TextBlock makeBlock(const std::vector<LineDraft>& drafts, const BlockDraft& block) {
    TextBlock result;
    const LineDraft& first = drafts[static_cast<std::size_t>(block.lines.front())];
    // Direction and rotation come from the first line alone.
    result.direction = first.line.direction;
    result.rotation = first.line.rotation;
    std::vector<double> gaps;
    for (std::size_t k = 1; k < block.lines.size(); ++k) {
        gaps.push_back(drafts[static_cast<std::size_t>(block.lines[k])].v -
                       drafts[static_cast<std::size_t>(block.lines[k - 1])].v);
    }
    // Gaps between successive lines' v. For a one-line block the list is empty and the median is
    // 0, but no break test runs then.
    const double typicalGap = median(gaps);
    // Where full lines end: the usual right edge, so one overlong line does not make the
    // others look short.
    std::vector<double> ends;
    for (int index : block.lines) {
        ends.push_back(drafts[static_cast<std::size_t>(index)].u1);
    }
    const double fullEnd = block.lines.size() >= 3 ? median(ends) : block.u1;
    std::vector<const LineDraft*> members;
    double spaceBefore = 0;
    for (std::size_t k = 0; k < block.lines.size(); ++k) {
        const LineDraft& line = drafts[static_cast<std::size_t>(block.lines[k])];
        result.box = k == 0 ? line.line.box : unite(result.box, line.line.box);
        if (k > 0) {
            const LineDraft& previous = *members.back();
            const double gap = line.v - previous.v;
            // A break comes before a line when its gap exceeds 1.3 times the typical gap plus a
            // tenth of its size. It also comes when the line is indented by over 0.7 sizes under a
            // line starting within 0.3 sizes of the block's left, or when the previous line ends
            // over three sizes short of fullEnd. Example: a typical gap of 12 and size 10 make a
            // gap above 16.6 wide. The new paragraph's spaceBefore is the excess over the typical
            // gap.
            const bool wideGap = gap > 1.3 * typicalGap + 0.1 * line.size;
            const bool indented =
                line.u0 - block.u0 > 0.7 * line.size && previous.u0 - block.u0 < 0.3 * line.size;
            const bool previousShort = fullEnd - previous.u1 > 3 * line.size;
            if (wideGap || indented || previousShort) {
                result.paragraphs.push_back(
                    makeParagraph(members, block.u0, block.u1, spaceBefore));
                members.clear();
                spaceBefore = std::max(0.0, gap - typicalGap);
            }
        }
        members.push_back(&line);
    }
    result.paragraphs.push_back(makeParagraph(members, block.u0, block.u1, spaceBefore));
    return result;
}

} // namespace

std::vector<TextBlock> buildBlocks(const std::vector<LineDraft>& lines) {
    // Lines are visited by frame, then cluster, then start, so lines sharing a cluster come in
    // order of u0.
    std::vector<int> order(lines.size());
    for (std::size_t k = 0; k < lines.size(); ++k) {
        order[k] = static_cast<int>(k);
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const LineDraft& x = lines[static_cast<std::size_t>(a)];
        const LineDraft& y = lines[static_cast<std::size_t>(b)];
        if (x.frame != y.frame) {
            return x.frame < y.frame;
        }
        if (x.cluster != y.cluster) {
            return x.cluster < y.cluster; // clusters are numbered in order of v
        }
        return x.u0 < y.u0;
    });
    // clusters lists each cluster's lines in that order, for the sibling test below.
    std::unordered_map<int, std::vector<int>> clusters;
    for (int k : order) {
        clusters[lines[static_cast<std::size_t>(k)].cluster].push_back(k);
    }

    std::vector<BlockDraft> blocks;
    std::vector<int> open; // blocks that a later line may still continue
    int currentFrame = -1;
    for (int index : order) {
        const LineDraft& line = lines[static_cast<std::size_t>(index)];
        // Blocks never span frames: a new frame closes every open block.
        if (line.frame != currentFrame) {
            open.clear();
            currentFrame = line.frame;
        }
        int best = -1;
        double bestGap = 0;
        std::vector<int> stillOpen;
        for (int b : open) {
            const BlockDraft& block = blocks[static_cast<std::size_t>(b)];
            const LineDraft& last = lines[static_cast<std::size_t>(block.lines.back())];
            const double gap = line.v - last.v;
            // Blocks whose last line lies over three line sizes above this line drop out of open
            // for good.
            if (gap > 3 * std::max(last.size, line.size)) {
                continue; // too far above to be continued by any later line
            }
            stillOpen.push_back(b);
            // A candidate block's last line must lie more than 0.3 sizes above, so not on the same
            // baseline, and at most twice the larger size above. It must also be of similar size
            // and overlap the line's span. Example: a last line at v 100 with size 10 and this one
            // at 112 with size 10 give gap 12, which is above 3 and below 20.
            if (gap <= 0.3 * line.size || gap > 2.0 * std::max(last.size, line.size) ||
                !similarSize(last.size, line.size) ||
                overlap(last.u0, last.u1, line.u0, line.u1) <= 0) {
                continue;
            }
            // A line beside another on the same baseline under a line that spans both (a
            // heading over columns) continues neither.
            bool shared = false;
            for (int sibling : clusters[line.cluster]) {
                const LineDraft& other = lines[static_cast<std::size_t>(sibling)];
                if (sibling != index && overlap(last.u0, last.u1, other.u0, other.u1) > 0) {
                    shared = true;
                    break;
                }
            }
            if (shared) {
                continue;
            }
            // The candidate with the smallest gap wins; on a tie the block earlier in open is
            // kept.
            if (best < 0 || gap < bestGap) {
                best = b;
                bestGap = gap;
            }
        }
        open = std::move(stillOpen);
        if (best >= 0) {
            BlockDraft& block = blocks[static_cast<std::size_t>(best)];
            block.lines.push_back(index);
            block.u0 = std::min(block.u0, line.u0);
            block.u1 = std::max(block.u1, line.u1);
        } else {
            // An unmatched line starts a block that later lines may continue.
            blocks.push_back(BlockDraft{{index}, line.u0, line.u1});
            open.push_back(static_cast<int>(blocks.size()) - 1);
        }
    }

    std::vector<TextBlock> result;
    result.reserve(blocks.size());
    for (const BlockDraft& block : blocks) {
        result.push_back(makeBlock(lines, block));
    }
    return result;
}

} // namespace Layout
