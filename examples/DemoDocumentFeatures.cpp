/*
 * Builds the third demonstration page: Japanese text in a font embedded from a TrueType file, a
 * colour-wheel PNG made in memory with libpng and drawn twice, and a web link and a page link
 * placed over their text. It also gives the document an outline of all three pages and its
 * document information. addDocumentFeaturesPage must run after the first two pages exist, because
 * the outline points at pages 1 and 2 and the new page's number is read from the page count just
 * after creating it.
 */
#include "DemoDocumentFeatures.h"

#include <inkwright26/inkwright26.h>
#include <keelson/keelson.h>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>

using namespace Keelson;

namespace demo {
namespace {

// A4 in points.
constexpr float PAGE_WIDTH = 595.28f;
constexpr float PAGE_HEIGHT = 841.89f;
constexpr float MARGIN = 50;

// A PNG of a colour wheel on a transparent background, made in memory.
std::string colourWheelPng(int size) {
    std::string pixels;
    // For size 128 the centre is 63.5, so the disc's radius reaches the middle of the edge pixels.
    const float centre = static_cast<float>(size - 1) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) - centre;
            const float dy = static_cast<float>(y) - centre;
            // atan2 gives -π to π; dividing by 2π and adding 0.5 maps the hue to 0 to 1.
            const float hue = std::atan2(dy, dx) / 6.2831853f + 0.5f;
            const bool inside = std::hypot(dx, dy) <= centre;
            auto channel = [hue](float shift) {
                // Hue-to-colour ramp |((hue·6 + shift) mod 6) − 3| − 1, clamped to 0..1; for hue 0
                // the red channel (shift 0) gives |0 − 3| − 1 = 2, clamped to 1, and green (shift
                // 4) gives |4 − 3| − 1 = 0.
                float value = std::fabs(std::fmod(hue * 6 + shift, 6.0f) - 3) - 1;
                return static_cast<char>(static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 255));
            };
            pixels += channel(0);
            pixels += channel(4);
            pixels += channel(2);
            // Alpha: opaque inside the disc, transparent in the corners outside it.
            pixels += static_cast<char>(inside ? 255 : 0);
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    // The first call, with a null buffer, only stores the needed byte count in length; a row
    // stride of 0 lets libpng work it out from width and format.
    png_alloc_size_t length = 0;
    if (!png_image_write_to_memory(&image, nullptr, &length, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("Cannot make the demonstration image.");
    std::string png(length, '\0');
    if (!png_image_write_to_memory(&image, png.data(), &length, 0, pixels.data(), 0, nullptr))
        throw std::runtime_error("Cannot make the demonstration image.");
    // The second call sets length to the bytes actually written, which may be fewer than the
    // estimate.
    png.resize(length);
    return png;
}

// Each call opens and closes its own text object, so the font and position never carry over to the
// next call.
void text(PDFContents& page, Font& font, float x, float y, const char* utf8) {
    page.beginText();
    page.setFont(&font);
    page.setTextMatrix(x, y);
    page.showText(icu::UnicodeString::fromUTF8(utf8));
    page.endText();
}

} // namespace

void addDocumentFeaturesPage(PDFDocument& document, const std::string& japaneseFont) {
    auto gothic = FontDetails::createFromFile(&document, japaneseFont);
    PDFPage* page = document.createPage(Rectangle(0, 0, PAGE_WIDTH, PAGE_HEIGHT));
    // The page just created is the last one, so the page count is its 1-based number for the
    // contents, the links and the outline.
    const int pageNumber = document.getPageCount();
    PDFContents contents(&document, pageNumber, page->getRectangle());

    Font title({gothic}, 20);
    Font body({gothic}, 11);
    text(contents, title, MARGIN, PAGE_HEIGHT - 60, "埋め込みフォント、画像、リンク、しおり");
    text(contents, body, MARGIN, PAGE_HEIGHT - 90,
         "この頁の日本語は文書に埋め込んだフォント（使った字形だけ）で書いています。");
    text(contents, body, MARGIN, PAGE_HEIGHT - 108,
         "Text in an embedded font looks the same on every machine, with or without fonts.");

    PDFImage wheel = PDFImage::fromBytes(document, colourWheelPng(128), "colour wheel");
    contents.addImage(wheel, MARGIN, PAGE_HEIGHT - 320, 180, 180);
    // The same image again, turned by 30 degrees and smaller.
    const float angle = 30 * 3.14159265f / 180;
    // These six values act as the image's matrix: 90·(cos, sin, −sin, cos) scales the image to 90
    // points and turns it 30° about its lower-left corner at (MARGIN + 330, PAGE_HEIGHT − 300).
    contents.addImage(wheel, 90 * std::cos(angle), 90 * std::sin(angle), -90 * std::sin(angle),
                      90 * std::cos(angle), MARGIN + 330, PAGE_HEIGHT - 300);

    const float linkY = PAGE_HEIGHT - 380;
    const char* linkText = "https://www.example.org/ を開くリンク";
    contents.setRGBColorFill(20, 60, 170);
    text(contents, body, MARGIN, linkY, linkText);
    // The blue fill is reset so that only the link text is blue.
    contents.resetRGBColorFill();
    // The link covers the text, measured with the font's own widths.
    const float linkWidth =
        contents.getEffectiveStringWidth(icu::UnicodeString::fromUTF8(linkText));
    // The box runs from 3 points below the baseline to 11 above it, the body's 11-point size.
    document.addLink(pageNumber, Rectangle(MARGIN, linkY - 3, MARGIN + linkWidth, linkY + 11),
                     "https://www.example.org/");
    text(contents, body, MARGIN, linkY - 24, "→ 1 頁へ戻る (back to page 1)");
    // The back link's box is a fixed 200 points wide, from 27 to 13 below linkY, around the line
    // drawn at linkY − 24; its target is page 1.
    document.addPageLink(pageNumber, Rectangle(MARGIN, linkY - 27, MARGIN + 200, linkY - 13), 1);
    contents.outputContents();

    PDFOutline outline = document.getOutline();
    // The entries for pages 1 and 2 come first, so the outline lists the pages in order.
    outline.addEntry("Inkwright26 demonstration", 1);
    outline.addEntry("A rotated page drawn upright", 2);
    PDFOutline features = outline.addEntry("埋め込みフォント、画像、リンク", pageNumber);
    // Child entries also take a vertical position on the page: below the text where the images
    // start, and 20 points above the link line.
    features.addEntry("画像 (image)", pageNumber, PAGE_HEIGHT - 130);
    features.addEntry("リンク (links)", pageNumber, linkY + 20);

    DocumentInfo info;
    info.title = "Inkwright26 demonstration / デモ";
    info.subject = "Shapes, text, an embedded Japanese font, images, links and an outline";
    info.keywords = "Inkwright26, PDF, 埋め込みフォント";
    info.creator = "inkwright26-demo";
    info.producer = "Inkwright26";
    // The creation date is the moment this page is added.
    info.creationDate = std::time(nullptr);
    info.language = "ja";
    document.setInfo(info);
}

} // namespace demo
