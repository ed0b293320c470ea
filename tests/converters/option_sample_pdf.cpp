/*
 * Draws the sample PDFs described in the header with Inkwright26's Keelson classes. Callers give
 * positions in points down from the top, which text and line turn into PDF's y-up space by
 * subtracting from kHeight. Each page's drawing goes through one PDFContents. outputContents must
 * run before the document is saved, or the page keeps none of it.
 */
#include "option_sample_pdf.h"

#include <inkwright26/inkwright26.h>
#include <keelson/Font.h>
#include <keelson/FontDetails.h>

#include <memory>
#include <string>

using namespace Keelson;

namespace {

// A4 in points.
constexpr float kWidth = 595.28f;
constexpr float kHeight = 841.89f;

// Text whose top is about `top` points below the page's top edge.
void text(PDFContents& page, const std::shared_ptr<FontDetails>& details, float size, float x,
          float top, const char* utf8) {
    Font font({details}, size);
    page.beginText();
    page.setFont(&font);
    // Puts the baseline 0.8 em below top, taking that as the glyphs' ascent. For 10 pt at top 100
    // the baseline is at 841.89 - 100 - 8 = 733.89.
    page.setTextMatrix(x, kHeight - top - size * 0.8f);
    page.showText(icu::UnicodeString::fromUTF8(utf8));
    page.endText();
}

void line(PDFContents& page, float x1, float top1, float x2, float top2) {
    page.moveTo(x1, kHeight - top1);
    page.lineTo(x2, kHeight - top2);
    page.stroke();
}

} // namespace

void writeOptionSamplePdf(const std::string& path) {
    PDFDocument document;
    const std::shared_ptr<FontDetails> bold = FontDetails::create(&document, "Helvetica-Bold");
    const std::shared_ptr<FontDetails> regular = FontDetails::create(&document, "Helvetica");
    PDFPage* pdfPage = document.createPage(Rectangle(0, 0, kWidth, kHeight));
    PDFContents page(&document, document.getPageCount(), pdfPage->getRectangle());

    text(page, bold, 16, 50, 52, "Quarterly report");
    // Running text: nine lines on the left, ten on the right, a paragraph gap after the fourth.
    const std::string filler = " of the running article text in a column";
    float top = 100;
    for (int k = 1; k <= 10; ++k) {
        const std::string number = std::to_string(k);
        // The left column stops after nine lines; the tenth line exists only on the right.
        if (k <= 9) {
            text(page, regular, 10, 50, top,
                 ((k == 1 ? "Alpha " : "Left ") + number + filler).c_str());
        }
        text(page, regular, 10, 310, top,
             (k == 1    ? "Beta " + number + filler
              : k == 10 ? std::string("The right column closes here")
                        : "Right " + number + filler)
                 .c_str());
        top += k == 4 ? 26 : 12;
    }

    // Four x and four y rules bound three columns and three rows.
    const float columns[] = {50, 200, 300, 420};
    const float rows[] = {300, 320, 340, 360};
    page.setLineWidth(0.75f);
    for (const float x : columns) {
        line(page, x, rows[0], x, rows[3]);
    }
    for (const float y : rows) {
        line(page, columns[0], y, columns[3], y);
    }
    // Crosses row 2, column 1, the cell whose text is nullptr in cells.
    line(page, columns[1], rows[2], columns[2], rows[3]); // the empty cell crossed out
    const char* cells[3][3] = {
        {"Item", "Qty", "Price"}, {"Pen", "10", "120,000"}, {"Ink", nullptr, "360"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (cells[r][c]) {
                // Each cell's text is inset 4 pt from the left rule and 5 pt below the top rule.
                text(page, regular, 10, columns[c] + 4, rows[r] + 5, cells[r][c]);
            }
        }
    }

    page.setRGBColorFill(255, 0, 0);
    // The rectangle's bottom is 660 pt from the top and it is 60 pt tall, so its top is 600 pt
    // down.
    page.rectangle(400, kHeight - 660, 100, 60);
    page.fill();
    page.resetRGBColorFill();

    page.outputContents();
    document.save(path);
}

void writeLandscapeSamplePdf(const std::string& path) {
    PDFDocument document;
    const std::shared_ptr<FontDetails> regular = FontDetails::create(&document, "Helvetica");
    {
        PDFPage* turned = document.createPage(Rectangle(0, 0, kWidth, kHeight, 90));
        PDFContents page(&document, document.getPageCount(), turned->getRectangle());
        Font font({regular}, 14);
        page.beginText();
        page.setFont(&font);
        page.setTextMatrix(60, kWidth - 80); // upright on the turned page
        page.showText(icu::UnicodeString::fromUTF8("Landscape page"));
        page.endText();
        page.outputContents();
    }
    {
        PDFPage* letter = document.createPage(Rectangle(0, 0, 612, 792));
        PDFContents page(&document, document.getPageCount(), letter->getRectangle());
        text(page, regular, 12, 72, 72, "Letter page");
        page.outputContents();
    }
    document.save(path);
}
