#pragma once

#include "keelson/Export.h"
#include "keelson/PDFDictionary.h"
#include "keelson/PDFName.h"
#include "keelson/PDFRCObject.h"
#include "keelson/PDFSmartPtr.h"

namespace Keelson {

class PDFDocument;
class PDFIndirect;

// The resource dictionary of a page, with registration of the fonts its content uses. Any
// number of PageResources objects may work on the same dictionary: names are looked up in the
// dictionary itself, never cached.
class KEELSON_EXPORT PageResources : public PDFRCObject {
public:
    // Resources in a new, empty dictionary.
    explicit PageResources(PDFDocument* document);
    // Resources in an existing dictionary (a null one is replaced by a new, empty dictionary).
    PageResources(PDFDocument* document, PDFDictionary* resources);
    ~PageResources() override;

    PDFDictionary* getResources() const { return resources_.get(); }
    PDFDocument* getDocument() const { return document_; }

    // Enters font in the "/Font" subdictionary and returns its resource name: prefix followed
    // by the lowest number from 1 not yet in use ("/F1", "/F2", ...). A font that is already
    // there keeps the name it has. Throws std::invalid_argument for a null font and for a font
    // of another document.
    PDFName addFont(const PDFName& prefix, PDFIndirect* font);
    // Enters an external object (an image) in the "/XObject" subdictionary in the same way:
    // prefix and the lowest free number ("/Im1"), or the name it already has. Throws
    // std::invalid_argument for a null object or one of another document.
    PDFName addXObject(const PDFName& prefix, PDFIndirect* xobject);

private:
    PDFDocument* document_;
    PDFSmartPtr<PDFDictionary> resources_;
};

} // namespace Keelson
