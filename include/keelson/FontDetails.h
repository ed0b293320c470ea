#pragma once

#include "keelson/BaseFont.h"
#include "keelson/Export.h"
#include "keelson/PDFIndirect.h"
#include "keelson/PDFSmartPtr.h"
#include "keelson/PDFString.h"

#include <unicode/unistr.h>

#include <memory>
#include <string>

namespace Keelson {

class PDFDocument;
struct GlyphUsage;

// A font as used in one document: its metrics and encoding (BaseFont) and the font object of
// the document. The font object is written into the document the first time its reference is
// asked for, so a document holds only the fonts its pages use.
class KEELSON_EXPORT FontDetails {
public:
    // baseFont must not be null (std::invalid_argument).
    FontDetails(PDFDocument* document, std::shared_ptr<const BaseFont> baseFont);
    ~FontDetails();
    FontDetails(const FontDetails&) = delete;
    FontDetails& operator=(const FontDetails&) = delete;

    // The font of that name (see BaseFont::createFont) for the document.
    static std::shared_ptr<FontDetails> create(PDFDocument* document, const std::string& fontName);
    // A font read from a TrueType or OpenType file and embedded in the document, cut down to
    // the glyphs its text shows (see BaseFont::createFontFromFile).
    static std::shared_ptr<FontDetails> createFromFile(PDFDocument* document,
                                                       const std::string& path, int faceIndex = 0);

    const BaseFont* getBaseFont() const { return baseFont_.get(); }
    PDFDocument* getDocument() const { return document_; }

    // The bytes that show the text with this font (units the font lacks become blanks).
    PDFString convertToBytes(const icu::UnicodeString& text) const;

    // A counted reference to the font object, added to the document on the first call. Throws
    // std::logic_error when the details were made without a document.
    PDFSmartPtr<PDFIndirect> getIndirectReference();

private:
    PDFDocument* document_;
    std::shared_ptr<const BaseFont> baseFont_;
    PDFSmartPtr<PDFIndirect> reference_;
    // The glyphs shown so far, for a font that is embedded.
    std::shared_ptr<GlyphUsage> usage_;
};

} // namespace Keelson
