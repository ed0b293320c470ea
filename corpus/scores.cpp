/*
 * Scores a converter's output against the ground truth on two counts: table cells found and
 * sentences in reading order. For each true table, cellsFound tries every sheet and every starting
 * row. It compacts the covered rows by dropping the columns that are empty in all of them, then
 * tries only the column offsets at which some cell matches, and keeps the placement that matches
 * the most cells. Sentence order is the length of the longest strictly increasing sequence of
 * positions where the sentences appear in the output text once all blanks are removed.
 * scoreDocument adds both counts over every page, and Score turns them into ratios.
 */
#include "scores.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace Corpus {
namespace {

// Recognises a space, tab, carriage return, line feed or form feed, each one byte, or the
// three-byte UTF-8 ideographic space. length receives the number of bytes the blank takes.
bool isBlankAt(const std::string& text, std::size_t i, std::size_t& length) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f') {
        length = 1;
        return true;
    }
    if (text.compare(i, 3, "\xE3\x80\x80") == 0) { // U+3000 ideographic space
        length = 3;
        return true;
    }
    return false;
}

bool sameNumber(double a, double b) {
    // The tolerance is 1e-9 times the size of b, but never less than 1e-9: for b = 1e6 the values
    // may differ by up to 0.001.
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

bool cellMatches(const TruthCell& truth, const FoundCell& found, bool typed) {
    // In a typed output, a numeric true cell needs a number cell of that value, and a number cell
    // never matches a true text cell. Otherwise the normalized texts are compared, and an empty
    // found cell never matches.
    if (typed && truth.numeric) {
        return found.number && sameNumber(found.value, truth.value);
    }
    if (typed && found.number) {
        return false;
    }
    return !found.text.empty() && normalizedCellText(found.text) == normalizedCellText(truth.text);
}

bool isEmpty(const FoundCell& cell) {
    // A number cell counts as filled even when its text is empty.
    return !cell.number && withoutBlanks(cell.text).empty();
}

// The rows of a grid a table would cover if its first row were at firstRow, with the columns
// that are empty in every one of those rows left out: a layout that spreads a table over a
// finer grid (merged cells, spacer columns) still has each value in its own column.
FoundGrid compactBand(const FoundGrid& grid, long firstRow, int rows) {
    // Rows outside the grid stay as empty rows, since firstRow may be negative or run past the
    // end, so the band always has exactly rows rows. For example, covered rows [A, "", B] and [1,
    // "", 2] become [A, B] and [1, 2].
    FoundGrid band(static_cast<std::size_t>(rows));
    std::size_t width = 0;
    for (int i = 0; i < rows; ++i) {
        const long row = firstRow + i;
        if (row >= 0 && row < static_cast<long>(grid.size())) {
            width = std::max(width, grid[row].size());
        }
    }
    for (std::size_t column = 0; column < width; ++column) {
        bool used = false;
        for (int i = 0; i < rows && !used; ++i) {
            const long row = firstRow + i;
            used = row >= 0 && row < static_cast<long>(grid.size()) && column < grid[row].size() &&
                   !isEmpty(grid[row][column]);
        }
        if (!used) {
            continue;
        }
        for (int i = 0; i < rows; ++i) {
            const long row = firstRow + i;
            const bool inside =
                row >= 0 && row < static_cast<long>(grid.size()) && column < grid[row].size();
            // Short rows are padded with empty cells so that the kept columns stay aligned across
            // every band row.
            band[i].push_back(inside ? grid[row][column] : FoundCell{});
        }
    }
    return band;
}

// Cells of the table found in the band with the table's first column at firstColumn.
int matchesAt(const TruthTable& table, const FoundGrid& band, long firstColumn, bool typed) {
    int found = 0;
    for (const TruthCell& cell : table.cells) {
        const long column = firstColumn + cell.column;
        // cell.row must be below table.rows, which is the band's row count.
        const std::vector<FoundCell>& row = band[cell.row];
        if (column >= 0 && column < static_cast<long>(row.size()) &&
            cellMatches(cell, row[column], typed)) {
            ++found;
        }
    }
    return found;
}

// The most cells of the table found with its first row at firstRow of the grid.
int bestInBand(const TruthTable& table, const FoundGrid& grid, long firstRow, bool typed) {
    const FoundGrid band = compactBand(grid, firstRow, table.rows);
    // Only offsets at which some cell matches are tried: a true cell in column 1 that matches band
    // column 3 proposes offset 2. With no match at all, best stays 0.
    std::set<long> firstColumns;
    for (const TruthCell& cell : table.cells) {
        const std::vector<FoundCell>& row = band[cell.row];
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (cellMatches(cell, row[c], typed)) {
                firstColumns.insert(static_cast<long>(c) - cell.column);
            }
        }
    }
    int best = 0;
    for (long firstColumn : firstColumns) {
        best = std::max(best, matchesAt(table, band, firstColumn, typed));
    }
    return best;
}

