/*
 * Names XObjects in a page's /XObject resources the way fonts are named: an entry referring to the
 * same object keeps its name; otherwise prefix plus the lowest free number is used.
 */
#include "keelson/PDFIndirect.h"
#include "keelson/PageResources.h"

#include <stdexcept>
#include <string>

namespace Keelson {

PDFName PageResources::addXObject(const PDFName& prefix, PDFIndirect* xobject) {
    if (!xobject)
        throw std::invalid_argument("PageResources::addXObject: no object given.");
    // Unlike fonts, resources with no document accept an XObject from any document.
    if (document_ != nullptr && xobject->getOwner() != document_)
        throw std::invalid_argument(
            "PageResources::addXObject: the object belongs to another document.");
    PDFDictionary* xobjects = resources_->getDictionary("/XObject");
    if (!xobjects) {
        PDFSmartPtr<PDFDictionary> created(new PDFDictionary);
        resources_->setObject("/XObject", created.get());
        xobjects = created.get();
    }
    for (const auto& [name, value] : xobjects->entries()) {
        auto* reference = dynamic_cast<PDFIndirect*>(value.get());
        if (reference == xobject || (reference && reference->getOwner() == xobject->getOwner() &&
                                     reference->getObjectNumber() == xobject->getObjectNumber()))
            return name;
    }
    // The loop ends at the first free name, e.g. /X1 for prefix /X in a new dictionary.
    for (int number = 1;; ++number) {
        PDFName name(prefix.getName() + std::to_string(number));
        if (!xobjects->hasKey(name)) {
            xobjects->setObject(name, xobject);
            return name;
        }
    }
}

} // namespace Keelson
