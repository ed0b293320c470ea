#pragma once

#include "page_layout.h"
#include "page_objects.h"

#include <memory>
#include <string>

class PDFDoc;

namespace Layout {

// A PDF document read with poppler, one page at a time.
class PdfDocument {
public:
    enum class OpenError {
        None,
        NotPdf,       // not a PDF, or damaged beyond repair
        NeedsPassword // the password given (or none) does not open it
    };

    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Opens path with password tried as owner and as user password; a wrong password on a
    // document that opens without one counts as none. Null on failure, error says why.
    static std::unique_ptr<PdfDocument> open(const std::string& path, const std::string& password,
                                             OpenError& error);

    int pageCount() const;
    // Whether page index (from 0) exists and can be read, whatever the document claims.
    bool pageReadable(int index) const;
    // Copying text is permitted, or the owner password was given.
    bool copyPermitted() const;

    // What page index (from 0) draws; images keep their pixels only when withImages.
    PageObjects readPage(int index, bool withImages) const;
    // readPage analysed, with a renderer for regions of the page (it keeps the document open
    // for as long as it exists).
    PageLayout analysePage(int index, bool withImages) const;
    // A region of page index as a PNG at dotsPerInch (empty when it cannot be rendered).
    std::string renderRegion(int index, const Rect& region, double dotsPerInch) const;

private:
    explicit PdfDocument(std::shared_ptr<PDFDoc> document);

    std::shared_ptr<PDFDoc> m_document;
};

} // namespace Layout
