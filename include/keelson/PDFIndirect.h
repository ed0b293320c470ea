#pragma once

#include "keelson/Export.h"
#include "keelson/PDFObject.h"
#include "keelson/PDFSmartPtr.h"

namespace Keelson {

class PDFDocument;

// An indirect object of a document: an object number and generation bound to the object they
// name. Stored as a value inside a dictionary or array it is written as the reference "12 0 R";
// the document writes the object itself once, as "12 0 obj ... endobj".
class KEELSON_EXPORT PDFIndirect : public PDFObject {
public:
    PDFIndirect(const PDFDocument* owner, int objectNumber, PDFObject* object);

    int getObjectNumber() const { return objectNumber_; }
    int getGeneration() const { return 0; }
    // The object named, or null once the owning document is gone.
    PDFObject* getObject() const { return object_.get(); }
    const PDFDocument* getOwner() const { return owner_; }

    // Writes the reference, "N 0 R".
    void writeTo(std::ostream& out) const override;
    // Writes the object's definition, "N 0 obj" ... "endobj".
    void writeDefinition(std::ostream& out) const;

private:
    friend class PDFDocument;
    // Called by the document as it goes away: drops the object, which breaks reference cycles
    // between objects (a page and its parent, for instance).
    void detach();

    const PDFDocument* owner_;
    int objectNumber_;
    PDFSmartPtr<PDFObject> object_;
};

} // namespace Keelson
