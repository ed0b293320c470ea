#pragma once

#include <keelson/BaseFont.h>

#include <memory>

namespace Corpus {

// A Japanese font set vertically: the same font and metrics as the one it wraps, with the
// vertical CMap (UniJIS-UCS2-V), so that each string is shown top to bottom the way vertical
// Japanese documents are written.
class VerticalJapaneseFont : public Keelson::BaseFont {
public:
    // horizontal: a Japanese font of BaseFont::createFont ("HeiseiMin-W3", ...).
    explicit VerticalJapaneseFont(std::shared_ptr<const Keelson::BaseFont> horizontal);

    int getFontType() const override { return m_horizontal->getFontType(); }
    const std::string& getPostscriptFontName() const override { return m_name; }
    bool charExists(unsigned short c) const override { return m_horizontal->charExists(c); }
    int getWidth(unsigned short c) const override { return m_horizontal->getWidth(c); }
    Keelson::PDFString convertToBytes(const icu::UnicodeString& text) const override {
        return m_horizontal->convertToBytes(text);
    }
    Keelson::PDFObject* createFontObject(Keelson::PDFDocument& document) const override;

private:
    std::shared_ptr<const Keelson::BaseFont> m_horizontal;
    std::string m_name;
};

} // namespace Corpus
