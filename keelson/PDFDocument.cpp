/*
 * Builds a document as a flat table of numbered indirect objects, starting with the catalog as
 * object 1 and the page tree as object 2. Pages, the info dictionary, the metadata stream and
 * annotations are added to that table and linked by references. Nothing is written until save.
 * Save first resolves the recorded page destinations, then runs the registered save steps, then
 * hands the whole table to the writer. A document that is written page by page cannot be saved
 * whole.
 */
#include "keelson/PDFDocument.h"

#include "keelson/PDFArray.h"

#include "DocumentMetadata.h"
#include "NumberText.h"
#include "PDFFileWriter.h"
#include "StreamingOutput.h"
#include "keelson/PDFStream.h"
#include "keelson/PDFString.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Keelson {

PDFDocument::PDFDocument() {
    PDFSmartPtr<PDFDictionary> catalog(new PDFDictionary);
    PDFSmartPtr<PDFDictionary> pageTree(new PDFDictionary);
    // Both objects are numbered before either is filled, so the catalog can refer to the page tree
    // by its reference.
    catalog_ = addObject(catalog.get());
    pageTree_ = addObject(pageTree.get());
    catalog->setName("/Type", "/Catalog");
    catalog->setObject("/Pages", pageTree_.get());
    pageTree->setName("/Type", "/Pages");
    pageTree->setObject("/Kids", new PDFArray);
    pageTree->setValue("/Count", 0);
}

PDFDocument::~PDFDocument() {
    // The destination records hold smart pointers to dictionaries of the table; they and the save
    // steps are released before the objects are detached.
    saveSteps_.clear();
    destinations_.clear();
    // Objects refer to each other (a page to its parent and back); dropping every object from
    // its indirect shell first breaks those cycles so that everything is freed.
    for (auto& object : objects_) {
        if (object) // null for a content stream written page by page
            object->detach();
    }
}

PDFSmartPtr<PDFIndirect> PDFDocument::addObject(PDFObject* object) {
    if (!object)
        throw std::invalid_argument("PDFDocument::addObject: no object given.");
    if (dynamic_cast<PDFIndirect*>(object)) {
        PDFSmartPtr<PDFObject> discard(object); // taken over, so freed if nobody else holds it
        throw std::invalid_argument(
            "PDFDocument::addObject: an indirect reference cannot become an object itself.");
    }
    // Object numbers are the position in objects_ plus one, so they run 1, 2, 3 without gaps and
    // none is reused.
    const int number = static_cast<int>(objects_.size()) + 1;
    PDFSmartPtr<PDFIndirect> reference(new PDFIndirect(this, number, object));
    objects_.push_back(reference);
    return reference;
}

PDFPage* PDFDocument::createPage(const Rectangle& mediaBox) {
    // Any multiple of 90 is accepted, negative or past 360, and brought into 0 to 270. Example:
    // -90 gives ((-90 % 360) + 360) % 360 = 270, and 450 gives 90.
    if (mediaBox.rotation % 90 != 0)
        throw std::invalid_argument("Page rotation must be a multiple of 90 degrees, not " +
                                    std::to_string(mediaBox.rotation) + ".");
    const int rotation = ((mediaBox.rotation % 360) + 360) % 360;

    PDFSmartPtr<PDFPage> page(new PDFPage);
    page->setName("/Type", "/Page");
    page->setObject("/Parent", pageTree_.get());
    auto* box = new PDFArray;
    page->setObject("/MediaBox", box);
    for (float value : {mediaBox.left, mediaBox.bottom, mediaBox.right, mediaBox.top})
        box->addFloat(value);
    // A rotation of zero leaves /Rotate out.
    if (rotation != 0)
        page->setValue("/Rotate", rotation);

    PDFSmartPtr<PDFIndirect> reference = addObject(page.get());
    auto* tree = static_cast<PDFDictionary*>(pageTree_->getObject());
    tree->getArray("/Kids")->add(reference.get());
    pages_.push_back(reference);
    // The /Count of the single flat page tree is set to the number of pages after each new page.
    tree->setValue("/Count", static_cast<long>(pages_.size()));
    return page.get();
}

PDFPage* PDFDocument::getPage(const int& pageNumber) const {
    auto* page = static_cast<PDFPage*>(getPageReference(pageNumber)->getObject());
    // A page whose object is gone has been written out already; its reference and number remain.
    if (page == nullptr)
        throw std::logic_error("Page " + std::to_string(pageNumber) +
                               " has been written to the file already.");
    return page;
}

PDFSmartPtr<PDFIndirect> PDFDocument::getPageReference(const int& pageNumber) const {
    if (pageNumber < 1 || pageNumber > getPageCount())
        throw std::out_of_range("No page " + std::to_string(pageNumber) +
                                " in the document, which has " + std::to_string(getPageCount()) +
                                " pages.");
    // Page numbers count from 1, so page 1 is pages_[0].
    return pages_[static_cast<std::size_t>(pageNumber - 1)];
}

PDFDictionary* PDFDocument::getCatalog() const {
    return static_cast<PDFDictionary*>(catalog_->getObject());
}

void PDFDocument::setCompression(int level) {
    // Levels outside NO_COMPRESSION to BEST_COMPRESSION are brought to the nearest end.
    compression_ = std::clamp(level, NO_COMPRESSION, BEST_COMPRESSION);
}

void PDFDocument::setInfo(const DocumentInfo& info) {
    info_ = info;
    // The info dictionary and the metadata stream are made on the first call only; later calls
    // refill the same two objects, so the object count does not grow.
    if (!infoDictionary_) {
        infoDictionary_ = addObject(new PDFDictionary);
        auto* metadata = new PDFStream();
        metadata->getParam()->setName("/Type", "/Metadata");
        metadata->getParam()->setName("/Subtype", "/XML");
        metadata_ = addObject(metadata);
        getCatalog()->setObject("/Metadata", metadata_.get());
    }
    detail::fillInfoDictionary(*static_cast<PDFDictionary*>(infoDictionary_->getObject()), info);
    static_cast<PDFStream*>(metadata_->getObject())->setContent(detail::xmpPacket(info));
    // An empty language removes /Lang, because setObject with null removes the key.
    getCatalog()->setObject("/Lang",
                            info.language.empty() ? nullptr : detail::textString(info.language));
}

void PDFDocument::addSaveStep(std::function<void()> step) {
    // An empty function is dropped, so save never calls one.
    if (step)
        saveSteps_.push_back(std::move(step));
}

void PDFDocument::save(std::ostream& out) const {
    if (streaming_ || pagesWritten_ > 0)
        throw std::logic_error("The document's pages are written to a file page by page; it "
                               "cannot be saved whole.");
    // Destinations are resolved before the save steps, so each step sees every /Dest in place; an
    // out-of-range page number throws here, before any byte is written.
    resolveDestinations();
    for (const auto& step : saveSteps_)
        step();
    detail::writePDF(out, objects_, *catalog_, compression_, infoDictionary_.get(), objectStreams_);
}

void PDFDocument::save(const std::string& path) const {
    // The bytes go to a temporary file in the target folder, which replaces path only when writing
    // succeeds.
    detail::writePDFFile(path, [this](std::ostream& out) { save(out); });
}

} // namespace Keelson
