#include "glyph_cleanup.h"

#include <cmath>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace Layout {
namespace {

constexpr double kCell = 2.0;        // grid cell in points for the neighbour search
constexpr double kCopyOffset = 0.15; // share of the glyph size a copy may be offset by

long long cellKey(double x, double y) {
    return (static_cast<long long>(std::floor(x / kCell)) << 32) ^
           static_cast<long long>(std::floor(y / kCell) + (1LL << 30));
}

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
    std::vector<PageGlyph> kept;
    kept.reserve(glyphs.size());
    std::unordered_map<long long, std::vector<std::size_t>> grid; // cell -> indices in kept
    std::unordered_map<int, int> boldOf;
    for (const PageGlyph& glyph : glyphs) {
        const double reach = std::min(kCopyOffset * glyph.size, kCell);
        std::size_t copyOf = kept.size();
        for (int dx = -1; dx <= 1 && copyOf == kept.size(); ++dx) {
            for (int dy = -1; dy <= 1 && copyOf == kept.size(); ++dy) {
                const auto found =
                    grid.find(cellKey(glyph.origin.x + dx * kCell, glyph.origin.y + dy * kCell));
                if (found == grid.end()) {
                    continue;
                }
                for (std::size_t k : found->second) {
                    const PageGlyph& other = kept[k];
                    if (other.text == glyph.text && other.direction == glyph.direction &&
                        std::abs(other.size - glyph.size) <= 0.1 * glyph.size &&
                        std::hypot(other.origin.x - glyph.origin.x,
                                   other.origin.y - glyph.origin.y) <= reach) {
                        copyOf = k;
                        break;
                    }
                }
            }
        }
        if (copyOf < kept.size()) {
            PageGlyph& original = kept[copyOf];
            const bool offset = std::hypot(original.origin.x - glyph.origin.x,
                                           original.origin.y - glyph.origin.y) > 0.01;
            if (offset) {
                original.styleIndex = boldStyle(original.styleIndex, styles, boldOf);
            }
            continue;
        }
        grid[cellKey(glyph.origin.x, glyph.origin.y)].push_back(kept.size());
        kept.push_back(glyph);
    }
    return kept;
}

} // namespace Layout
