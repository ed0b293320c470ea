/*
 * Builds a table from UTF-16 code units to CIDs out of the text of a CMap file. parseUnicodeCMap
 * splits each line into tokens and tracks whether it is inside a begincidrange or begincidchar
 * block. It hands each valid entry to mapRange, which fills the table, and it also takes the
 * /Supplement number. It throws when no entry was mapped; readUnicodeCMap loads a file and parses
 * it.
 */
#include "CMapReader.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Keelson {
namespace {

enum class Block { None, CidRange, CidChar };

// A "<20ac>" token as a number; false when the token is not a hexadecimal code of at most
// two bytes.
bool parseCode(const std::string& token, std::uint32_t& code) {
    // Three to six characters means one to four hex digits, so a code never exceeds 0xFFFF:
    // "<20ac>" gives 0x20AC.
    if (token.size() < 3 || token.size() > 6 || token.front() != '<' || token.back() != '>')
        return false;
    code = 0;
    for (std::size_t i = 1; i + 1 < token.size(); ++i) {
        char c = token[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0)
            return false;
        code = code * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

bool parseCid(const std::string& token, std::uint32_t& cid) {
    if (token.empty() || token.size() > 5)
        return false;
    cid = 0;
    for (char c : token) {
        if (c < '0' || c > '9')
            return false;
        cid = cid * 10 + static_cast<std::uint32_t>(c - '0');
    }
    // Five digits allow values up to 99999, so anything above 0xFFFF is refused here.
    return cid <= 0xFFFF;
}

void mapRange(UnicodeCMap& cmap, std::uint32_t first, std::uint32_t last, std::uint32_t cid) {
    if (first > last || last > 0xFFFF)
        return;
    // Codes and CIDs rise together: <0020> <007e> 1 maps 0x20 to 1 and 0x7E to 95. Mapping stops
    // if the CID would pass 0xFFFF, and later entries overwrite earlier ones for the same code.
    for (std::uint32_t code = first; code <= last && cid <= 0xFFFF; ++code, ++cid)
        cmap.cidOf[code] = static_cast<std::uint16_t>(cid);
}

} // namespace

UnicodeCMap parseUnicodeCMap(const std::string& text, const std::string& source) {
    UnicodeCMap cmap;
    std::istringstream lines(text);
    std::string line;
    Block block = Block::None;
    bool mapped = false;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;)
            tokens.push_back(word);
        if (tokens.empty() || tokens[0].front() == '%')
            continue;
        // A block opens on a line such as "100 begincidrange", so the keyword is matched as the
        // last token.
        if (tokens.back() == "begincidrange") {
            block = Block::CidRange;
        } else if (tokens.back() == "begincidchar") {
            block = Block::CidChar;
        } else if (tokens[0] == "endcidrange" || tokens[0] == "endcidchar") {
            block = Block::None;
        } else if (tokens.size() == 3 && tokens[0] == "/Supplement") {
            std::uint32_t supplement = 0;
            if (parseCid(tokens[1], supplement))
                cmap.supplement = static_cast<int>(supplement);
        } else if (block == Block::CidRange && tokens.size() == 3) {
            std::uint32_t first = 0, last = 0, cid = 0;
            if (parseCode(tokens[0], first) && parseCode(tokens[1], last) &&
                parseCid(tokens[2], cid)) {
                mapRange(cmap, first, last, cid);
                // The flag is set only for entries that parsed, so a file whose blocks hold
                // nothing valid still throws below.
                mapped = true;
            }
        } else if (block == Block::CidChar && tokens.size() == 2) {
            std::uint32_t code = 0, cid = 0;
            if (parseCode(tokens[0], code) && parseCid(tokens[1], cid)) {
                mapRange(cmap, code, code, cid);
                mapped = true;
            }
        }
    }
    if (!mapped)
        throw std::runtime_error("No character mappings in the CMap file \"" + source + "\"");
    return cmap;
}

UnicodeCMap readUnicodeCMap(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot read the CMap file \"" + path + "\"");
    std::ostringstream text;
    text << in.rdbuf();
    return parseUnicodeCMap(text.str(), path);
}

} // namespace Keelson
