/*
 * Tests that PdfDocument::analysePage turns small PDF pages into a PageLayout. The layout holds
 * styled text lines in reading order, tables, line art, images, page and text rotation and
 * vertical writing; the tests also cover region rendering and open errors. Each test builds a Page
 * from content-stream snippets made by the DrawnPdf helpers. The fixture writes the page with
 * makePdf into its temporary folder, opens it and analyses page 0. Expectations use a top-left
 * origin with y growing down on a 792-point page, so a PDF y of 700 is checked as 92. A minimal
 * PNG reader turns the layout's image bytes and rendered regions back into pixels.
 */
#include "child_process.h"
#include "drawn_pdf.h"
#include "pdf_document.h"
#include "reading_text.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <unicode/unistr.h>
#include <zlib.h>

#include <algorithm>

using namespace Layout;
using namespace DrawnPdf;

namespace {

// Converts through ICU so each expectation can be written as a UTF-8 string literal, Japanese
// included.
std::string utf8(const std::u16string& text) {
    std::string out;
    icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())).toUTF8String(out);
    return out;
}

// Comparing against this vector checks the words and their reading order together, one string per
// line that readingOrderLines produces.
std::vector<std::string> readingLines(const PageLayout& page) {
    std::vector<std::string> out;
    for (const std::u16string& line : readingOrderLines(page)) {
        out.push_back(utf8(line));
    }
    return out;
}

class LayoutPdfTest : public testing::Test {
protected:
    // The pre-increment gives every call its own file (page1.pdf, page2.pdf, ...), so a test that
    // analyses twice never rewrites a file it has already opened. The empty string is the
    // password. EXPECT rather than ASSERT lets a failed open return null to the caller.
    std::unique_ptr<PdfDocument> open(const std::vector<Page>& pages) {
        const std::string path = dir.file("page" + std::to_string(++count) + ".pdf");
        TestFixtures::writeFile(path, makePdf(pages));
        PdfDocument::OpenError error = PdfDocument::OpenError::None;
        auto document = PdfDocument::open(path, "", error);
        EXPECT_EQ(error, PdfDocument::OpenError::None);
        return document;
    }

    // If the open fails, the failure is recorded and an empty PageLayout is returned, so later
    // checks fail instead of dereferencing null. withImages is passed straight to analysePage;
    // with false, images keep their placement and pixel size but carry no data.
    PageLayout analyse(const Page& page, bool withImages = true) {
        const auto document = open({page});
        EXPECT_TRUE(document);
        return document ? document->analysePage(0, withImages) : PageLayout();
    }

    // Owns every PDF written by open; count only numbers the files.
    TestFixtures::TempDir dir;
    int count = 0;
};

// Width, height and the pixels (RGB) of a PNG written by the encoder: one IDAT, no filters.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};
// 33 bytes is the signature (8) plus the whole IHDR chunk (4 length, 4 type, 13 data, 4 CRC).
// Width and height are read at offsets 16 and 20, just after the IHDR length and type. Only the
// first IDAT chunk is inflated, and every row is taken to start with a filter byte of type none. A
// 2 x 1 image therefore needs 1 * (2 * 3 + 1) = 7 raw bytes. Input that is too short or lacks the
// signature gives width 0, and so does a failed inflate.
Pixels decodePng(const std::string& png) {
    Pixels out;
    if (png.size() < 33 || png.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0) {
        return out;
    }
    // Reads a big-endian 32-bit value, the byte order PNG uses for its chunk fields.
    auto word = [&](std::size_t at) {
        return (static_cast<unsigned>(static_cast<unsigned char>(png[at])) << 24) |
               (static_cast<unsigned>(static_cast<unsigned char>(png[at + 1])) << 16) |
               (static_cast<unsigned>(static_cast<unsigned char>(png[at + 2])) << 8) |
               static_cast<unsigned>(static_cast<unsigned char>(png[at + 3]));
    };
    out.width = static_cast<int>(word(16));
    out.height = static_cast<int>(word(20));
    const std::size_t idat = png.find("IDAT");
    const std::size_t length = word(idat - 4);
    std::vector<unsigned char> raw(static_cast<std::size_t>(out.height) *
                                   (static_cast<std::size_t>(out.width) * 3 + 1));
    uLongf size = raw.size();
    if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(png.data() + idat + 4),
                   length) != Z_OK) {
        return Pixels{};
    }
    // The + 1 skips each row's filter byte, so rgb holds only width * 3 bytes per row.
    for (int y = 0; y < out.height; ++y) {
        const auto* row = raw.data() + static_cast<std::size_t>(y) * (out.width * 3 + 1) + 1;
        out.rgb.insert(out.rgb.end(), row, row + out.width * 3);
    }
    return out;
}

