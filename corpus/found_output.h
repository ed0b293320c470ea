#pragma once

#include <string>
#include <vector>

namespace Corpus {

// A cell of a converter's output: its text and, where the format stores types (a workbook),
// whether it holds a number and its value.
struct FoundCell {
    std::string text;
    bool number = false;
    double value = 0;
};

using FoundGrid = std::vector<std::vector<FoundCell>>; // rows of cells

// What a converter produced for one PDF, as the scorer sees it: grids of cells (a workbook's
// sheets, or the one grid a text file gives) and the whole text in output order.
struct FoundOutput {
    std::vector<FoundGrid> sheets;
    std::string text;
    bool typed = false; // cells carry a number type (numbers must be numbers)
};

// A text file: decoded (byte-order mark, else UTF-8, else Windows code page 932), one row per
// non-blank line, cells split on tabs or runs of two or more blanks. Throws std::runtime_error
// naming the file when it cannot be read.
FoundOutput readTextOutput(const std::string& path);
// The same from text already decoded to UTF-8.
FoundOutput textOutputFromUtf8(const std::string& utf8);

// An Excel 97-2003 workbook, read by python3-xlrd through xls_cells.py at scriptPath. Throws
// std::runtime_error naming the file when xlrd cannot read it.
FoundOutput readXlsOutput(const std::string& path, const std::string& scriptPath);
// An HTML document (what LibreOffice Writer makes of an RTF file) through html_cells.py: one
// grid, a row per paragraph, tables with their cells in their columns; not typed.
FoundOutput readHtmlOutput(const std::string& path, const std::string& scriptPath);
// Either from its script's JSON ("typed" absent means a workbook's typed cells).
FoundOutput cellListingFromJson(const std::string& json);

} // namespace Corpus
