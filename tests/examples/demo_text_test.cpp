/*
 * Runs the demo program into a fresh temporary PDF before each test, then checks that file with
 * outside tools. The qpdfCheck helper must accept it, pdftotext must return the expected lines,
 * and the second page, rasterised by pdftoppm, must show given colours at the spots that
 * FilledShapeSpots exports. LandscapePage converts the upright page coordinates, measured from the
 * bottom edge, into image rows counted from the top. Each TEST_F builds a new fixture, so the
 * document is written again for every test.
 */
#include "DemoShapesAndText.h"
#include "Pnm.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <stdexcept>
#include <string>

using demo::FilledShapeSpots;

using TestSupport::runCommand;
using TestSupport::TempDir;

namespace {

// The DEMO_PROGRAM macro gives the path of the demo executable, which is quoted before it is run.
const std::string demoProgram = DEMO_PROGRAM;

// Page 2 of the demonstration rendered at 72 dpi, one pixel per point of its upright view.
class LandscapePage {
public:
    // At -r 72, one pixel equals one point. Together with -singlefile, "-f 2 -l 2" writes only
    // page 2, to prefix + ".ppm" with no page-number suffix. A failing pdftoppm throws its output,
    // so the test errors out instead of reading a missing image.
    explicit LandscapePage(const std::string& pdf, const TempDir& folder) {
        std::string prefix = folder.file("landscape");
        auto result = runCommand("pdftoppm -r 72 -f 2 -l 2 -singlefile " +
                                 TestSupport::quoted(pdf) + " " + TestSupport::quoted(prefix));
        if (result.exitCode != 0)
            throw std::runtime_error(result.output);
        image = TestSupport::readPnm(prefix + ".ppm");
        width = image.width;
        height = image.height;
    }

    // The y value counts up from the bottom edge, so it is flipped into a row counted from the
    // top. For example, with height 612 and y 100.7, the row is 612 - 1 - 100 = 511. Both
    // coordinates are truncated toward zero.
    std::array<int, 3> at(float x, float y) const {
        const int column = static_cast<int>(x);
        const int row = height - 1 - static_cast<int>(y);
        return {static_cast<int>(image.sample(column, row, 0)),
                static_cast<int>(image.sample(column, row, 1)),
                static_cast<int>(image.sample(column, row, 2))};
    }

    int width = 0;
    int height = 0;

private:
    TestSupport::PnmImage image;
};

class DemoTextAndShapes : public ::testing::Test {
protected:
    // The ASSERT stops the test when the demo program fails, so no later check runs on a missing
    // PDF.
    void SetUp() override {
        auto result = runCommand(TestSupport::quoted(demoProgram) + " " + TestSupport::quoted(pdf));
        ASSERT_EQ(result.exitCode, 0) << result.output;
    }

    TempDir folder;
    // This member is declared after folder, and members initialise in declaration order, so folder
    // exists before file() is called on it.
    std::string pdf = folder.file("demo.pdf");
};

TEST_F(DemoTextAndShapes, QpdfAcceptsTheDocument) {
    auto check = TestSupport::qpdfCheck(pdf);
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

TEST_F(DemoTextAndShapes, LatinAndJapaneseTextComeBack) {
    // The "-" argument sends the text to standard output. Forcing UTF-8 lets the escaped byte
    // sequence below match byte for byte.
    auto text = runCommand("pdftotext -enc UTF-8 " + TestSupport::quoted(pdf) + " -");
    ASSERT_EQ(text.exitCode, 0) << text.output;
    for (const char* expected :
         {"Inkwright26: aligned left", "Inkwright26: centred", "Inkwright26: aligned right",
          "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9"
          "\xE3\x83\x88"}) {
        SCOPED_TRACE(expected);
        EXPECT_NE(text.output.find(expected), std::string::npos) << text.output;
    }
}

TEST_F(DemoTextAndShapes, FilledShapesRenderInTheirColours) {
    LandscapePage page(pdf, folder);
    // A landscape page is wider than it is high. This guards against the rendered view being
    // rotated.
    ASSERT_GT(page.width, page.height);

    // A tolerance of 8 per channel absorbs small rendering differences around each expected
    // colour.
    auto expectNear = [&](float x, float y, std::array<int, 3> expected) {
        SCOPED_TRACE("at " + std::to_string(x) + ", " + std::to_string(y));
        auto actual = page.at(x, y);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(actual[i], expected[i], 8) << "component " << i;
    };
    expectNear(FilledShapeSpots::RGB_CIRCLE_X, FilledShapeSpots::RGB_CIRCLE_Y, {240, 90, 30});
    expectNear(FilledShapeSpots::GRAY_ELLIPSE_X, FilledShapeSpots::GRAY_ELLIPSE_Y, {128, 128, 128});
    expectNear(FilledShapeSpots::BORDERED_FILL_X, FilledShapeSpots::BORDERED_FILL_Y, {255, 220, 0});
    // Cyan ink: little red, much green and blue.
    auto cyan = page.at(FilledShapeSpots::CMYK_ROUND_X, FilledShapeSpots::CMYK_ROUND_Y);
    EXPECT_LT(cyan[0], 60);
    EXPECT_GT(cyan[1], 120);
    EXPECT_GT(cyan[2], 200);
    // Next to the circle the page stays white.
    expectNear(FilledShapeSpots::RGB_CIRCLE_X, FilledShapeSpots::RGB_CIRCLE_Y + 40,
               {255, 255, 255});
}

} // namespace
