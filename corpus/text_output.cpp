/*
 * Reads a tool's plain-text output into a FoundOutput holding the whole text and a single grid of
 * cells. readTextOutput loads the raw bytes and decodeText turns them into UTF-8. A byte-order
 * mark is tried first, then UTF-8 validity, and windows-31j otherwise. textOutputFromUtf8 keeps
 * the non-blank lines and splits each into cells on tabs and on runs of blanks. Failures come back
 * as std::runtime_error prefixed with the path.
 */
#include "found_output.h"

#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Corpus {
namespace {

bool startsWith(const std::string& bytes, const char* prefix, std::size_t length) {
    return bytes.size() >= length && bytes.compare(0, length, prefix, length) == 0;
}

// Round-trips through ICU, which replaces ill-formed sequences on decoding, so the bytes come back
// unchanged only when the input was valid UTF-8.
bool validUtf8(const std::string& bytes) {
    icu::UnicodeString decoded = icu::UnicodeString::fromUTF8(bytes);
    std::string back;
    decoded.toUTF8String(back);
    return back == bytes;
}

std::string convertToUtf8(const std::string& bytes, const char* charset) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(charset, &status);
    // A failed ucnv_open leaves status failed as well, so the single check after closing the
    // converter covers both opening and decoding.
    icu::UnicodeString decoded(bytes.data(), static_cast<int32_t>(bytes.size()), converter, status);
    if (converter != nullptr) {
        ucnv_close(converter);
    }
    if (U_FAILURE(status)) {
        throw std::runtime_error(std::string("cannot decode ") + charset);
    }
    std::string out;
    decoded.toUTF8String(out);
    return out;
}

std::string decodeText(const std::string& bytes) {
    // A UTF-8 mark is only stripped; the rest is returned as it is.
    if (startsWith(bytes, "\xEF\xBB\xBF", 3)) {
        return bytes.substr(3);
    }
    if (startsWith(bytes, "\xFE\xFF", 2)) {
        return convertToUtf8(bytes.substr(2), "UTF-16BE");
    }
    if (startsWith(bytes, "\xFF\xFE", 2)) {
        return convertToUtf8(bytes.substr(2), "UTF-16LE");
    }
    // Without a mark, valid UTF-8 is kept and anything else is read as windows-31j.
    if (validUtf8(bytes)) {
        return bytes;
    }
    return convertToUtf8(bytes, "windows-31j");
}

// Also strips tabs, and is used only to tell whether a line is blank; trimmedBlanks keeps tabs so
// that edge tabs still mark empty cells.
std::string trimmed(const std::string& text) {
    const std::string::size_type first = text.find_first_not_of(" \t\r\f");
    if (first == std::string::npos) {
        return {};
    }
    const std::string::size_type last = text.find_last_not_of(" \t\r\f");
    return text.substr(first, last - first + 1);
}

std::string trimmedBlanks(const std::string& text) {
    const std::string::size_type first = text.find_first_not_of(" \r\f");
    if (first == std::string::npos) {
        return {};
    }
    const std::string::size_type last = text.find_last_not_of(" \r\f");
    return text.substr(first, last - first + 1);
}

// Cells of text without tabs: split on runs of two or more blanks.
void splitOnBlankRuns(const std::string& text, std::vector<FoundCell>& cells) {
    // Cells already present before this chunk are counted, so a chunk with no text still adds one
    // empty cell and keeps column places between tabs. "a  b" gives "a" and "b", "a b" stays one
    // cell, and "" gives one empty cell.
    const std::size_t before = cells.size();
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A single blank stays in the cell; a pair starts a separator and the inner loop skips the
        // rest of the run.
        if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') {
            if (!trimmedBlanks(current).empty()) {
                cells.push_back(FoundCell{trimmedBlanks(current)});
            }
            current.clear();
            while (i + 1 < text.size() && text[i + 1] == ' ') {
                ++i;
            }
            continue;
        }
        current += text[i];
    }
    if (!trimmedBlanks(current).empty() || cells.size() == before) {
        cells.push_back(FoundCell{trimmedBlanks(current)});
    }
}

// Cells of a line: every tab ends a cell (so empty cells between tabs keep their place), and
// inside the text between tabs runs of two or more blanks separate cells too.
std::vector<FoundCell> splitLine(const std::string& line) {
    std::vector<FoundCell> cells;
    std::string::size_type start = 0;
    while (true) {
        const std::string::size_type tab = line.find('\t', start);
        // With npos as length, substr takes the rest of the line; "x\t\ty" yields "x", "" and "y".
        splitOnBlankRuns(line.substr(start, tab == std::string::npos ? tab : tab - start), cells);
        if (tab == std::string::npos) {
            break;
        }
        start = tab + 1;
    }
    return cells;
}

} // namespace

FoundOutput textOutputFromUtf8(const std::string& utf8) {
    FoundOutput output;
    output.text = utf8;
    FoundGrid grid;
    std::istringstream lines(utf8);
    std::string line;
    while (std::getline(lines, line)) {
        for (char& c : line) {
            // Form feeds become blanks, so they trim away at the ends and count towards two-blank
            // separators inside a line.
            if (c == '\f') {
                c = ' ';
            }
        }
        // Skips lines that are empty after trimming; every kept line goes into the one sheet
        // pushed below.
        if (trimmed(line).empty()) {
            continue;
        }
        // trimmedBlanks also drops the '\r' left by CRLF endings before the split.
        grid.push_back(splitLine(trimmedBlanks(line)));
    }
    output.sheets.push_back(grid);
    return output;
}

FoundOutput readTextOutput(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read the output " + path);
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    try {
        return textOutputFromUtf8(decodeText(bytes.str()));
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(path + ": " + error.what());
    }
}

} // namespace Corpus
