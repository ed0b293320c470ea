/*
 * Reads the font name and the advance width of each named glyph from the text of an AFM file.
 * parseAfm walks the lines, noting FontName and taking C lines only between StartCharMetrics and
 * EndCharMetrics. parseCharMetrics splits each such line at semicolons into items. readAfm loads a
 * whole file and hands it to parseAfm, which throws when no width was found.
 */
#include "AfmReader.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace Keelson {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // A trailing carriage return is dropped too, so files with CRLF line ends still match.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool parseNumber(std::string_view text, int& value) {
    // Widths may be written with decimals ("WX 556.0"); the integral part is what counts.
    double number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size())
        return false;
    // The test is written this way so that NaN fails as well; the cast then truncates toward zero,
    // so "556.7" gives 556 and "-12.5" gives -12.
    if (!(number > -100000 && number < 100000))
        return false;
    value = static_cast<int>(number);
    return true;
}

// One "C 32 ; WX 278 ; N space ; B ..." line: the glyph name and its width, if both are given.
bool parseCharMetrics(std::string_view line, std::string& name, int& width) {
    bool haveName = false;
    bool haveWidth = false;
    while (!line.empty()) {
        std::size_t semicolon = line.find(';');
        std::string_view item = trim(line.substr(0, semicolon));
        line =
            semicolon == std::string_view::npos ? std::string_view() : line.substr(semicolon + 1);
        // A later item of the same kind replaces an earlier one, and a W0X item is taken as a
        // width just like WX.
        if (item.size() > 2 && item.substr(0, 2) == "N ") {
            name = std::string(trim(item.substr(2)));
            haveName = !name.empty();
        } else if (item.size() > 3 && (item.substr(0, 3) == "WX " || item.substr(0, 3) == "W0X")) {
            haveWidth = parseNumber(trim(item.substr(3)), width);
        }
    }
    return haveName && haveWidth;
}

} // namespace

AfmMetrics parseAfm(const std::string& text, const std::string& source) {
    AfmMetrics metrics;
    std::istringstream lines(text);
    std::string line;
    bool inCharMetrics = false;
    while (std::getline(lines, line)) {
        std::string_view view = trim(line);
        // These are prefix tests: substr on a shorter line yields the whole line, which then
        // simply fails to match.
        if (view.substr(0, 9) == "FontName ") {
            metrics.fontName = std::string(trim(view.substr(9)));
        } else if (view.substr(0, 16) == "StartCharMetrics") {
            inCharMetrics = true;
        } else if (view.substr(0, 14) == "EndCharMetrics") {
            inCharMetrics = false;
        } else if (inCharMetrics && view.substr(0, 2) == "C ") {
            std::string name;
            int width = 0;
            // emplace keeps the first width when a glyph name repeats.
            if (parseCharMetrics(view, name, width))
                metrics.widths.emplace(std::move(name), width);
        }
    }
    if (metrics.widths.empty())
        throw std::runtime_error("No character metrics in the font metrics file \"" + source +
                                 "\"");
    return metrics;
}

AfmMetrics readAfm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot read the font metrics file \"" + path + "\"");
    std::ostringstream text;
    text << in.rdbuf();
    return parseAfm(text.str(), path);
}

} // namespace Keelson
