/*
 * Removes glyphs that repeat an earlier kept glyph near the same origin. A spatial grid indexes
 * every origin. Each glyph then looks among its neighbours for the earliest kept glyph with the
 * same text and direction and a size within 10%, and is marked a copy of it. Survivors come out in
 * drawing order, and one whose copy was offset is given a bold style.
 */
#include "glyph_cleanup.h"

#include "spatial_grid.h"

#include <cmath>
#include <unordered_map>

namespace Layout {
namespace {

constexpr double kCell = 2.0;        // grid cell in points for the neighbour search
constexpr double kCopyOffset = 0.15; // share of the glyph size a copy may be offset by

// Returns the style itself when it is already bold, else a cached or existing bold twin. The
// search keeps the last equal style, a new style is appended only when none matches, and the
// result is cached per original style.
int boldStyle(int style, std::vector<TextStyle>& styles, std::unordered_map<int, int>& boldOf) {
    if (styles[static_cast<std::size_t>(style)].bold) {
        return style;
    }
    const auto found = boldOf.find(style);
    if (found != boldOf.end()) {
        return found->second;
    }
    TextStyle bold = styles[static_cast<std::size_t>(style)];
    bold.bold = true;
    int index = -1;
    for (std::size_t k = 0; k < styles.size(); ++k) {
        if (styles[k] == bold) {
            index = static_cast<int>(k);
        }
    }
    if (index < 0) {
        styles.push_back(bold);
        index = static_cast<int>(styles.size()) - 1;
    }
    boldOf[style] = index;
    return index;
}

} // namespace

std::vector<PageGlyph> withoutOverdrawnCopies(const std::vector<PageGlyph>& glyphs,
                                              std::vector<TextStyle>& styles) {
    SpatialGrid grid(kCell);
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        grid.add(glyphs[k].origin.x, glyphs[k].origin.y, static_cast<int>(k));
    }
    grid.build();
    // copyOf[k]: the earlier glyph that glyph k repeats, or -1.
    std::vector<int> copyOf(glyphs.size(), -1);
    std::vector<bool> offsetCopy(glyphs.size(), false);
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        const PageGlyph& glyph = glyphs[k];
        // The reach is capped at one grid cell: size 10 gives 1.5 points, while size 20 would give
        // 3 and is cut to 2.
        const double reach = std::min(kCopyOffset * glyph.size, kCell);
        int original = -1;
        grid.near(glyph.origin.x, glyph.origin.y, [&](int other) {
            const auto o = static_cast<std::size_t>(other);
            // Skipping indices above the current match makes the lowest-numbered match win,
            // whatever order the neighbours are visited in.
            if (other >= static_cast<int>(k) || copyOf[o] >= 0 ||
                (original >= 0 && other > original)) {
                return; // only kept glyphs drawn before, the earliest of them
            }
            const PageGlyph& candidate = glyphs[o];
            if (candidate.text == glyph.text && candidate.direction == glyph.direction &&
                std::abs(candidate.size - glyph.size) <= 0.1 * glyph.size &&
                std::hypot(candidate.origin.x - glyph.origin.x,
                           candidate.origin.y - glyph.origin.y) <= reach) {
                original = other;
            }
        });
        if (original >= 0) {
            copyOf[k] = original;
            const PageGlyph& kept = glyphs[static_cast<std::size_t>(original)];
            // A copy at the very same spot (0.01 points or less) is dropped without making the
            // original bold.
            if (std::hypot(kept.origin.x - glyph.origin.x, kept.origin.y - glyph.origin.y) > 0.01) {
                offsetCopy[static_cast<std::size_t>(original)] = true;
            }
        }
    }
    std::vector<PageGlyph> kept;
    kept.reserve(glyphs.size());
    std::unordered_map<int, int> boldOf;
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        if (copyOf[k] >= 0) {
            continue;
        }
        kept.push_back(glyphs[k]);
        if (offsetCopy[k]) {
            kept.back().styleIndex = boldStyle(kept.back().styleIndex, styles, boldOf);
        }
    }
    return kept;
}

} // namespace Layout
