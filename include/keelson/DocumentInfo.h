#pragma once

#include <ctime>
#include <string>

namespace Keelson {

// What a document says about itself (PDFDocument::setInfo), written into the document
// information dictionary and as XMP metadata. Texts are UTF-8 in any language; empty texts
// and dates of 0 are left out.
struct DocumentInfo {
    std::string title;
    std::string author;
    std::string subject;
    std::string keywords;
    std::string creator;  // the program that made the content
    std::string producer; // the program that wrote the PDF
    std::time_t creationDate = 0;
    std::time_t modificationDate = 0;
    std::string language; // a language tag such as "ja" or "en-GB"
};

} // namespace Keelson
