#include "scores.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>

namespace Corpus {
namespace {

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
    return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b));
}

bool cellMatches(const TruthCell& truth, const FoundCell& found, bool typed) {
    if (typed && truth.numeric) {
        return found.number && sameNumber(found.value, truth.value);
    }
    if (typed && found.number) {
        return false;
    }
    return !found.text.empty() && normalizedCellText(found.text) == normalizedCellText(truth.text);
}

struct Origin {
    std::size_t sheet;
    long row;
    long column;
    bool operator<(const Origin& other) const {
        return std::tie(sheet, row, column) < std::tie(other.sheet, other.row, other.column);
    }
};

const FoundCell* cellAt(const FoundOutput& output, const Origin& origin, const TruthCell& cell) {
    const FoundGrid& grid = output.sheets[origin.sheet];
    const long row = origin.row + cell.row;
    const long column = origin.column + cell.column;
    if (row < 0 || column < 0 || row >= static_cast<long>(grid.size()) ||
        column >= static_cast<long>(grid[row].size())) {
        return nullptr;
    }
    return &grid[row][column];
}

// Every placement of the table's top-left cell under which at least one true cell matches.
std::set<Origin> candidateOrigins(const TruthTable& table, const FoundOutput& output) {
    std::set<Origin> origins;
    for (std::size_t s = 0; s < output.sheets.size(); ++s) {
        const FoundGrid& grid = output.sheets[s];
        for (std::size_t r = 0; r < grid.size(); ++r) {
            for (std::size_t c = 0; c < grid[r].size(); ++c) {
                for (const TruthCell& cell : table.cells) {
                    if (cellMatches(cell, grid[r][c], output.typed)) {
                        origins.insert(Origin{s, static_cast<long>(r) - cell.row,
                                              static_cast<long>(c) - cell.column});
                    }
                }
            }
        }
    }
    return origins;
}

int longestIncreasing(const std::vector<std::size_t>& positions) {
    std::vector<std::size_t> tails; // smallest tail of an increasing run of each length
    for (std::size_t position : positions) {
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
            pendingBlank = !out.empty();
            i += length;
            continue;
        }
        if (pendingBlank) {
            out += ' ';
            pendingBlank = false;
        }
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
    for (const Origin& origin : candidateOrigins(table, output)) {
        int found = 0;
        for (const TruthCell& cell : table.cells) {
            const FoundCell* candidate = cellAt(output, origin, cell);
            if (candidate != nullptr && cellMatches(cell, *candidate, output.typed)) {
                ++found;
            }
        }
        best = std::max(best, found);
    }
    return best;
}

int sentencesInOrder(const std::vector<std::string>& sentences, const std::string& text) {
    const std::string haystack = withoutBlanks(text);
    std::vector<std::size_t> positions;
    for (const std::string& sentence : sentences) {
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
        sentences.insert(sentences.end(), page.sentences.begin(), page.sentences.end());
    }
    score.sentences = static_cast<int>(sentences.size());
    score.sentencesInOrder = sentencesInOrder(sentences, output.text);
    return score;
}

} // namespace Corpus
