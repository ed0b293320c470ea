#pragma once

// Checking PDF files with qpdf, for the keelson, Inkwright26 and example tests.

#include "RunCommand.h"
#include "TempDir.h"

#include <string>

namespace TestSupport {

// qpdf's full check of a PDF file: structure, cross-reference table, every content stream.
inline CommandResult qpdfCheck(const std::string& path) {
    return runCommand("qpdf --check " + quoted(path));
}

} // namespace TestSupport
