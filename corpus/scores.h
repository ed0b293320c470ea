#pragma once

#include "found_output.h"
#include "truth.h"

#include <string>

namespace Corpus {

// How many of the true cells were found, and how many of the sentences are in order.
struct Score {
    int cells = 0;
    int cellsFound = 0;
    int sentences = 0;
    int sentencesInOrder = 0;

    double cellAccuracy() const;         // 1 when there is nothing to find
    double readingOrderAccuracy() const; // likewise
    Score& operator+=(const Score& other);
};

// Cell accuracy of one table: each true cell's text must be at its row and column relative to
// where the table was found. The table is placed where the most of its cells agree (any grid,
// any offset); columns empty in every row the table covers are not counted as columns, so a
// table laid over a finer grid with merged cells is read as the user sees it, while rows
// (empty ones too) count as they are. In a typed output a number must be a number of that
// value; in text, the text as drawn. Blanks at either end and repeated blanks inside do not
// count.
int cellsFound(const TruthTable& table, const FoundOutput& output);

// Sentences of the document in reading order that appear in the output text in that order:
// the longest run of found sentences whose positions increase (blanks and line ends removed
// before searching, so a sentence broken over lines is still found). A sentence not found
// counts as out of order.
int sentencesInOrder(const std::vector<std::string>& sentences, const std::string& text);

Score scoreDocument(const TruthDocument& truth, const FoundOutput& output);

// Text with blanks at either end removed and runs of blanks inside made one blank.
std::string normalizedCellText(const std::string& text);
// Text without any blank, tab, line end or ideographic space.
std::string withoutBlanks(const std::string& text);

} // namespace Corpus