// "rg" sets the fill colour and "RG" the stroke colour. "2 Tr" draws the third line filled and
// stroked, which should read as bold in blue. "0 Tr" restores plain filling before the Japanese
// line.
TEST_F(LayoutPdfTest, GlyphsKeepFontSizeColourWeightAndPlace) {
    Page page;
    page.content = "1 0 0 rg\n" + latin(72, 700, 12, "Red words") + "0 g\n" +
                   latin(72, 680, 12, "Bold face", "/F2") + "2 Tr 0 0 1 RG 0 0 1 rg\n" +
                   latin(72, 660, 12, "Filled and stroked") + "0 Tr 0 g\n" +
                   japanese(72, 640, 10, u"日本語の行");
    const PageLayout layout = analyse(page);
    EXPECT_TRUE(layout.hasTextLayer);
    EXPECT_EQ(readingLines(layout), (std::vector<std::string>{"Red words", "Bold face",
                                                              "Filled and stroked", "日本語の行"}));
    ASSERT_GE(layout.blocks.size(), 1U);
    std::vector<const TextLine*> lines;
    for (const TextBlock& block : layout.blocks) {
        for (const Paragraph& paragraph : block.paragraphs) {
            for (const TextLine& line : paragraph.lines) {
                lines.push_back(&line);
            }
        }
    }
    ASSERT_EQ(lines.size(), 4U);
    // Blocks need not come out top to bottom, so the lines are sorted by their top edge before
    // each index is tied to the line drawn at that height.
    std::sort(lines.begin(), lines.end(),
              [](const TextLine* a, const TextLine* b) { return a->box.top < b->box.top; });
    const TextStyle& red = layout.style(lines[0]->runs[0].styleIndex);
    EXPECT_EQ(red.fontName, "Helvetica");
    EXPECT_EQ(red.kind, FontKind::SansSerif);
    EXPECT_DOUBLE_EQ(red.size, 12);
    EXPECT_EQ(red.color, (Color{255, 0, 0}));
    EXPECT_FALSE(red.bold);
    // The baseline at PDF y 700 becomes 792 - 700 = 92 once y runs down from the top.
    EXPECT_NEAR(lines[0]->baseline, 92, 0.01) << "top-left origin, y down";
    EXPECT_NEAR(lines[0]->box.left, 72, 0.01);
    EXPECT_TRUE(layout.style(lines[1]->runs[0].styleIndex).bold) << "Helvetica-Bold";
    const TextStyle& faux = layout.style(lines[2]->runs[0].styleIndex);
    EXPECT_TRUE(faux.bold) << "fill and stroke";
    EXPECT_EQ(faux.color, (Color{0, 0, 255}));
    const TextStyle& japaneseStyle = layout.style(lines[3]->runs[0].styleIndex);
    EXPECT_TRUE(japaneseStyle.japaneseFont);
    EXPECT_EQ(japaneseStyle.kind, FontKind::SansSerif) << "a Gothic face";
    EXPECT_DOUBLE_EQ(japaneseStyle.size, 10);
}

