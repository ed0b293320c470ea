#pragma once

#include "options.h"
#include "pdf_text.h"

#include <memory>
#include <string>

namespace Converter {

// Turns page texts into the bytes of one output format. The converter writes begin(), then
// page() for every page in order, then end().
class DocumentWriter {
public:
    virtual ~DocumentWriter() = default;
    virtual std::string begin() = 0;
    virtual std::string page(const PageText& text, int index) = 0;
    virtual std::string end() = 0;
};

// Plain text in the chosen encoding, lines ended by CR LF, pages separated by an empty line.
// Both UTF-16 forms start with a byte-order mark; characters Shift-JIS lacks become '?'.
std::unique_ptr<DocumentWriter> makeTextWriter(TextEncoding encoding);

// RTF for Word and Ichitaro: one section per page, one paragraph per line, non-ASCII text as
// \uN escapes. With verticalWriting, pages set vertically become vertical sections.
std::unique_ptr<DocumentWriter> makeRtfWriter(bool verticalWriting);

// The XML spreadsheet format of Excel 2003: one worksheet per page, one row per line.
std::unique_ptr<DocumentWriter> makeSpreadsheetWriter();

} // namespace Converter
