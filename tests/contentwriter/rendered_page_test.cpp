/*
 * Draws shapes, colours and text on two pages, one of them rotated, saves the document and checks
 * it with real readers: qpdf's check, and poppler's text extraction and rendering. RenderedPage
 * renders one page to a PPM image through pdftoppm and answers colour queries in page coordinates,
 * which expectColor compares within a tolerance. A second test writes coordinates far beyond the
 * page and checks that the numbers are written as reals and that qpdf and pdftoppm take the file
 * without warnings.
 */
#include "ink_text_fixture.h"

#include "Pnm.h"
#include "TestSupport.h"
#include "keelson/Color.h"
#include "keelson/Rectangle.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

using namespace Keelson;
using inktext::utf16;
using TestSupport::TempDir;

namespace {

// One page rendered by poppler at 72 dpi, one pixel per point, read from its PPM file.
class RenderedPage {
public:
    // -singlefile makes pdftoppm write exactly prefix.ppm with no page number added, the file read
    // below; a failed run throws rather than leaving an image to be read.
    RenderedPage(const std::string& pdf, int pageNumber, const TempDir& folder) {
        std::string prefix = folder.file("page" + std::to_string(pageNumber));
        auto result =
            TestSupport::runCommand("pdftoppm -r 72 -f " + std::to_string(pageNumber) + " -l " +
                                    std::to_string(pageNumber) + " -singlefile " +
                                    TestSupport::quoted(pdf) + " " + TestSupport::quoted(prefix));
        if (result.exitCode != 0)
            throw std::runtime_error("pdftoppm failed: " + result.output);
        image = TestSupport::readPnm(prefix + ".ppm");
        width = image.width;
        height = image.height;
    }

    // The colour at a point of the page's own coordinates (origin at the bottom left).
    std::array<int, 3> at(int x, int y) const {
        // Image rows run top to bottom, so y is flipped: on a 200-pixel-high page, y = 25 reads
        // row 174.
        const int row = height - 1 - y;
        return {static_cast<int>(image.sample(x, row, 0)),
                static_cast<int>(image.sample(x, row, 1)),
                static_cast<int>(image.sample(x, row, 2))};
    }

    int width = 0;
    int height = 0;

private:
    TestSupport::PnmImage image;
};

void expectColor(const RenderedPage& page, int x, int y, std::array<int, 3> expected) {
    SCOPED_TRACE("pixel at " + std::to_string(x) + ", " + std::to_string(y));
    auto actual = page.at(x, y);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)], 8)
            << "component " << i;
}

