/*
 * Runs the demo program as a child process and checks its PDF with qpdf's check and poppler's
 * pdftoppm and pdftotext. Both rendered pages must be neither blank nor black, the second page
 * must be landscape, and a missing or unwritable output must give exit code 2 or 1. Rendered pages
 * are read through readPnm, which supplies the image's width, height, channel count and samples.
 */
#include "Pnm.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

using TestSupport::quoted;
using TestSupport::runCommand;
using TestSupport::TempDir;

namespace {

// The demo program's path comes from the build as DEMO_PROGRAM.
const std::string demo = DEMO_PROGRAM;

// The share of pixels of a gray image darker than mid-gray.
double darkShare(const TestSupport::PnmImage& image) {
    // Only a one-channel image is measured. Any other returns -1, which fails the caller's lower
    // bound; 7 dark samples out of 100 give 0.07.
    if (image.channels != 1)
        return -1;
    std::size_t dark = 0;
    for (const char sample : image.pixels)
        dark += static_cast<unsigned char>(sample) < 128 ? 1 : 0;
    return static_cast<double>(dark) / static_cast<double>(image.pixels.size());
}

} // namespace

TEST(Demo, WritesAPdfThatQpdfAcceptsAndPopplerRenders) {
    TempDir dir;
    const std::string pdf = dir.file("demo.pdf");
    const auto result = runCommand(quoted(demo) + " " + quoted(pdf));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "");

    const auto check = TestSupport::qpdfCheck(pdf);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos)
        << check.output;

    const auto render =
        runCommand("pdftoppm -r 30 -gray " + quoted(pdf) + " " + quoted(dir.file("page")));
    ASSERT_EQ(render.exitCode, 0) << render.output;
    EXPECT_EQ(render.output, "") << "poppler reported problems";
    // Rendering with the prefix "page" gives one file per page, and only the first two are
    // checked.
    for (const char* page : {"page-1.pgm", "page-2.pgm"}) {
        SCOPED_TRACE(page);
        const double share = darkShare(TestSupport::readPnm(dir.file(page)));
        EXPECT_GT(share, 0.005) << "the page is (nearly) blank";
        EXPECT_LT(share, 0.5) << "the page is (nearly) black";
    }

    const auto text = runCommand("pdftotext " + quoted(pdf) + " -");
    EXPECT_NE(text.output.find("Inkwright26 demonstration"), std::string::npos) << text.output;
}

TEST(Demo, LandscapePageIsRenderedWide) {
    TempDir dir;
    const std::string pdf = dir.file("demo.pdf");
    ASSERT_EQ(runCommand(quoted(demo) + " " + quoted(pdf)).exitCode, 0);
    ASSERT_EQ(
        runCommand("pdftoppm -r 10 -gray " + quoted(pdf) + " " + quoted(dir.file("page"))).exitCode,
        0);
    // Only the size from readPnm's header is used; the pixels are not looked at.
    const auto size = [&](const char* page) {
        const TestSupport::PnmImage image = TestSupport::readPnm(dir.file(page));
        return std::make_pair(image.width, image.height);
    };
    const auto [portraitWidth, portraitHeight] = size("page-1.pgm");
    const auto [landscapeWidth, landscapeHeight] = size("page-2.pgm");
    EXPECT_LT(portraitWidth, portraitHeight);
    EXPECT_GT(landscapeWidth, landscapeHeight);
}

TEST(Demo, WithoutAnOutputNameItPrintsUsage) {
    const auto result = runCommand(quoted(demo));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("usage: inkwright26-demo OUTPUT.pdf"), std::string::npos)
        << result.output;
}

// The missing subfolder makes the output unwritable. The program must exit with 1, name the path,
// and leave the folder empty.
TEST(Demo, AnUnwritableOutputIsReportedByName) {
    TempDir dir;
    const std::string pdf = dir.file("no-such-folder/demo.pdf");
    const auto result = runCommand(quoted(demo) + " " + quoted(pdf));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find(pdf), std::string::npos) << result.output;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}
