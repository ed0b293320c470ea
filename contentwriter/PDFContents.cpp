#include "inkwright26/PDFContents.h"

#include "keelson/PDFDocument.h"
#include "keelson/PDFPage.h"
#include "keelson/PDFStream.h"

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
    if (PDFDictionary* existing = page->getResource()) {
        resources.reset(new PageResources(doc, existing));
    } else {
        resources.reset(new PageResources(doc));
        page->putObject("/Resources", resources->getResources());
    }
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

    auto* stream = new PDFStream(new PDFDictionary);
    const auto prefixLength = static_cast<std::size_t>(prefix.size());
    const std::size_t length = prefixLength + static_cast<std::size_t>(content.size());
    stream->getParam()->setValue("/Length", static_cast<long>(length));
    // One copy of the bytes, straight into the stream's own storage.
    std::string bytes(length, '\0');
    prefix.copyTo(bytes.data());
    content.copyTo(bytes.data() + prefixLength);
    stream->setContent(std::move(bytes));
    return stream;
}

void PDFContents::outputContents() {
    restoreState();
    if (!page)
        throw std::logic_error("No document page to add the content to");
    PDFSmartPtr<PDFStream> stream(getContentsStream());
    indirectReference = document->addObject(stream.get());
    page->addPDFContent(indirectReference.get());
}

} // namespace Keelson
