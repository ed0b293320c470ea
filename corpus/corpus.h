#pragma once

#include "truth.h"

#include <string>
#include <vector>

namespace Corpus {

// A PDF of the corpus and its ground truth, stored beside it as JSON.
struct CorpusFile {
    std::string pdfPath;
    std::string truthPath;
    TruthDocument truth;
};

// Each draws one PDF with Inkwright26 and returns what it holds.
// Ruled and unruled tables with Japanese headers and number forms, merged cells, a landscape
// page and a page turned by /Rotate 90.
TruthDocument drawTablesDocument(const std::string& pdfPath);
// A two-column article of numbered sentences under a faux-bold title.
TruthDocument drawArticleDocument(const std::string& pdfPath);
// Vertical Japanese text, columns read top to bottom, right to left: one page of characters
// placed one by one, one page set with a vertical font.
TruthDocument drawVerticalDocument(const std::string& pdfPath);
// Line art (boxes, arrows, a circle, a polyline, rotated label) with a caption.
TruthDocument drawDiagramDocument(const std::string& pdfPath);

// Draws the whole corpus into folder (which must exist): each PDF with its ground truth.
std::vector<CorpusFile> writeCorpus(const std::string& folder);

// The corpus already written into folder: every PDF there that has a ground truth beside it,
// in name order. Throws std::runtime_error when there is none.
std::vector<CorpusFile> readCorpus(const std::string& folder);

} // namespace Corpus
