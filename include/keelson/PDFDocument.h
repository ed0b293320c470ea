#pragma once

#include "keelson/DocumentInfo.h"
#include "keelson/Export.h"
#include "keelson/PDFDictionary.h"
#include "keelson/PDFIndirect.h"
#include "keelson/PDFOutline.h"
#include "keelson/PDFPage.h"
#include "keelson/PDFSmartPtr.h"
#include "keelson/Rectangle.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace Keelson {

class PDFArray;
namespace detail {
struct StreamingOutput;
}

// A PDF document being built: its indirect objects, its page tree and the writer that saves it
// as a PDF file (header, objects, cross-reference table, trailer).
//
//     Keelson::PDFDocument doc;
//     Keelson::PDFPage* page = doc.createPage(Keelson::Rectangle(0, 0, 595, 842));
//     ... draw on page 1 ...
//     doc.save("out.pdf");
class KEELSON_EXPORT PDFDocument {
public:
    PDFDocument();
    ~PDFDocument();
    PDFDocument(const PDFDocument&) = delete;
    PDFDocument& operator=(const PDFDocument&) = delete;

    // Makes object an indirect object of the document and returns the reference to it. The
    // document takes ownership (a new object is deleted with the document). Throws
    // std::invalid_argument for a null object or one that is itself an indirect reference.
    PDFSmartPtr<PDFIndirect> addObject(PDFObject* object);

    // Appends a page with mediaBox (left, bottom, right, top) and its rotation, which must be a
    // multiple of 90 degrees (std::invalid_argument otherwise). Returns the new page.
    PDFPage* createPage(const Rectangle& mediaBox);
    // Page pageNumber, counted from 1. Throws std::out_of_range for a page that does not exist.
    PDFPage* getPage(const int& pageNumber) const;
    int getPageCount() const { return static_cast<int>(pages_.size()); }
    // The reference of page pageNumber (same numbering as getPage).
    PDFSmartPtr<PDFIndirect> getPageReference(const int& pageNumber) const;

    int getObjectCount() const { return static_cast<int>(objects_.size()); }
    PDFDictionary* getCatalog() const;

    // Streams without a filter of their own (content, font programs) are written compressed
    // with Flate at level, 1 (fastest) to 12 (smallest); 0, the default, writes them as they
    // are, byte for byte as without this setting.
    static constexpr int NO_COMPRESSION = 0;
    static constexpr int FAST_COMPRESSION = 1;
    static constexpr int DEFAULT_COMPRESSION = 6;
    static constexpr int BEST_COMPRESSION = 12;
    void setCompression(int level = FAST_COMPRESSION);
    int getCompression() const { return compression_; }
    // With object streams on, the objects that are not streams (pages, fonts, annotations,
    // ...) are packed together into object streams, compressed at the level above, and the
    // cross-reference table becomes a cross-reference stream: a smaller file that needs a
    // reader of PDF 1.5 or later. Off by default; off, the file is written as without it.
    void setObjectStreams(bool on) { objectStreams_ = on; }
    bool getObjectStreams() const { return objectStreams_; }

    // Title, author and the other facts of the document, written into the information
    // dictionary and as an XMP metadata stream of the catalog; the language becomes the
    // catalog's "/Lang". A later call replaces all values.
    void setInfo(const DocumentInfo& info);
    const DocumentInfo& getInfo() const { return info_; }

    // A link on page pageNumber: a click in area opens the address uri (characters outside
    // ASCII are percent-encoded as UTF-8). Throws std::out_of_range for a page that does not
    // exist, std::invalid_argument for an empty address.
    void addLink(int pageNumber, const Rectangle& area, const std::string& uri);
    // A link on page pageNumber to page targetPage, shown whole. The target may be made later;
    // a target that still does not exist when the document is saved makes the save fail with
    // std::out_of_range.
    void addPageLink(int pageNumber, const Rectangle& area, int targetPage);
    // The outline (bookmarks) of the document, made on the first call.
    PDFOutline getOutline();

    // Pages written to the file as they are finished, so that a long document needs the
    // memory of the pages in hand rather than of all pages:
    //     document.startStreaming("out.pdf");
    //     for each page: createPage, draw it (PDFContents ... outputContents),
    //                    document.writeFinishedPages();
    //     document.finishStreaming();
    // startStreaming begins the file (under a temporary name beside path). writeFinishedPages
    // writes every page made so far with its content streams and frees them; such a page can
    // no longer be changed (getPage throws std::logic_error). finishStreaming writes the rest
    // (fonts, outline, page tree, ...) and gives the file its name; until then path is not
    // touched, and a document destroyed before it leaves no file. save() is refused while
    // streaming. Failures throw std::runtime_error naming path.
    void startStreaming(const std::string& path);
    void writeFinishedPages();
    void finishStreaming();
    bool isStreaming() const { return streaming_ != nullptr; }

    // Runs step before every save, after the steps registered earlier: for objects that depend
    // on the whole document, such as a font program cut down to the glyphs its pages show.
    void addSaveStep(std::function<void()> step);

    // Writes the document. Throws std::runtime_error when the stream fails.
    void save(std::ostream& out) const;
    // Writes the document to path through a temporary file beside it, so that path never holds
    // half a document. Throws std::runtime_error naming the path on failure.
    void save(const std::string& path) const;

private:
    std::vector<PDFSmartPtr<PDFIndirect>> objects_; // object number n at index n - 1
    std::vector<PDFSmartPtr<PDFIndirect>> pages_;
    PDFSmartPtr<PDFIndirect> catalog_;
    PDFSmartPtr<PDFIndirect> pageTree_;
    std::vector<std::function<void()>> saveSteps_;
    int compression_ = NO_COMPRESSION;
    bool objectStreams_ = false;
    DocumentInfo info_;
    PDFSmartPtr<PDFIndirect> infoDictionary_;
    PDFSmartPtr<PDFIndirect> metadata_;
    PDFSmartPtr<PDFIndirect> outline_;

    // A dictionary (link or outline entry) whose "/Dest" shows a page, set at every save so
    // that the page may be made after the link.
    struct Destination {
        PDFSmartPtr<PDFDictionary> owner;
        int pageNumber;
        bool hasTop;
        float top;
    };
    friend class PDFOutline;
    void addDestination(PDFDictionary* owner, int pageNumber, bool hasTop, float top);
    void resolveDestinations() const;
    std::vector<Destination> destinations_;
    std::unique_ptr<detail::StreamingOutput> streaming_;
    std::size_t pagesWritten_ = 0;
};

} // namespace Keelson
