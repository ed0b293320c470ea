/*
 * Builds a page's resource dictionary and names fonts in its /Font subdictionary, creating that
 * subdictionary on first use. Adding a font that is already listed returns its existing name;
 * otherwise the first unused name made of prefix and a number is taken.
 */
#include "keelson/PageResources.h"

#include "keelson/PDFIndirect.h"

#include <stdexcept>
#include <string>

namespace Keelson {

PageResources::PageResources(PDFDocument* document)
    : document_(document), resources_(new PDFDictionary) {}

PageResources::PageResources(PDFDocument* document, PDFDictionary* resources)
    : document_(document), resources_(resources ? resources : new PDFDictionary) {}

PageResources::~PageResources() = default;

namespace {

// Two entries match when they are the same indirect object, or references with the same owner and
// object number; a direct value never matches.
bool sameObject(PDFObject* entry, const PDFIndirect* font) {
    auto* reference = dynamic_cast<PDFIndirect*>(entry);
    return reference == font || (reference && reference->getOwner() == font->getOwner() &&
                                 reference->getObjectNumber() == font->getObjectNumber());
}

} // namespace

PDFName PageResources::addFont(const PDFName& prefix, PDFIndirect* font) {
    if (!font)
        throw std::invalid_argument("PageResources::addFont: no font object given.");
    // A reference is written as its object number, which only means this font in its own
    // document.
    if (font->getOwner() != document_)
        throw std::invalid_argument(
            "PageResources::addFont: the font belongs to another document.");
    PDFDictionary* fonts = resources_->getDictionary("/Font");
    if (!fonts) {
        PDFSmartPtr<PDFDictionary> created(new PDFDictionary);
        resources_->setObject("/Font", created.get());
        fonts = created.get();
    }
    for (const auto& [name, value] : fonts->entries()) {
        if (sameObject(value.get(), font))
            return name;
    }
    // Numbering starts at 1 and takes the first free name, so with /F1 and /F3 present and prefix
    // /F, a new font gets /F2.
    for (int number = 1;; ++number) {
        PDFName name(prefix.getName() + std::to_string(number));
        if (!fonts->hasKey(name)) {
            fonts->setObject(name, font);
            return name;
        }
    }
}

} // namespace Keelson
