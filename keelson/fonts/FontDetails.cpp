#include "keelson/FontDetails.h"

#include "keelson/PDFDocument.h"

#include <stdexcept>
#include <utility>

namespace Keelson {

FontDetails::FontDetails(PDFDocument* document, std::shared_ptr<const BaseFont> baseFont)
    : document_(document), baseFont_(std::move(baseFont)) {
    if (!baseFont_)
        throw std::invalid_argument("FontDetails needs a font");
}

FontDetails::~FontDetails() = default;

std::shared_ptr<FontDetails> FontDetails::create(PDFDocument* document,
                                                 const std::string& fontName) {
    return std::make_shared<FontDetails>(document, BaseFont::createFont(fontName));
}

PDFString FontDetails::convertToBytes(const icu::UnicodeString& text) const {
    return baseFont_->convertToBytes(text);
}

PDFSmartPtr<PDFIndirect> FontDetails::getIndirectReference() {
    if (!reference_) {
        if (document_ == nullptr)
            throw std::logic_error("The font \"" + baseFont_->getPostscriptFontName() +
                                   "\" belongs to no document");
        reference_ = document_->addObject(baseFont_->createFontObject(*document_));
    }
    return reference_;
}

} // namespace Keelson
