#pragma once

#include "PDFFileWriter.h"

#include <string>

namespace Keelson::detail {

// The file of a document written page by page: the temporary file and the PDF written to it.
struct StreamingOutput {
    explicit StreamingOutput(const std::string& path) : file(path), output(file.stream()) {}

    TemporaryFile file;
    PDFFileOutput output;
};

} // namespace Keelson::detail
