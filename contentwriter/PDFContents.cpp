/*
 * Builds the content stream for one page of a document. The constructor looks up the page, wraps
 * the page's resource dictionary or creates and attaches a new one, and then opens a saved state.
 * outputContents closes that state and builds a stream: a rotation matrix for pages rotated 90,
 * 180 or 270, followed by the accumulated content. It then adds the stream to the document and
 * links it to the page. Without a document no page or resources are set, and outputContents
 * throws.
 */
#include "inkwright26/PDFContents.h"

#include "keelson/PDFDocument.h"
#include "keelson/PDFPage.h"
#include "keelson/PDFStream.h"

#include <memory>
#include <stdexcept>

namespace Keelson {

char PDFContents::SAVESTATE[] = "q\n";
char PDFContents::RESTORESTATE[] = "Q\n";
char PDFContents::ROTATE90[] = "0 1 -1 0 ";
char PDFContents::ROTATE180[] = "-1 0 0 -1 ";
char PDFContents::ROTATE270[] = "0 -1 1 0 ";
char PDFContents::ROTATEFINAL[] = " cm\n";

PDFContents::PDFContents(PDFDocument* doc, int pageNumber, const Rectangle& rectangle)
    : PDFContentByte(doc), pageRectangle(rectangle) {
    if (!doc)
        return;
    page = doc->getPage(pageNumber);
    // Existing resources are wrapped; otherwise a new dictionary is created and stored under
    // /Resources.
    if (PDFDictionary* existing = page->getResource()) {
        resources.reset(new PageResources(doc, existing));
    } else {
        resources.reset(new PageResources(doc));
        page->putObject("/Resources", resources->getResources());
    }
    // This q is matched by the restoreState at the start of outputContents.
    saveState();
}

PDFContents::PDFContents(const PDFContents& other) = default;

PDFContents& PDFContents::operator=(const PDFContents& other) = default;

PDFContents::~PDFContents() = default;

PageResources* PDFContents::getResources() const {
    return resources.get();
}

PDFStream* PDFContents::getContentsStream() const {
    ByteBuffer prefix;
    // Rotation 90 with top 842 gives " 0 1 -1 0  842  0  cm\n"; every other rotation, 0 included,
    // leaves the prefix empty.
    switch (pageRectangle.rotation) {
    case 90:
        prefix.append(ROTATE90).append(pageRectangle.top).append(" 0").append(ROTATEFINAL);
        break;
    case 180:
        prefix.append(ROTATE180).append(pageRectangle.right).append(ByteBuffer::SPACE);
        prefix.append(pageRectangle.top).append(ROTATEFINAL);
        break;
    case 270:
        prefix.append(ROTATE270).append("0 ").append(pageRectangle.right).append(ROTATEFINAL);
        break;
    default:
        break;
    }

    // Deleted if anything below fails; the caller takes it with no reference counted yet.
    std::unique_ptr<PDFStream> stream(new PDFStream(new PDFDictionary));
    stream->setContent(prefix.toString());
    // The content itself is not copied: the stream shares the builder's storage, which keeps
    // the bytes written so far unchanged while the builder goes on.
    content.appendTo(*stream);
    // /Length counts the prefix together with the content.
    stream->getParam()->setValue("/Length", stream->getContentLength());
    return stream.release();
}

void PDFContents::outputContents() {
    // Closes the state opened by the constructor; without a document the stack is empty and this
    // throws.
    restoreState();
    if (!page)
        throw std::logic_error("No document page to add the content to");
    PDFSmartPtr<PDFStream> stream(getContentsStream());
    // The stream, held by a PDFSmartPtr, becomes a document object, and its indirect reference is
    // kept for getIndirectReference().
    indirectReference = document->addObject(stream.get());
    page->addPDFContent(indirectReference.get());
}

} // namespace Keelson
