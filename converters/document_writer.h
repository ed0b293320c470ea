#pragma once

#include "options.h"
#include "page_layout.h"

#include <functional>
#include <memory>
#include <string>

namespace Converter {

// Turns analysed pages into the bytes of one output format. The converter writes begin(), then
// page() for every page in order (page.index counts from 0), then end().
class DocumentWriter {
public:
    virtual ~DocumentWriter() = default;
    virtual std::string begin() = 0;
    virtual std::string page(const Layout::PageLayout& page) = 0;
    virtual std::string end() = 0;
};

// Receives one line of diagnostics for the converter's stderr.
using DiagnosticSink = std::function<void(const std::string& line)>;

// Plain text in the chosen encoding, lines ended by CR LF, pages separated by an empty line;
// each page's text in reading order, a table row as one line of cells separated by tabs. Both
// UTF-16 forms start with a byte-order mark. A character the encoding cannot hold becomes '?'
// and is reported to diagnostics once per character.
std::unique_ptr<DocumentWriter> makeTextWriter(const ConverterOptions& options,
                                               DiagnosticSink diagnostics);

// RTF for Word and Ichitaro: one section per page, one paragraph per line, non-ASCII text as
// \uN escapes. With verticalWriting, pages set vertically become vertical sections.
std::unique_ptr<DocumentWriter> makeRtfWriter(const ConverterOptions& options);

// The XML spreadsheet format of Excel 2003: one worksheet per page, one row per line.
std::unique_ptr<DocumentWriter> makeSpreadsheetWriter(const ConverterOptions& options);

} // namespace Converter