TEST(RenderedPageTest, ShapesColoursAndTextSurviveRealReaders) {
    PDFDocument document;
    const Rectangle upright(0, 0, 300, 200);
    document.createPage(upright);
    // A page turned a quarter: the media box is portrait, the content is drawn in the
    // landscape view the reader shows.
    document.createPage(Rectangle(0, 0, 200, 300, 90));

    auto helvetica = FontDetails::create(&document, "Helvetica");
    auto gothic = FontDetails::create(&document, "HeiseiKakuGo-W5");
    Font latin({helvetica}, 14);
    Font mixed({helvetica, gothic}, 14);

    PDFContents first(&document, 1, upright);
    first.setRGBColorFill(255, 0, 0);
    first.rectangle(10, 10, 40, 30);
    first.fill();
    first.setCMYKColorFillF(0, 1, 0, 0);
    first.rectangle(60, 10, 40, 30);
    first.fill();
    first.setGrayFill(0.5f);
    first.circle(150, 40, 20);
    first.fill();
    // Rectangle takes two corners, so this box spans x 200 to 280 and y 10 to 60, unlike
    // rectangle(x, y, w, h) on the contents.
    Rectangle bordered(200, 10, 280, 60);
    bordered.setBackgroundColor(Color(0, 0, 255));
    bordered.setBorder(Rectangle::BOX);
    bordered.setBorderWidth(4);
    bordered.setBorderColor(Color(0, 255, 0));
    first.rectangle(bordered);
    first.beginText();
    first.setFont(&latin);
    first.showTextAligned(PDFContentByte::ALIGN_CENTER, utf16("Inkwright26"), 150, 150, 0);
    first.setFont(&mixed);
    first.showTextAligned(PDFContentByte::ALIGN_LEFT,
                          utf16("Text \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83"
                                "\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88"),
                          20, 100, 0);
    first.endText();
    first.outputContents();

    PDFContents second(&document, 2, Rectangle(0, 0, 300, 200, 90));
    second.setRGBColorFill(255, 0, 0);
    second.rectangle(20, 150, 40, 30);
    second.fill();
    second.outputContents();

    TempDir folder;
    std::string path = folder.file("rendered.pdf");
    document.save(path);

    auto check = TestSupport::qpdfCheck(path);
    EXPECT_EQ(check.exitCode, 0) << check.output;

    auto text = TestSupport::runCommand("pdftotext -enc UTF-8 " + TestSupport::quoted(path) + " -");
    EXPECT_EQ(text.exitCode, 0) << text.output;
    EXPECT_NE(text.output.find("Inkwright26"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86"
                               "\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88"),
              std::string::npos)
        << text.output;

    RenderedPage page1(path, 1, folder);
    ASSERT_EQ(page1.width, 300);
    ASSERT_EQ(page1.height, 200);
    // The red square spans 10 to 50 by 10 to 40, so 30, 25 is inside it.
    expectColor(page1, 30, 25, {255, 0, 0});
    // Magenta ink: poppler's CMYK conversion gives a red-purple, not the RGB primary mix.
    auto magenta = page1.at(80, 25);
    EXPECT_GT(magenta[0], 200);
    EXPECT_LT(magenta[1], 40);
    EXPECT_GT(magenta[2], 100);
    // Gray 0.5 renders as 128 of 255 at the circle's centre.
    expectColor(page1, 150, 40, {128, 128, 128});
    expectColor(page1, 240, 35, {0, 0, 255});
    // x = 200 is the left edge, inside the 4-point green border; 240 lies in the blue fill.
    expectColor(page1, 200, 35, {0, 255, 0});
    // The point 5, 5 lies outside every shape and stays white.
    expectColor(page1, 5, 5, {255, 255, 255});

    RenderedPage page2(path, 2, folder);
    // The rotated page renders in its landscape view, 300 by 200.
    ASSERT_EQ(page2.width, 300);
    ASSERT_EQ(page2.height, 200);
    // 40, 165 lies inside the red box at 20 to 60 by 150 to 180; 40, 130 lies below it.
    expectColor(page2, 40, 165, {255, 0, 0});
    expectColor(page2, 40, 130, {255, 255, 255});
}

// Coordinates far beyond the page still make a file that readers take: no integer operand
// outside the range of PDF integers.
TEST(RenderedPageTest, HugeCoordinatesPassTheReadersChecks) {
    PDFDocument document;
    const Rectangle box(0, 0, 300, 200);
    document.createPage(box);
    PDFContents contents(&document, 1, box);
    contents.moveTo(1e20f, 0);
    contents.lineTo(-3e9f, 5e9f);
    contents.lineTo(std::numeric_limits<float>::max(), -std::numeric_limits<float>::max());
    contents.stroke();
    // The raw buffer shows the widened float values written as reals with a .0 suffix, not as
    // out-of-range integers.
    EXPECT_NE(contents.getInternalBuffer().toString().find(
                  " 100000002004087730000.0  0  m\n -3000000000.0  5000000000.0  l\n"),
              std::string::npos);
    contents.outputContents();

    TempDir folder;
    const std::string path = folder.file("huge.pdf");
    document.save(path);
    const auto check = TestSupport::qpdfCheck(path);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // qpdf must not only pass but print no warning.
    EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;

    const auto rendered =
        TestSupport::runCommand("pdftoppm -r 10 -singlefile " + TestSupport::quoted(path) + " " +
                                TestSupport::quoted(folder.file("huge")));
    EXPECT_EQ(rendered.exitCode, 0) << rendered.output;
    // Empty output means poppler printed no error or warning while rendering at 10 dpi.
    EXPECT_EQ(rendered.output, "");
}

} // namespace
