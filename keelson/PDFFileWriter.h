#pragma once

#include "keelson/PDFIndirect.h"
#include "keelson/PDFSmartPtr.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace Keelson::detail {

// Writes a whole PDF file: header, every object in order of its number, the cross-reference
// table and the trailer naming root as the catalog (and info as the document information, when
// not null); streams compressed at compression (0: as they are). Throws std::runtime_error
// when out fails.
void writePDF(std::ostream& out, const std::vector<PDFSmartPtr<PDFIndirect>>& objects,
              const PDFIndirect& root, int compression = 0, const PDFIndirect* info = nullptr);
// Writes one object's definition, "N 0 obj" ... "endobj", a stream compressed at compression
// (metadata streams stay readable as they are).
void writeObject(std::ostream& out, const PDFIndirect& object, int compression);

// Runs write on a temporary file beside path and renames it to path once it is complete, so
// path never holds half a file. Throws std::runtime_error naming path on failure.
void writePDFFile(const std::string& path, const std::function<void(std::ostream&)>& write);

} // namespace Keelson::detail
