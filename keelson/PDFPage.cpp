/*
 * Reads and edits a page dictionary: its resources, its content streams, its media box and its
 * rotation.
 */
#include "keelson/PDFPage.h"

#include "keelson/PDFArray.h"
#include "keelson/PDFIndirect.h"

namespace Keelson {

PDFDictionary* PDFPage::getResource() const {
    return getDictionary("/Resources");
}

void PDFPage::putObject(const PDFName& key, PDFObject* object) {
    setObject(key, object);
}

// Returns false only for a null stream; otherwise /Contents becomes the stream or grows by it.
bool PDFPage::addPDFContent(PDFIndirect* stream) {
    if (!stream)
        return false;
    PDFObject* contents = getObject("/Contents");
    if (!contents) {
        setObject("/Contents", stream);
        return true;
    }
    if (auto* array = dynamic_cast<PDFArray*>(contents)) {
        array->add(stream);
        return true;
    }
    // A single stream so far: the contents become an array of both, in order.
    PDFSmartPtr<PDFArray> array(new PDFArray);
    array->add(contents);
    array->add(stream);
    setObject("/Contents", array.get());
    return true;
}

namespace {

// Reads one box entry as a float whether it is stored as an integer or a real; any other value
// counts as 0.
float coordinate(const PDFArray& box, std::size_t index) {
    PDFObject* value = box.get(index);
    if (auto* integer = dynamic_cast<PDFInteger*>(value))
        return static_cast<float>(integer->getValue());
    if (auto* real = dynamic_cast<PDFReal*>(value))
        return static_cast<float>(real->getValue());
    return 0;
}

} // namespace

// Only rotations of exactly 90 or 270 reorder the coordinates; other values, such as -90 or 450,
// return the media box as it is.
Rectangle PDFPage::getRectangle() const {
    Rectangle box = getMediaBox();
    if (box.rotation == 90 || box.rotation == 270)
        return Rectangle(box.bottom, box.left, box.top, box.right, box.rotation);
    return box;
}

Rectangle PDFPage::getMediaBox() const {
    Rectangle rectangle;
    // A missing /MediaBox, or one without exactly four entries, leaves the rectangle at its
    // default values.
    if (PDFArray* box = getArray("/MediaBox"); box && box->size() == 4) {
        rectangle.left = coordinate(*box, 0);
        rectangle.bottom = coordinate(*box, 1);
        rectangle.right = coordinate(*box, 2);
        rectangle.top = coordinate(*box, 3);
    }
    rectangle.rotation = getRotation();
    return rectangle;
}

int PDFPage::getRotation() const {
    // A page without /Rotate counts as 0.
    return static_cast<int>(getInteger("/Rotate", 0));
}

} // namespace Keelson
