#pragma once

#include "truth.h"

#include <inkwright26/PDFContents.h>
#include <keelson/Font.h>
#include <keelson/FontDetails.h>
#include <keelson/PDFDocument.h>

#include <memory>
#include <string>
#include <vector>

namespace Corpus {

// The fonts of a corpus document: Latin text in Helvetica, Japanese in a Gothic or a Mincho.
struct CorpusFonts {
    explicit CorpusFonts(Keelson::PDFDocument& document);
    std::shared_ptr<Keelson::FontDetails> latin;
    std::shared_ptr<Keelson::FontDetails> gothic;
    std::shared_ptr<Keelson::FontDetails> mincho;
};

enum class Face { Gothic, Mincho };

// One page being drawn together with its ground truth. Coordinates are those of the page as
// displayed (a page turned by /Rotate is drawn upright).
class PageCanvas {
public:
    PageCanvas(Keelson::PDFDocument& document, CorpusFonts& fonts, TruthDocument& truth,
               const Keelson::Rectangle& mediaBox, const std::string& kind);
    ~PageCanvas();
    PageCanvas(const PageCanvas&) = delete;
    PageCanvas& operator=(const PageCanvas&) = delete;

    Keelson::PDFContents& contents() { return *m_contents; }
    TruthPage& truth();
    float width() const { return m_width; }
    float height() const { return m_height; }

    // Text with its baseline starting at (x, y). Faux bold draws it a second time 0.4 pt to the
    // right, the way some producers embolden a font that has no bold face.
    void text(float x, float y, float size, const std::string& utf8, Face face = Face::Gothic,
              bool fauxBold = false);
    void rightAlignedText(float right, float y, float size, const std::string& utf8,
                          Face face = Face::Gothic);
    // Text turned counter-clockwise by degrees about its start (x, y).
    void rotatedText(float x, float y, float size, const std::string& utf8, float degrees);
    // Advance width of the text in points.
    float textWidth(const std::string& utf8, float size, Face face = Face::Gothic) const;

    // Writes the content stream to the page; called once, when the page is complete.
    void finish();

private:
    Keelson::Font font(float size, Face face) const;

    CorpusFonts& m_fonts;
    TruthDocument& m_truth;
    std::size_t m_pageIndex;
    float m_width;
    float m_height;
    std::unique_ptr<Keelson::PDFContents> m_contents;
    bool m_finished = false;
};

// Splits text into lines no wider than width, breaking between any two characters (Japanese
// text has no spaces to break at). Surrogate pairs are kept together.
std::vector<std::string> wrapText(const PageCanvas& canvas, const std::string& utf8, float size,
                                  float width, float firstLineIndent = 0);

} // namespace Corpus
