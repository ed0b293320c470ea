#pragma once

// Pages of the product manual in the installation folder, opened with the desktop's "open".

#include <string>

// <installation folder>manual/<page>, the page named by a string of the string table.
std::string ManualPagePath(const std::string& installFolder, int pageStringId);
// Opens the page; failures are not reported.
void OpenManualPage(const std::string& installFolder, int pageStringId);