// The same words drawn again 0.4 pt to the right must merge into one line and mark its style bold,
// not be read twice.
TEST_F(LayoutPdfTest, TextDrawnTwiceSlightlyOffsetIsReadOnce) {
    Page page;
    page.content =
        latin(100, 700, 12, "Faux bold heading") + latin(100.4, 700, 12, "Faux bold heading");
    const PageLayout layout = analyse(page);
    EXPECT_EQ(readingLines(layout), std::vector<std::string>{"Faux bold heading"});
    const TextLine& line = layout.blocks.at(0).paragraphs.at(0).lines.at(0);
    EXPECT_TRUE(layout.style(line.runs.at(0).styleIndex).bold);
}

// The text matrix 0 1 -1 0 turns the text a quarter turn counter-clockwise at (300, 200). The loop
// only looks at the first line of each block's first paragraph, which is where a one-line rotated
// block sits.
TEST_F(LayoutPdfTest, RotatedTextIsOneRunAtItsAngle) {
    Page page;
    page.content = "BT /F1 12 Tf 0 1 -1 0 300 200 Tm (Turned a quarter) Tj ET\n" +
                   latin(72, 700, 12, "Upright");
    const PageLayout layout = analyse(page);
    const std::vector<std::string> lines = readingLines(layout);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Turned a quarter"), lines.end());
    bool found = false;
    for (const TextBlock& block : layout.blocks) {
        const TextLine& line = block.paragraphs.at(0).lines.at(0);
        if (utf8(line.text()) == "Turned a quarter") {
            found = true;
            EXPECT_EQ(line.rotation, 90);
            EXPECT_EQ(line.runs.size(), 1U);
            EXPECT_GT(line.box.height(), line.box.width()) << "runs up the page";
        }
    }
    EXPECT_TRUE(found);
}

// Columns at x 500, 480 and 460 must read right to left, so the rightmost column comes first.
TEST_F(LayoutPdfTest, VerticalWritingIsReadFromTheRightColumn) {
    Page page;
    page.content = japaneseColumn(500, 700, 12, u"右の列から") +
                   japaneseColumn(480, 700, 12, u"左へ読む") +
                   japaneseColumn(460, 700, 12, u"三列目");
    const PageLayout layout = analyse(page);
    EXPECT_TRUE(layout.vertical);
    EXPECT_EQ(readingLines(layout), (std::vector<std::string>{"右の列から", "左へ読む", "三列目"}));
}

// The input holds vertical presentation-form code points; the expected string shows each read as
// its ordinary character.
TEST_F(LayoutPdfTest, VerticalPresentationFormsReadAsTheirCharacters) {
    // Fonts set vertically report some characters as their vertical forms.
    Page page;
    page.content = japaneseColumn(500, 700, 12, u"\uFE3B１\uFE3C縦書き\uFE12\uFE35注\uFE36");
    EXPECT_EQ(readingLines(analyse(page)), std::vector<std::string>{"【１】縦書き。（注）"});
}

// /Rotate 90 swaps the 612 x 792 page to 792 x 612 as shown. Text drawn upright in page space then
// runs at 270 degrees in the view.
TEST_F(LayoutPdfTest, RotatedPageIsShownLandscape) {
    Page page;
    page.rotate = 90;
    page.content = latin(72, 500, 12, "On a turned page");
    const PageLayout layout = analyse(page);
    EXPECT_EQ(layout.rotation, 90);
    EXPECT_DOUBLE_EQ(layout.width, 792);
    EXPECT_DOUBLE_EQ(layout.height, 612);
    EXPECT_EQ(readingLines(layout), std::vector<std::string>{"On a turned page"});
    // Drawn upright on the unturned page, the text runs down the page as shown.
    EXPECT_EQ(layout.blocks.at(0).paragraphs.at(0).lines.at(0).rotation, 270);

    // A page that is wider than tall by its own size has no /Rotate, so its width stays 842 and
    // its text stays at 0 degrees.
    Page wide;
    wide.width = 842;
    wide.height = 595;
    wide.content = latin(72, 500, 12, "Landscape by its size");
    const PageLayout landscape = analyse(wide);
    EXPECT_DOUBLE_EQ(landscape.width, 842);
    EXPECT_EQ(landscape.blocks.at(0).paragraphs.at(0).lines.at(0).rotation, 0);
}

