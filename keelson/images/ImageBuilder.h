#pragma once

#include "keelson/PDFImage.h"

#include <string>

namespace Keelson {

class PDFStream;

// Fills a PDFImage from the bytes of one file format.
struct ImageBuilder {
    static PDFImage fromJpeg(PDFDocument& document, const std::string& bytes,
                             const std::string& name);
    static PDFImage fromPng(PDFDocument& document, const std::string& bytes,
                            const std::string& name);

    // An image XObject stream of the size, colour space and 8 bits per component given.
    static PDFStream* imageStream(int width, int height, const std::string& colorSpace);
    static PDFImage made(PDFSmartPtr<PDFIndirect> reference, int width, int height,
                         std::string colorSpace, bool softMask);
};

} // namespace Keelson
