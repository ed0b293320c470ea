#pragma once

#include <string>

namespace Keelson {
class PDFDocument;
}

namespace demo {

// Adds a page that shows text in an embedded Japanese font (the TrueType file japaneseFont), an
// image, a link to a web address and one back to page 1, and gives the document an outline of
// its pages and its document information.
void addDocumentFeaturesPage(Keelson::PDFDocument& document, const std::string& japaneseFont);

} // namespace demo
