/*
 * Makes a Japanese CJK font write vertically by wrapping the horizontal one: the constructor
 * accepts only a CJK font and names itself after it plus "-V". createFontObject lets the wrapped
 * font build its PDF font dictionary, then replaces its /BaseFont and /Encoding with the
 * UniJIS-UCS2-V vertical CMap names.
 */
#include "vertical_font.h"

#include <keelson/PDFDictionary.h>
#include <keelson/PDFName.h>

#include <stdexcept>

namespace Corpus {

VerticalJapaneseFont::VerticalJapaneseFont(std::shared_ptr<const Keelson::BaseFont> horizontal)
    : m_horizontal(std::move(horizontal)) {
    if (m_horizontal == nullptr || m_horizontal->getFontType() != FONT_TYPE_CJK) {
        throw std::invalid_argument("a vertical font needs a Japanese font to wrap");
    }
    m_name = m_horizontal->getPostscriptFontName() + "-V";
}

Keelson::PDFObject* VerticalJapaneseFont::createFontObject(Keelson::PDFDocument& document) const {
    Keelson::PDFObject* font = m_horizontal->createFontObject(document);
    // The entries can only be renamed on a dictionary; any other object is deleted before
    // throwing, since this method owns what the wrapped font returned.
    auto* dictionary = dynamic_cast<Keelson::PDFDictionary*>(font);
    if (dictionary == nullptr) {
        delete font;
        throw std::logic_error("a Japanese font object is a dictionary");
    }
    dictionary->setName("/BaseFont", Keelson::PDFName("/" + m_horizontal->getPostscriptFontName() +
                                                      "-UniJIS-UCS2-V"));
    dictionary->setName("/Encoding", Keelson::PDFName("/UniJIS-UCS2-V"));
    return dictionary;
}

} // namespace Corpus
