/*
 * Ties a font to a document. For an embedded font, it also ties the font to a shared GlyphUsage
 * that collects every glyph converted, so the font object can be cut down to those glyphs. Both
 * text conversion and the indirect reference branch on whether a usage exists. The font object is
 * built once, on the first request for its reference, and reused after that.
 */
#include "keelson/FontDetails.h"

#include "keelson/PDFDocument.h"

#include "EmbeddedFont.h"

#include <stdexcept>
#include <utility>

namespace Keelson {

FontDetails::FontDetails(PDFDocument* document, std::shared_ptr<const BaseFont> baseFont)
    : document_(document), baseFont_(std::move(baseFont)) {
    if (!baseFont_)
        throw std::invalid_argument("FontDetails needs a font");
    // Only embedded fonts get a usage. Later code treats the usage as the sign that the static
    // casts to EmbeddedFont are valid.
    if (dynamic_cast<const EmbeddedFont*>(baseFont_.get()))
        usage_ = std::make_shared<GlyphUsage>();
}

FontDetails::~FontDetails() = default;

std::shared_ptr<FontDetails> FontDetails::create(PDFDocument* document,
                                                 const std::string& fontName) {
    return std::make_shared<FontDetails>(document, BaseFont::createFont(fontName));
}

std::shared_ptr<FontDetails> FontDetails::createFromFile(PDFDocument* document,
                                                         const std::string& path, int faceIndex) {
    return std::make_shared<FontDetails>(document, BaseFont::createFontFromFile(path, faceIndex));
}

PDFString FontDetails::convertToBytes(const icu::UnicodeString& text) const {
    if (usage_)
        return static_cast<const EmbeddedFont&>(*baseFont_).convertToBytes(text, usage_.get());
    return baseFont_->convertToBytes(text);
}

PDFSmartPtr<PDFIndirect> FontDetails::getIndirectReference() {
    // Built lazily and cached. The usage is shared with the font object, so glyphs recorded after
    // this call still reach it when the document is saved.
    if (!reference_) {
        if (document_ == nullptr)
            throw std::logic_error("The font \"" + baseFont_->getPostscriptFontName() +
                                   "\" belongs to no document");
        if (usage_)
            reference_ = document_->addObject(
                static_cast<const EmbeddedFont&>(*baseFont_).createFontObject(*document_, usage_));
        else
            reference_ = document_->addObject(baseFont_->createFontObject(*document_));
    }
    return reference_;
}

} // namespace Keelson