TEST_F(LayoutPdfTest, RuledTableAndLineArtFromTheContentStream) {
    // A 2 x 2 table of stroked rules (page y up: rows from 700 down to 660), then a blue
    // diagonal and a green filled square outside it.
    Page page;
    // Three horizontal and three vertical rules form a grid of two rows by two columns. The grid's
    // rules are expected to become the table, not line art.
    for (double y : {700.0, 680.0, 660.0}) {
        page.content += line(100, y, 300, y);
    }
    for (double x : {100.0, 200.0, 300.0}) {
        page.content += line(x, 700, x, 660);
    }
    page.content += latin(105, 686, 10, "Item") + japanese(205, 686, 10, u"数量") +
                    latin(105, 666, 10, "Bolt") + latin(205, 666, 10, "120,000");
    // The diagonal ends at (450, 600), the right edge of the content. A fill of 0.5 green is
    // expected as 128. The square's top at PDF y 550 becomes 792 - 550 = 242.
    page.content += "0 0 1 RG\n" + line(350, 700, 450, 600, 2) + "0 0.5 0 rg\n" +
                    rect(350, 500, 50, 50, "f") + "0 G\n";
    const PageLayout layout = analyse(page);
    ASSERT_EQ(layout.tables.size(), 1U);
    const Table& table = layout.tables[0];
    EXPECT_TRUE(table.ruled);
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.columnCount(), 2);
    EXPECT_NEAR(table.box.top, 92, 0.5);
    // A table row reads as one line with its cells joined by a tab.
    EXPECT_EQ(readingLines(layout), (std::vector<std::string>{"Item\t数量", "Bolt\t120,000"}));
    // Only the diagonal and the square count as line art; the six table rules are absent from it.
    ASSERT_EQ(layout.lineArt.size(), 2U);
    EXPECT_EQ(layout.lineArt[0].kind, ShapeKind::Line);
    EXPECT_EQ(layout.lineArt[0].stroke, (Color{0, 0, 255}));
    EXPECT_DOUBLE_EQ(layout.lineArt[0].strokeWidth, 2);
    EXPECT_EQ(layout.lineArt[1].kind, ShapeKind::Rectangle);
    EXPECT_EQ(layout.lineArt[1].fill, (Color{0, 128, 0}));
    EXPECT_FALSE(layout.lineArt[1].stroke);
    EXPECT_NEAR(layout.lineArt[1].bounds.top, 792 - 550, 0.01);
    // Everything lies between the table's left rule and the diagonal's right end, the
    // diagonal's top and the square's bottom.
    EXPECT_NEAR(layout.content.left, 100, 0.01);
    EXPECT_NEAR(layout.content.right, 450, 0.01);
    EXPECT_NEAR(layout.content.top, 92, 0.01);
    EXPECT_NEAR(layout.content.bottom, 792 - 500, 0.01);
}

