#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace Layout {

// Points in square cells, for finding the points near a place without comparing all pairs.
// Built once: the points sorted by cell, and an open-addressing table from a cell to its run
// of points, so a look-up costs a few probes and nothing is allocated per cell.
class SpatialGrid {
public:
    explicit SpatialGrid(double cell) : m_cell(cell) {}

    void add(double x, double y, int item) { m_entries.emplace_back(key(x, y), item); }

    void build() {
        std::sort(m_entries.begin(), m_entries.end());
        std::size_t size = 16;
        m_shift = 60;
        while (size < 2 * m_entries.size()) {
            size *= 2;
            --m_shift;
        }
        m_mask = size - 1;
        m_slots.assign(size, Slot{});
        for (std::size_t k = 0; k < m_entries.size();) {
            std::size_t end = k;
            while (end < m_entries.size() && m_entries[end].first == m_entries[k].first) {
                ++end;
            }
            std::size_t slot = hash(m_entries[k].first);
            while (m_slots[slot].end != 0) {
                slot = (slot + 1) & m_mask;
            }
            m_slots[slot] = Slot{m_entries[k].first, k, end};
            k = end;
        }
    }

    // Calls visit(item) for the items in the cell of (x, y) and its eight neighbours: every item
    // within one cell size of (x, y), and some farther ones.
    template <typename Visit> void near(double x, double y, Visit&& visit) const {
        const std::int64_t cx = cellOf(x), cy = cellOf(y);
        for (std::int64_t dx = -1; dx <= 1; ++dx) {
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const std::int64_t k = pack(cx + dx, cy + dy);
                for (std::size_t slot = hash(k); m_slots[slot].end != 0;
                     slot = (slot + 1) & m_mask) {
                    if (m_slots[slot].key == k) {
                        for (std::size_t e = m_slots[slot].begin; e < m_slots[slot].end; ++e) {
                            visit(m_entries[e].second);
                        }
                        break;
                    }
                }
            }
        }
    }

private:
    struct Slot {
        std::int64_t key = 0;
        std::size_t begin = 0;
        std::size_t end = 0; // 0: empty slot (a filled slot's run ends after at least one entry)
    };

    std::int64_t cellOf(double v) const {
        return static_cast<std::int64_t>(std::floor(v / m_cell));
    }
    static std::int64_t pack(std::int64_t cx, std::int64_t cy) {
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(cx) << 32) ^
                                         (static_cast<std::uint64_t>(cy) & 0xFFFFFFFFU));
    }
    std::int64_t key(double x, double y) const { return pack(cellOf(x), cellOf(y)); }
    // Fibonacci hashing: the top bits of the product depend on every bit of the key.
    std::size_t hash(std::int64_t k) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(k) * 0x9E3779B97F4A7C15ULL) >>
                                        m_shift);
    }

    double m_cell;
    std::size_t m_mask = 0;
    int m_shift = 60; // 64 minus the table's size in bits
    std::vector<std::pair<std::int64_t, int>> m_entries;
    std::vector<Slot> m_slots;
};

} // namespace Layout
