#pragma once

#include "TempDir.h"

#include <map>
#include <string>
#include <vector>

// Reads .xls files back with the two outside readers the workbook must satisfy: Debian's
// python3-xlrd and LibreOffice Calc. Each run uses files and a profile inside the given folder.
namespace XlsReadback {

// The facts xlrd reads, one a line (see xls_dump.py), with the cells' looks and the rows' heights
// when withStyles; a failed run fails the test.
std::vector<std::string> readWithXlrd(const std::string& xlsPath, const TestSupport::TempDir& dir,
                                      bool withStyles = false);

// The bytes xlrd reads from the named stream of a compound file.
std::string readStreamWithXlrd(const std::string& compoundPath, const std::string& streamName,
                               const TestSupport::TempDir& dir);

// Every sheet as Calc exports it to CSV in UTF-8 with cells as shown, by sheet name.
std::map<std::string, std::string> convertWithCalc(const std::string& xlsPath,
                                                   const TestSupport::TempDir& dir);

} // namespace XlsReadback