// The six bytes are two RGB pixels. The matrix scales the unit image to 100 x 50 with its
// bottom-left corner at (72, 600), so its top is 792 - 650 = 142.
TEST_F(LayoutPdfTest, ImagesKeepTheirPlaceAndPixels) {
    Page page;
    page.imageWidth = 2;
    page.imageHeight = 1;
    page.imageData = std::string("\xFF\x00\x00\x00\x00\xFF", 6); // red, blue
    page.content = "q 100 0 0 50 72 600 cm /Im1 Do Q\n";
    const PageLayout layout = analyse(page);
    EXPECT_FALSE(layout.hasTextLayer);
    ASSERT_EQ(layout.images.size(), 1U);
    const Image& image = layout.images[0];
    EXPECT_NEAR(image.placement.left, 72, 0.01);
    EXPECT_NEAR(image.placement.top, 792 - 650, 0.01);
    EXPECT_NEAR(image.placement.width(), 100, 0.01);
    EXPECT_NEAR(image.placement.height(), 50, 0.01);
    // Raw image samples come back re-encoded as PNG, and decoding them must give the original two
    // pixels.
    EXPECT_EQ(image.encoding, ImageEncoding::Png);
    const Pixels pixels = decodePng(image.data);
    EXPECT_EQ(pixels.width, 2);
    EXPECT_EQ(pixels.height, 1);
    EXPECT_EQ(pixels.rgb, (std::vector<unsigned char>{255, 0, 0, 0, 0, 255}));

    // Without image data the image is still found with its pixel size, but data is left empty.
    const PageLayout placedOnly = analyse(page, false);
    ASSERT_EQ(placedOnly.images.size(), 1U);
    EXPECT_TRUE(placedOnly.images[0].data.empty());
    EXPECT_EQ(placedOnly.images[0].pixelWidth, 2);
}

// Needs pdftoppm on the PATH; it gives a real JPEG to embed, and the test stops if the tool fails
// or the output does not start with the JPEG start marker.
TEST_F(LayoutPdfTest, JpegImagesKeepTheirStoredBytes) {
    // A JPEG made by poppler's own pdftoppm from a page with a red square.
    Page red;
    red.width = red.height = 16;
    red.content = "1 0 0 rg\n" + rect(0, 0, 16, 16, "f");
    const std::string source = dir.file("red.pdf");
    TestFixtures::writeFile(source, makePdf({red}));
    const TestFixtures::ExitStatus made = TestFixtures::runProgram(
        {"pdftoppm", "-jpeg", "-r", "72", "-singlefile", source, dir.file("red")});
    ASSERT_TRUE(made.exited && made.code == 0);
    const std::string jpeg = TestFixtures::readFile(dir.file("red.jpg"));
    ASSERT_EQ(jpeg.substr(0, 2), "\xFF\xD8");

    Page page;
    page.imageWidth = 16;
    page.imageHeight = 16;
    page.imageData = jpeg;
    page.imageFilter = "/DCTDecode";
    page.content = "q 32 0 0 32 100 100 cm /Im1 Do Q\n";
    const PageLayout layout = analyse(page);
    ASSERT_EQ(layout.images.size(), 1U);
    EXPECT_EQ(layout.images[0].encoding, ImageEncoding::Jpeg);
    // A DCTDecode stream must be passed through byte for byte, not decoded and re-encoded.
    EXPECT_EQ(layout.images[0].data, jpeg);
    // The image spans PDF y 100 to 132, so its top is 792 - 132 = 660.
    EXPECT_NEAR(layout.images[0].placement.top, 792 - 132, 0.01);
}

TEST_F(LayoutPdfTest, Type3FontSizesComeFromTheirGlyphWidths) {
    // Glyph space ten times a standard em, drawn at a nominal size of 1.2: 12 pt text whose
    // letters stand 1 pt apart (no blank) and whose words stand 7.4 pt apart (a blank).
    Page page;
    // "1 Tc" adds 1 unit of character spacing inside "mam". The 31-unit Td then sets the second
    // word far enough off to count as a word break.
    page.content = "BT /F5 1.2 Tf 1 Tc 72 700 Td (mam) Tj 0 Tc 31 0 Td (am) Tj ET\n";
    const PageLayout layout = analyse(page);
    EXPECT_EQ(readingLines(layout), std::vector<std::string>{"mam am"});
    ASSERT_FALSE(layout.styles.empty());
    // The style size is judged from the glyph widths, not from the nominal size of 1.2 given to
    // Tf.
    EXPECT_NEAR(layout.styles[0].size, 12, 0.05);
}

