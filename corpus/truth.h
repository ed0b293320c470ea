#pragma once

#include <string>
#include <vector>

namespace Corpus {

// One cell of a table as drawn: its place (counted from the table's top-left cell, from 0), its
// span, its text and, for a number, the value a spreadsheet should hold ("12.5%" is 0.125,
// "△500" is -500).
struct TruthCell {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    std::string text;
    bool numeric = false;
    double value = 0;
};

struct TruthTable {
    std::string name;
    int rows = 0;
    int columns = 0;
    bool ruled = true;
    std::vector<TruthCell> cells; // non-empty cells only, row by row
};

// A page as drawn: the tables it holds and, where its text has an order to keep, the
// sentences in reading order.
struct TruthPage {
    int number = 1; // counted from 1
    double width = 0;
    double height = 0;
    int rotate = 0;
    std::string kind; // "tables", "article", "vertical", "diagram"
    std::vector<TruthTable> tables;
    std::vector<std::string> sentences;
};

struct TruthDocument {
    std::string file; // the PDF's file name, beside the ground truth
    std::vector<TruthPage> pages;
};

std::string truthToJson(const TruthDocument& document);
// Throws std::runtime_error naming what is missing or malformed.
TruthDocument truthFromJson(const std::string& json);

// The last component of a path.
std::string fileNameOf(const std::string& path);

// The ground truth stored beside a PDF: "tables.pdf" -> "tables.json".
std::string truthPathFor(const std::string& pdfPath);
void writeTruth(const std::string& path, const TruthDocument& document);
TruthDocument readTruth(const std::string& path); // std::runtime_error naming the path

} // namespace Corpus
