/*
 * Draws an image by registering it as an XObject in the page resources, then invoking it under a
 * temporary transformation enclosed in a q/Q pair.
 */
#include "inkwright26/PDFContentByte.h"
#include "keelson/PDFImage.h"
#include "keelson/PageResources.h"

#include <stdexcept>

namespace Keelson {

void PDFContentByte::addImage(const PDFImage& image, float a, float b, float c, float d, float e,
                              float f) {
    PageResources* resources = getResources();
    // The check runs before anything is written, so a failure leaves the content unchanged.
    if (resources == nullptr)
        throw std::logic_error("No page resources to register the image in");
    PDFName name = resources->addXObject("/Im", image.getReference());
    // Because of the save, restoreState undoes the cm afterwards and later drawing is not
    // transformed.
    saveState();
    concatCTM(a, b, c, d, e, f);
    content.append(name.getName().c_str());
    writeOperator("Do");
    restoreState();
}

void PDFContentByte::addImage(const PDFImage& image, float x, float y, float width, float height) {
    // The matrix (width, 0, 0, height, x, y) maps the unit square onto the target rectangle.
    addImage(image, width, 0, 0, height, x, y);
}

} // namespace Keelson