TEST_F(LayoutPdfTest, DegenerateMatricesAreSkipped) {
    Page page;
    // The all-zero matrix flattens everything up to Q, so the text and the line drawn there must
    // be dropped. Q restores the matrix, so the later text is read as usual.
    page.content = "q 0 0 0 0 0 0 cm " + latin(72, 700, 12, "Flattened") + line(0, 0, 10, 10) +
                   "Q\n" + latin(72, 600, 12, "Still read");
    const PageLayout layout = analyse(page);
    EXPECT_EQ(readingLines(layout), std::vector<std::string>{"Still read"});
    EXPECT_TRUE(layout.lineArt.empty());
}

TEST_F(LayoutPdfTest, InlineImagesDoNotDerailTheRestOfThePage) {
    Page page;
    // The inline image is 2 x 2 grey at 8 bits, exactly the four data bytes between ID and EI.
    // Parsing must resume after EI for the later text to be read.
    page.content = "q 20 0 0 20 72 700 cm BI /W 2 /H 2 /CS /G /BPC 8 ID \x10\x20\x30\x40 EI Q\n" +
                   latin(72, 600, 12, "After the inline image");
    for (bool withImages : {true, false}) {
        SCOPED_TRACE(withImages);
        const PageLayout layout = analyse(page, withImages);
        EXPECT_EQ(readingLines(layout), std::vector<std::string>{"After the inline image"});
        ASSERT_EQ(layout.images.size(), 1U);
        // The 20 x 20 image sits at PDF y 700 to 720, so its top is 792 - 720 = 72, with or
        // without image data.
        EXPECT_NEAR(layout.images[0].placement.top, 792 - 720, 0.01);
    }
}

TEST_F(LayoutPdfTest, RegionsRenderToPng) {
    Page page;
    // The square covers x 100 to 200 and PDF y 600 to 700, which is 92 to 192 from the top.
    page.content = "1 0 0 rg\n" + rect(100, 600, 100, 100, "f");
    const PageLayout layout = analyse(page);
    ASSERT_TRUE(layout.renderRegion);
    // The region's left half is the red square, its right half the white paper.
    const Pixels pixels = decodePng(layout.renderRegion(Rect{150, 100, 250, 150}, 72));
    ASSERT_EQ(pixels.width, 100);
    ASSERT_EQ(pixels.height, 50);
    // Row-major RGB: pixel (x, y) starts at byte (y * 100 + x) * 3.
    const auto at = [&](int x, int y) {
        const std::size_t k = (static_cast<std::size_t>(y) * 100 + static_cast<std::size_t>(x)) * 3;
        return std::vector<unsigned char>(pixels.rgb.begin() + static_cast<std::ptrdiff_t>(k),
                                          pixels.rgb.begin() + static_cast<std::ptrdiff_t>(k + 3));
    };
    EXPECT_EQ(at(10, 25), (std::vector<unsigned char>{255, 0, 0}));
    EXPECT_EQ(at(90, 25), (std::vector<unsigned char>{255, 255, 255}));
    // A zero-sized region gives an empty string rather than an image.
    EXPECT_TRUE(layout.renderRegion(Rect{10, 10, 10, 10}, 72).empty()) << "an empty region";
}

// A file that is not a PDF and a missing file both report NotPdf.
TEST_F(LayoutPdfTest, OpenErrorsAreTold) {
    const std::string text = dir.file("text.pdf");
    TestFixtures::writeFile(text, "this is not a PDF");
    PdfDocument::OpenError error = PdfDocument::OpenError::None;
    EXPECT_FALSE(PdfDocument::open(text, "", error));
    EXPECT_EQ(error, PdfDocument::OpenError::NotPdf);
    EXPECT_FALSE(PdfDocument::open(dir.file("missing.pdf"), "", error));
    EXPECT_EQ(error, PdfDocument::OpenError::NotPdf);
}

} // namespace
