/*
 * Implements the drawing helpers shared by the corpus documents. A PageCanvas creates one page in
 * the document and registers a matching TruthPage with its number, upright size, rotation and
 * kind. It then records text and drawing into a content stream, which finish writes to the page.
 * Every text call uses a font that lists the Latin face first and the chosen Japanese face second,
 * and textWidth measures through that same font, run by run. wrapText relies on textWidth to break
 * text into lines one character at a time.
 */
#include "canvas.h"

#include <keelson/PDFPage.h>

#include <unicode/unistr.h>

namespace Corpus {

using Keelson::FontDetails;

CorpusFonts::CorpusFonts(Keelson::PDFDocument& document)
    : latin(FontDetails::create(&document, "Helvetica")),
      gothic(FontDetails::create(&document, "HeiseiKakuGo-W5")),
      mincho(FontDetails::create(&document, "HeiseiMin-W3")) {}

PageCanvas::PageCanvas(Keelson::PDFDocument& document, CorpusFonts& fonts, TruthDocument& truth,
                       const Keelson::Rectangle& mediaBox, const std::string& kind)
    : m_fonts(fonts), m_truth(truth) {
    Keelson::PDFPage* page = document.createPage(mediaBox);
    // Width and height come from the page's own rectangle rather than from mediaBox, and the
    // content stream is built on that same rectangle.
    const Keelson::Rectangle upright = page->getRectangle();
    m_width = upright.getWidth();
    m_height = upright.getHeight();
    // The page count right after createPage is the new page's number, counting from 1, and tells
    // the contents which page they belong to.
    m_contents =
        std::make_unique<Keelson::PDFContents>(&document, document.getPageCount(), upright);
    TruthPage truthPage;
    truthPage.number = document.getPageCount();
    truthPage.width = m_width;
    truthPage.height = m_height;
    truthPage.rotate = page->getRotation();
    truthPage.kind = kind;
    m_truth.pages.push_back(truthPage);
    // Kept as an index. truth() looks the entry up with at() on each call, which throws
    // std::out_of_range if the index is outside the list.
    m_pageIndex = m_truth.pages.size() - 1;
}

PageCanvas::~PageCanvas() = default;

TruthPage& PageCanvas::truth() {
    return m_truth.pages.at(m_pageIndex);
}

Keelson::Font PageCanvas::font(float size, Face face) const {
    // Gothic selects the gothic face and any other Face selects mincho; the Latin face always
    // comes first in the list.
    return Keelson::Font({m_fonts.latin, face == Face::Gothic ? m_fonts.gothic : m_fonts.mincho},
                         size);
}

void PageCanvas::text(float x, float y, float size, const std::string& utf8, Face face,
                      bool fauxBold) {
    Keelson::Font chosen = font(size, face);
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(utf8);
    // One pass normally and two for faux bold. Each pass is its own text object, and its start
    // moves 0.4 points per pass, so 0 and then 0.4.
    for (int pass = 0; pass < (fauxBold ? 2 : 1); ++pass) {
        m_contents->beginText();
        m_contents->setFont(&chosen);
        m_contents->setTextMatrix(x + 0.4f * static_cast<float>(pass), y);
        m_contents->showText(unicode);
        m_contents->endText();
    }
}

void PageCanvas::rightAlignedText(float right, float y, float size, const std::string& utf8,
                                  Face face) {
    // Starts at the right edge minus the measured width, so the text ends at right: a width of 30
    // with right at 200 starts it at 170.
    text(right - textWidth(utf8, size, face), y, size, utf8, face);
}

void PageCanvas::rotatedText(float x, float y, float size, const std::string& utf8, float degrees) {
    Keelson::Font chosen = font(size, Face::Gothic);
    m_contents->beginText();
    m_contents->setFont(&chosen);
    // Left alignment makes (x, y) the point where the rotated text begins.
    m_contents->showTextAligned(Keelson::PDFContentByte::ALIGN_LEFT,
                                icu::UnicodeString::fromUTF8(utf8), x, y, degrees);
    m_contents->endText();
}

float PageCanvas::textWidth(const std::string& utf8, float size, Face face) const {
    const Keelson::Font chosen = font(size, face);
    float width = 0;
    // parseText splits the text into runs, each paired with the font details it will be drawn in.
    // Each run's width is taken from its own font at this size, and the widths are summed.
    for (const Keelson::Font::Run& run : chosen.parseText(icu::UnicodeString::fromUTF8(utf8))) {
        width += run.first->getBaseFont()->getWidthPoint(run.second, size);
    }
    return width;
}

void PageCanvas::finish() {
    // The flag makes any later call write nothing more.
    if (!m_finished) {
        m_contents->outputContents();
        m_finished = true;
    }
}

std::vector<std::string> wrapText(const PageCanvas& canvas, const std::string& utf8, float size,
                                  float width, float firstLineIndent) {
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(utf8);
    std::vector<std::string> lines;
    icu::UnicodeString line;
    // Only the first line loses firstLineIndent, and every line after a break gets the full width.
    // For example, width 100 with indent 10 gives 90, then 100.
    float available = width - firstLineIndent;
    for (int32_t i = 0; i < unicode.length();) {
        // moveIndex32 steps one code point, so a surrogate pair stays together as one character.
        const int32_t next = unicode.moveIndex32(i, 1);
        icu::UnicodeString character(unicode, i, next - i);
        std::string characterUtf8;
        character.toUTF8String(characterUtf8);
        std::string lineUtf8;
        icu::UnicodeString(line).append(character).toUTF8String(lineUtf8);
        // Measures the line with the next character added; if that is too wide, the current line
        // is closed and the character starts the next one. The emptiness check puts a character
        // wider than the whole line on a line of its own instead of emitting an empty line.
        if (!line.isEmpty() && canvas.textWidth(lineUtf8, size) > available) {
            std::string done;
            line.toUTF8String(done);
            lines.push_back(done);
            line.remove();
            available = width;
        }
        line.append(character);
        i = next;
    }
    // Emits the remainder; empty input yields no lines at all.
    if (!line.isEmpty()) {
        std::string done;
        line.toUTF8String(done);
        lines.push_back(done);
    }
    return lines;
}

} // namespace Corpus
