/*
 * Turns the JSON cell listing written by a helper Python script into a FoundOutput.
 * readCellListing runs the script on a converter's output, reads the JSON it wrote beside that
 * output, deletes the JSON, and parses it with cellListingFromJson. The two public readers differ
 * only in the format named in the error message. Parsing keeps each sheet's grid of cells and also
 * builds the whole text, one line per row with the cells joined by tabs.
 */
#include "found_output.h"
#include "tool_run.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Corpus {
namespace {

// Uses the classic locale so the decimal point is always a period, with up to 15 significant
// digits: 1200 gives "1200" and 0.5 gives "0.5".
std::string numberText(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(15);
    out << value;
    return out.str();
}

} // namespace

FoundOutput cellListingFromJson(const std::string& json) {
    using Json = nlohmann::json;
    FoundOutput output;
    const Json in = Json::parse(json);
    // A listing without a "typed" key counts as typed.
    output.typed = in.value("typed", true);
    for (const Json& sheet : in.at("sheets")) {
        FoundGrid grid;
        for (const Json& row : sheet.at("rows")) {
            std::vector<FoundCell> cells;
            std::string line;
            for (const Json& cell : row) {
                FoundCell found;
                // A null cell stays an empty, non-numeric cell in the grid and adds nothing to the
                // row's text, not even a tab.
                if (cell.is_null()) {
                    cells.push_back(found);
                    continue;
                }
                // A number cell keeps its value and also gets a text form, so text matching and
                // the whole text still see it. Any other cell must carry "text"; a missing key
                // makes at() throw a json exception.
                if (cell.at("type") == "number") {
                    found.number = true;
                    found.value = cell.at("value").get<double>();
                    found.text = numberText(found.value);
                } else {
                    found.text = cell.at("text").get<std::string>();
                }
                line += (line.empty() ? "" : "\t") + found.text;
                cells.push_back(found);
            }
            // Every row ends with a line break, even one with no text.
            output.text += line + "\n";
            grid.push_back(cells);
        }
        output.sheets.push_back(grid);
    }
    return output;
}

FoundOutput readCellListing(const std::string& path, const std::string& scriptPath,
                            const std::string& what) {
    const std::string json = path + ".cells.json";
    // The script gets the output path to read and the path of the JSON file to write.
    const ToolRun run = runTool({systemPython(), scriptPath, path, json},
                                Platform::EnvironmentBlock::fromProcess());
    // When the run did not finish or exited with a nonzero code, any partial JSON is removed and
    // the error names the file and the format it could not be read as.
    if (!run.finished || run.exitCode != 0) {
        std::remove(json.c_str());
        throw std::runtime_error(path + ": cannot be read as " + what);
    }
    std::ifstream in(json, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The JSON is removed before parsing, so it is gone whether parsing succeeds or fails.
    std::remove(json.c_str());
    try {
        return cellListingFromJson(bytes.str());
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(path + ": unexpected cell listing: " + error.what());
    }
}

FoundOutput readXlsOutput(const std::string& path, const std::string& scriptPath) {
    return readCellListing(path, scriptPath, "an Excel 97-2003 workbook by python3-xlrd");
}

FoundOutput readHtmlOutput(const std::string& path, const std::string& scriptPath) {
    return readCellListing(path, scriptPath, "an HTML document");
}

} // namespace Corpus
