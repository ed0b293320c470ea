#pragma once

#include "keelson/Export.h"
#include "keelson/PDFDictionary.h"
#include "keelson/Rectangle.h"

namespace Keelson {

class PDFIndirect;

// A page of a document: the page dictionary with its media box, rotation, resources and
// contents. Pages are made and owned by PDFDocument (createPage).
class KEELSON_EXPORT PDFPage : public PDFDictionary {
public:
    // The page's resource dictionary, or null when it has none.
    PDFDictionary* getResource() const;
    // Sets an entry of the page dictionary (taking a reference to object).
    void putObject(const PDFName& key, PDFObject* object);
    // Appends a content stream, given by its indirect reference, to the page's "/Contents".
    // Returns false (and changes nothing) for a null reference.
    bool addPDFContent(PDFIndirect* stream);

    // The media box as stored (left, bottom, right, top), with the page rotation.
    Rectangle getMediaBox() const;
    // The page as it is displayed, with its rotation: the media box, with width and height
    // exchanged for a rotation of 90 or 270 degrees. This is the rectangle PDFContents takes,
    // so that a caller draws a turned page in its upright coordinates.
    Rectangle getRectangle() const;
    int getRotation() const;

private:
    friend class PDFDocument;
    PDFPage() = default;
};

} // namespace Keelson