int longestIncreasing(const std::vector<std::size_t>& positions) {
    std::vector<std::size_t> tails; // smallest tail of an increasing run of each length
    for (std::size_t position : positions) {
        // Each position replaces the first tail not less than it, or else extends the list.
        // lower_bound keeps the runs strictly increasing, so an equal position never extends a
        // run. The positions 5, 1, 3, 9, 2 leave the tails 1, 2, 9, a length of 3.
        auto place = std::lower_bound(tails.begin(), tails.end(), position);
        if (place == tails.end()) {
            tails.push_back(position);
        } else {
            *place = position;
        }
    }
    return static_cast<int>(tails.size());
}

} // namespace

double Score::cellAccuracy() const {
    // operator+= sums the counts before any division, so a total is a ratio of sums, not a mean of
    // per-document ratios.
    return cells == 0 ? 1.0 : static_cast<double>(cellsFound) / cells;
}

double Score::readingOrderAccuracy() const {
    return sentences == 0 ? 1.0 : static_cast<double>(sentencesInOrder) / sentences;
}

Score& Score::operator+=(const Score& other) {
    cells += other.cells;
    cellsFound += other.cellsFound;
    sentences += other.sentences;
    sentencesInOrder += other.sentencesInOrder;
    return *this;
}

std::string normalizedCellText(const std::string& text) {
    std::string out;
    bool pendingBlank = false;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        if (isBlankAt(text, i, length)) {
            // A blank becomes pending only after some text has been written, so leading blanks
            // vanish. It is written only before the next non-blank, so trailing blanks vanish too:
            // "  12  3 " gives "12 3".
            pendingBlank = !out.empty();
            i += length;
            continue;
        }
        if (pendingBlank) {
            out += ' ';
            pendingBlank = false;
        }
        // Other bytes are copied one at a time. Multibyte UTF-8 characters pass through whole,
        // since their bytes are never ASCII blanks and only a complete U+3000 sequence counts as a
        // blank.
        out += text[i];
        ++i;
    }
    return out;
}

std::string withoutBlanks(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        if (isBlankAt(text, i, length)) {
            i += length;
            continue;
        }
        out += text[i];
        ++i;
    }
    return out;
}

int cellsFound(const TruthTable& table, const FoundOutput& output) {
    int best = 0;
    for (const FoundGrid& grid : output.sheets) {
        // Starting rows run from 1 - rows, where only the table's last row overlaps the grid's
        // first row, up to the grid's last row, so a table cut off at either edge can still be
        // placed.
        for (long firstRow = 1 - table.rows; firstRow < static_cast<long>(grid.size());
             ++firstRow) {
            // Keeps the best single placement over all sheets; matches from different placements
            // are never added together.
            best = std::max(best, bestInBand(table, grid, firstRow, output.typed));
        }
    }
    return best;
}

int sentencesInOrder(const std::vector<std::string>& sentences, const std::string& text) {
    const std::string haystack = withoutBlanks(text);
    std::vector<std::size_t> positions;
    for (const std::string& sentence : sentences) {
        // Each sentence is located by its first occurrence, and a sentence that is not found
        // contributes no position.
        const std::size_t position = haystack.find(withoutBlanks(sentence));
        if (position != std::string::npos) {
            positions.push_back(position);
        }
    }
    return longestIncreasing(positions);
}

Score scoreDocument(const TruthDocument& truth, const FoundOutput& output) {
    Score score;
    std::vector<std::string> sentences;
    for (const TruthPage& page : truth.pages) {
        for (const TruthTable& table : page.tables) {
            score.cells += static_cast<int>(table.cells.size());
            score.cellsFound += cellsFound(table, output);
        }
        // The sentences of all pages are joined in page order into one sequence, so order is also
        // checked across page boundaries.
        sentences.insert(sentences.end(), page.sentences.begin(), page.sentences.end());
    }
    score.sentences = static_cast<int>(sentences.size());
    score.sentencesInOrder = sentencesInOrder(sentences, output.text);
    return score;
}

} // namespace Corpus
