/*
 * Converts the ground-truth structures to and from JSON with nlohmann::json and stores them in
 * files. Each level has a to/from pair: cell, table, page and document. Writing emits every field,
 * except the value of a non-numeric cell. Reading requires some keys and defaults the others.
 * writeTruth goes through a ".part" file renamed into place, and both readers turn JSON errors
 * into std::runtime_error.
 */
#include "truth.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Corpus {
namespace {

using Json = nlohmann::json;

Json cellToJson(const TruthCell& cell) {
    Json out = {{"row", cell.row},         {"column", cell.column},
                {"rowSpan", cell.rowSpan}, {"columnSpan", cell.columnSpan},
                {"text", cell.text},       {"numeric", cell.numeric}};
    if (cell.numeric) {
        // Written only for numeric cells, matching cellFromJson, which reads it only then.
        out["value"] = cell.value;
    }
    return out;
}

TruthCell cellFromJson(const Json& in) {
    TruthCell cell;
    // row, column and text are required: at() throws for a missing key and get() for a wrong type,
    // and truthFromJson rewraps both. Spans default to 1 and numeric to false.
    cell.row = in.at("row").get<int>();
    cell.column = in.at("column").get<int>();
    cell.rowSpan = in.value("rowSpan", 1);
    cell.columnSpan = in.value("columnSpan", 1);
    cell.text = in.at("text").get<std::string>();
    cell.numeric = in.value("numeric", false);
    if (cell.numeric) {
        // A numeric cell without a value is malformed.
        cell.value = in.at("value").get<double>();
    }
    return cell;
}

Json tableToJson(const TruthTable& table) {
    Json cells = Json::array();
    for (const TruthCell& cell : table.cells) {
        cells.push_back(cellToJson(cell));
    }
    return {{"name", table.name},
            {"rows", table.rows},
            {"columns", table.columns},
            {"ruled", table.ruled},
            {"cells", cells}};
}

TruthTable tableFromJson(const Json& in) {
    TruthTable table;
    table.name = in.at("name").get<std::string>();
    table.rows = in.at("rows").get<int>();
    table.columns = in.at("columns").get<int>();
    // Defaults to true, the same as TruthTable.
    table.ruled = in.value("ruled", true);
    for (const Json& cell : in.at("cells")) {
        table.cells.push_back(cellFromJson(cell));
    }
    return table;
}

Json pageToJson(const TruthPage& page) {
    Json tables = Json::array();
    for (const TruthTable& table : page.tables) {
        tables.push_back(tableToJson(table));
    }
    return {{"number", page.number},      {"width", page.width}, {"height", page.height},
            {"rotate", page.rotate},      {"kind", page.kind},   {"tables", tables},
            {"sentences", page.sentences}};
}

TruthPage pageFromJson(const Json& in) {
    TruthPage page;
    page.number = in.at("number").get<int>();
    page.width = in.at("width").get<double>();
    page.height = in.at("height").get<double>();
    page.rotate = in.value("rotate", 0);
    page.kind = in.value("kind", std::string());
    for (const Json& table : in.at("tables")) {
        page.tables.push_back(tableFromJson(table));
    }
    // Required even when empty; pageToJson always writes it.
    page.sentences = in.at("sentences").get<std::vector<std::string>>();
    return page;
}

} // namespace

std::string truthToJson(const TruthDocument& document) {
    Json pages = Json::array();
    for (const TruthPage& page : document.pages) {
        pages.push_back(pageToJson(page));
    }
    const Json out = {{"file", document.file}, {"pages", pages}};
    // dump(1) indents one space per level, and the trailing newline ends the file.
    return out.dump(1) + "\n";
}

TruthDocument truthFromJson(const std::string& json) {
    try {
        const Json in = Json::parse(json);
        TruthDocument document;
        document.file = in.at("file").get<std::string>();
        for (const Json& page : in.at("pages")) {
            document.pages.push_back(pageFromJson(page));
        }
        return document;
    } catch (const Json::exception& error) {
        throw std::runtime_error(std::string("malformed ground truth: ") + error.what());
    }
}

std::string fileNameOf(const std::string& path) {
    // Only '/' separates components.
    const std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string truthPathFor(const std::string& pdfPath) {
    const std::string::size_type dot = pdfPath.rfind('.');
    const std::string::size_type slash = pdfPath.rfind('/');
    // A dot counts only after the last slash: "out/tables.pdf" gives "out/tables.json", while
    // "a.b/tables" gives "a.b/tables.json".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return pdfPath + ".json";
    }
    return pdfPath.substr(0, dot) + ".json";
}

void writeTruth(const std::string& path, const TruthDocument& document) {
    // The JSON goes to path.part and is renamed over path only after a good flush, so a failed
    // write never touches an existing file at path.
    const std::string temporary = path + ".part";
    {
        // The block closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << truthToJson(document);
        if (!out.flush()) {
            throw std::runtime_error("cannot write the ground truth " + path);
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot write the ground truth " + path);
    }
}

TruthDocument readTruth(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read the ground truth " + path);
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    try {
        return truthFromJson(bytes.str());
    } catch (const std::runtime_error& error) {
        // Prefixes the path to the message from truthFromJson.
        throw std::runtime_error(path + ": " + error.what());
    }
}

} // namespace Corpus
