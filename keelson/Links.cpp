/*
 * Adds link annotations and document outline entries, both of which point at pages by number.
 * Targets are not resolved when they are added. addDestination records the dictionary that needs a
 * /Dest, and resolveDestinations, run at save time, turns each record into an explicit destination
 * array, so a link may name a page that is created later. PDFOutline wraps one indirect outline
 * item. Each of its addEntry calls appends a child to it, keeps the sibling chain and raises the
 * open-entry counts of all ancestors.
 */
#include "DocumentMetadata.h"
#include "keelson/PDFArray.h"
#include "keelson/PDFDocument.h"
#include "keelson/PDFString.h"

#include <cmath>
#include <stdexcept>

namespace Keelson {
namespace {

// A URI holds ASCII only: other bytes of its UTF-8 text are written as %XX.
std::string asciiUri(const std::string& uri) {
    // Space, control characters, DEL and every byte from 0x80 up are escaped. Example: a b becomes
    // a%20b, and é (bytes C3 A9) becomes %C3%A9.
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (char c : uri) {
        auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7F) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(HEX[byte >> 4]);
            out.push_back(HEX[byte & 0xF]);
        }
    }
    return out;
}

PDFArray* rectangleArray(const Rectangle& area) {
    auto* array = new PDFArray();
    // The values go in PDF rectangle order: left, bottom, right, top.
    for (float value : {area.left, area.bottom, area.right, area.top})
        array->addFloat(value);
    return array;
}

// A link annotation over area, without its action or destination.
PDFDictionary* linkAnnotation(const Rectangle& area) {
    auto* link = new PDFDictionary();
    link->setName("/Type", "/Annot");
    link->setName("/Subtype", "/Link");
    link->setObject("/Rect", rectangleArray(area));
    // A border of [0 0 0] draws no frame around the link area.
    auto* border = new PDFArray();
    for (int i = 0; i < 3; ++i)
        border->addInteger(0);
    link->setObject("/Border", border);
    return link;
}

} // namespace

void PDFDocument::addLink(int pageNumber, const Rectangle& area, const std::string& uri) {
    // The page is looked up first, so a bad page number throws out_of_range before an empty
    // address is reported.
    PDFPage* page = getPage(pageNumber);
    if (uri.empty())
        throw std::invalid_argument("A link needs an address.");
    // The smart pointer owns the new dictionary until addObject shares it, and frees it if a step
    // in between throws.
    PDFSmartPtr<PDFDictionary> link(linkAnnotation(area));
    auto* action = new PDFDictionary();
    action->setName("/S", "/URI");
    action->setObject("/URI", new PDFString(asciiUri(uri), PDFString::Encoding::PDFDoc));
    link->setObject("/A", action);
    // The /Annots array is made on a page's first link and later links append to it; each
    // annotation goes in as an indirect reference, not inline.
    if (!page->getArray("/Annots"))
        page->putObject("/Annots", new PDFArray());
    page->getArray("/Annots")->add(addObject(link.get()).get());
}

void PDFDocument::addPageLink(int pageNumber, const Rectangle& area, int targetPage) {
    PDFPage* page = getPage(pageNumber);
    PDFSmartPtr<PDFDictionary> link(linkAnnotation(area));
    // No top is given, so the target page is shown with /Fit.
    addDestination(link.get(), targetPage, false, 0);
    if (!page->getArray("/Annots"))
        page->putObject("/Annots", new PDFArray());
    page->getArray("/Annots")->add(addObject(link.get()).get());
}

void PDFDocument::addDestination(PDFDictionary* owner, int pageNumber, bool hasTop, float top) {
    // The record keeps the owner alive until the document is destroyed; nothing is checked here,
    // so an out-of-range page number surfaces only when the document is saved.
    destinations_.push_back({PDFSmartPtr<PDFDictionary>(owner), pageNumber, hasTop, top});
}

void PDFDocument::resolveDestinations() const {
    // Runs on every save and replaces /Dest each time, so saving twice gives the same
    // destinations.
    for (const auto& destination : destinations_) {
        if (destination.pageNumber < 1 || destination.pageNumber > getPageCount())
            throw std::out_of_range("A link or outline entry shows page " +
                                    std::to_string(destination.pageNumber) +
                                    ", which the document, with " + std::to_string(getPageCount()) +
                                    " pages, does not have.");
        auto* array = new PDFArray();
        array->add(getPageReference(destination.pageNumber).get());
        // With a top, the null left and zoom keep the viewer's current values. Example: page 3
        // with top 700 gives [<page 3 reference> /XYZ null 700 null]; without a top it gives
        // [<page 3 reference> /Fit].
        if (destination.hasTop) {
            array->add(new PDFName("/XYZ"));
            array->add(new PDFNull());
            array->addFloat(destination.top);
            array->add(new PDFNull());
        } else {
            array->add(new PDFName("/Fit"));
        }
        destination.owner->setObject("/Dest", array);
    }
}

PDFOutline PDFDocument::getOutline() {
    // The outline root is made once, on first use, and the catalog then asks viewers to open the
    // document with the outline shown.
    if (!outline_) {
        PDFSmartPtr<PDFDictionary> outlines(new PDFDictionary());
        outlines->setName("/Type", "/Outlines");
        outlines->setValue("/Count", 0);
        outline_ = addObject(outlines.get());
        getCatalog()->setObject("/Outlines", outline_.get());
        getCatalog()->setName("/PageMode", "/UseOutlines");
    }
    return PDFOutline(this, outline_);
}

PDFOutline::PDFOutline(PDFDocument* document, PDFSmartPtr<PDFIndirect> item)
    : document_(document), item_(std::move(item)) {}

PDFOutline PDFOutline::addEntry(const std::string& title, int pageNumber) {
    return add(title, pageNumber, false, 0);
}

PDFOutline PDFOutline::addEntry(const std::string& title, int pageNumber, float top) {
    return add(title, pageNumber, true, top);
}

long PDFOutline::getCount() const {
    return static_cast<PDFDictionary*>(item_->getObject())->getInteger("/Count");
}

PDFOutline PDFOutline::add(const std::string& title, int pageNumber, bool hasTop, float top) {
    // item_ must refer to a dictionary: the outline root or an entry made by an earlier add.
    auto* parent = static_cast<PDFDictionary*>(item_->getObject());
    PDFSmartPtr<PDFDictionary> entry(new PDFDictionary());
    entry->setObject("/Title", detail::textString(title));
    entry->setObject("/Parent", item_.get());
    entry->setValue("/Count", 0);
    // The entry's /Dest is filled in at save time, so pageNumber is checked only then.
    document_->addDestination(entry.get(), pageNumber, hasTop, top);
    PDFSmartPtr<PDFIndirect> reference = document_->addObject(entry.get());

    // Appends at the tail: the old last child gets /Next to the new entry and the entry gets /Prev
    // back to it; a parent's first child becomes its /First instead.
    if (auto* last = dynamic_cast<PDFIndirect*>(parent->getObject("/Last"))) {
        static_cast<PDFDictionary*>(last->getObject())->setObject("/Next", reference.get());
        entry->setObject("/Prev", last);
    } else {
        parent->setObject("/First", reference.get());
    }
    parent->setObject("/Last", reference.get());
    // Every entry is open: each ancestor counts one more visible entry below it.
    for (PDFDictionary* ancestor = parent; ancestor != nullptr;
         ancestor = ancestor->getDictionary("/Parent"))
        ancestor->setValue("/Count", ancestor->getInteger("/Count") + 1);
    // The returned outline wraps the new entry, so further entries can be nested below it.
    return PDFOutline(document_, reference);
}

} // namespace Keelson
