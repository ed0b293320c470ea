/*
 * Turns an image file, or image bytes held in memory, into a PDFImage stored in a PDF document.
 * fromFile reads the whole file and passes its bytes, named by the path, to fromBytes, which picks
 * ImageBuilder's JPEG or PNG decoder from the leading bytes. The decoders share imageStream for
 * the XObject dictionary and made for filling the returned record.
 */
#include "keelson/PDFImage.h"

#include "ImageBuilder.h"
#include "keelson/PDFDictionary.h"
#include "keelson/PDFStream.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace Keelson {

PDFImage PDFImage::fromFile(PDFDocument& document, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Cannot read the image file \"" + path + "\".");
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reaching the end of the file is not an error here; only badbit marks a failed read.
    if (in.bad())
        throw std::runtime_error("Cannot read the image file \"" + path + "\".");
    return fromBytes(document, bytes, path);
}

PDFImage PDFImage::fromBytes(PDFDocument& document, const std::string& bytes,
                             const std::string& name) {
    // A text shorter than the signature compares unequal, so empty or truncated input falls
    // through to the throw below.
    if (bytes.compare(0, 3, "\xFF\xD8\xFF") == 0)
        return ImageBuilder::fromJpeg(document, bytes, name);
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1A\n") == 0)
        return ImageBuilder::fromPng(document, bytes, name);
    throw std::runtime_error("The image \"" + name + "\" is neither a JPEG nor a PNG file.");
}

// The caller owns the new stream and adds its filter and content; every image gets 8 bits per
// component.
PDFStream* ImageBuilder::imageStream(int width, int height, const std::string& colorSpace) {
    auto* stream = new PDFStream();
    PDFDictionary* params = stream->getParam();
    params->setName("/Type", "/XObject");
    params->setName("/Subtype", "/Image");
    params->setValue("/Width", width);
    params->setValue("/Height", height);
    params->setName("/ColorSpace", PDFName(colorSpace));
    params->setValue("/BitsPerComponent", 8);
    return stream;
}

PDFImage ImageBuilder::made(PDFSmartPtr<PDFIndirect> reference, int width, int height,
                            std::string colorSpace, bool softMask) {
    PDFImage image;
    image.reference_ = std::move(reference);
    image.width_ = width;
    image.height_ = height;
    image.colorSpace_ = std::move(colorSpace);
    image.softMask_ = softMask;
    return image;
}

} // namespace Keelson
