#pragma once

#include "inkwright26/Export.h"
#include "inkwright26/PDFContentByte.h"
#include "keelson/PDFSmartPtr.h"
#include "keelson/PageResources.h"
#include "keelson/Rectangle.h"

namespace Keelson {

class PDFDocument;
class PDFPage;
class PDFStream;

// The content builder of one page. Construction opens the content with a saved graphics
// state; outputContents() closes it, turns the bytes into a stream object (prefixed with the
// transformation of a rotated page) and appends it to the page's contents.
class INKWRIGHT26_EXPORT PDFContents : public PDFContentByte {
public:
    // pageNumber counts from 1 (PDFDocument::getPage, which throws std::out_of_range for a page
    // that does not exist). A null document gives a builder without page or resources.
    PDFContents(PDFDocument* document, int pageNumber, const Rectangle& rectangle);
    PDFContents(const PDFContents& other);
    PDFContents& operator=(const PDFContents& other);
    ~PDFContents() override;

    PageResources* getResources() const override;
    PDFPage* getPage() const { return page; }

    // A new stream object with the rotation prefix, the content written so far and its
    // "/Length". The caller owns it (hand it to PDFDocument::addObject, or delete it).
    PDFStream* getContentsStream() const;
    // Restores the state saved at construction, then adds the stream to the document and to the
    // page's contents, keeping its reference (getIndirectReference). Throws std::runtime_error
    // "Unbalanced save/restore state operators." when nothing is left to restore, and
    // std::logic_error (after the restore) for a builder made without a document.
    void outputContents();

    static char SAVESTATE[];
    static char RESTORESTATE[];
    static char ROTATE90[];
    static char ROTATE180[];
    static char ROTATE270[];
    static char ROTATEFINAL[];

protected:
    PDFSmartPtr<PageResources> resources; // shared by copies, released with the last of them
    Rectangle pageRectangle;
    PDFPage* page = nullptr;
};

} // namespace Keelson
