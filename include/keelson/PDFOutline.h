#pragma once

#include "keelson/Export.h"
#include "keelson/PDFIndirect.h"
#include "keelson/PDFSmartPtr.h"

#include <string>

namespace Keelson {

class PDFDocument;

// An entry of a document's outline (bookmarks), or the outline itself as got from
// PDFDocument::getOutline(). Entries nest to any depth; all are shown open. Copies name the
// same entry, which lives as long as its document.
class KEELSON_EXPORT PDFOutline {
public:
    // Appends a child entry with the title (UTF-8, any language) that shows page pageNumber
    // (counted from 1) whole, or, with top, from that height of the page down. The page may be
    // made later; a page that still does not exist when the document is saved makes the save
    // fail with std::out_of_range.
    PDFOutline addEntry(const std::string& title, int pageNumber);
    PDFOutline addEntry(const std::string& title, int pageNumber, float top);
    // The number of entries below this one, at every depth.
    long getCount() const;

private:
    friend class PDFDocument;
    PDFOutline(PDFDocument* document, PDFSmartPtr<PDFIndirect> item);
    PDFOutline add(const std::string& title, int pageNumber, bool hasTop, float top);

    PDFDocument* document_;
    PDFSmartPtr<PDFIndirect> item_;
};

} // namespace Keelson
