#pragma once

#include "keelson/Export.h"
#include "keelson/PDFIndirect.h"
#include "keelson/PDFSmartPtr.h"

#include <string>

namespace Keelson {

class PDFDocument;

// An image of a document: an image XObject added to the document, drawn on any number of pages
// (PDFContentByte::addImage). A JPEG file goes in as it is (DCTDecode), its size and colour
// space read from its header; a PNG file is decoded and written with Flate, its transparency,
// if it has any, as a soft mask. Copies name the same image.
class KEELSON_EXPORT PDFImage {
public:
    // The image of a JPEG or PNG file, told apart by its signature. Throws std::runtime_error
    // naming the file when it cannot be read or is neither.
    static PDFImage fromFile(PDFDocument& document, const std::string& path);
    // The image of the bytes of a JPEG or PNG file; name is used in error messages.
    static PDFImage fromBytes(PDFDocument& document, const std::string& bytes,
                              const std::string& name);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // "/DeviceGray", "/DeviceRGB" or "/DeviceCMYK".
    const std::string& getColorSpace() const { return colorSpace_; }
    bool hasSoftMask() const { return softMask_; }
    // The image XObject.
    PDFIndirect* getReference() const { return reference_.get(); }

private:
    PDFImage() = default;
    friend struct ImageBuilder;

    PDFSmartPtr<PDFIndirect> reference_;
    int width_ = 0;
    int height_ = 0;
    std::string colorSpace_;
    bool softMask_ = false;
};

} // namespace Keelson
