/*
 * Runs the demo program as a child process and checks the PDF it writes with qpdf and poppler's
 * command-line tools. The file must pass qpdf's check, both pages must render neither blank nor
 * black, and the second page must be wider than tall. Calling without an output name exits with 2
 * and a usage line; an unwritable path exits with 1, names the path and leaves nothing behind. The
 * share of dark pixels comes from parsing the binary PGM files that pdftoppm writes.
 */
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>

using testsupport::quoted;
using testsupport::run;
using testsupport::TempDir;

namespace {

// The demo program's path is given by the build as DEMO_PROGRAM.
const std::string demo = DEMO_PROGRAM;

// The share of pixels of a binary PGM (P5, 8 bits) darker than mid-gray.
double darkShare(const std::string& pgm) {
    // The header is read with >>. The single in.get() then consumes the whitespace byte after the
    // maximum value, so tellg() points at the first pixel. Anything other than an 8-bit P5 image,
    // or one shorter than width×height bytes, returns -1, which fails the caller's lower bound.
    // For example, a 10×10 page with 7 samples below 128 gives 0.07.
    std::istringstream in(pgm);
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    if (magic != "P5" || width <= 0 || height <= 0 || maximum != 255)
        return -1;
    const std::size_t start = static_cast<std::size_t>(in.tellg());
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pgm.size() < start + count)
        return -1;
    std::size_t dark = 0;
    for (std::size_t i = 0; i < count; ++i)
        dark += static_cast<unsigned char>(pgm[start + i]) < 128 ? 1 : 0;
    return static_cast<double>(dark) / static_cast<double>(count);
}

} // namespace

TEST(Demo, WritesAPdfThatQpdfAcceptsAndPopplerRenders) {
    TempDir dir;
    const std::string pdf = dir.file("demo.pdf");
    const auto result = run(quoted(demo) + " " + quoted(pdf));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "");

    const auto check = testsupport::qpdfCheck(pdf);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("No syntax or stream encoding errors"), std::string::npos)
        << check.output;

    // With the prefix "page", pdftoppm writes page-1.pgm and page-2.pgm; the loop below reads
    // exactly these two.
    const auto render = run("pdftoppm -r 30 -gray " + quoted(pdf) + " " + quoted(dir.file("page")));
    ASSERT_EQ(render.exitCode, 0) << render.output;
    EXPECT_EQ(render.output, "") << "poppler reported problems";
    for (const char* page : {"page-1.pgm", "page-2.pgm"}) {
        SCOPED_TRACE(page);
        const double share = darkShare(testsupport::readFile(dir.file(page)));
        EXPECT_GT(share, 0.005) << "the page is (nearly) blank";
        EXPECT_LT(share, 0.5) << "the page is (nearly) black";
    }

    const auto text = run("pdftotext " + quoted(pdf) + " -");
    EXPECT_NE(text.output.find("Inkwright26 demonstration"), std::string::npos) << text.output;
}

TEST(Demo, LandscapePageIsRenderedWide) {
    TempDir dir;
    const std::string pdf = dir.file("demo.pdf");
    ASSERT_EQ(run(quoted(demo) + " " + quoted(pdf)).exitCode, 0);
    ASSERT_EQ(run("pdftoppm -r 10 -gray " + quoted(pdf) + " " + quoted(dir.file("page"))).exitCode,
              0);
    // Only the magic, width and height are read from the header; the magic is not checked here.
    const auto size = [&](const char* page) {
        std::istringstream in(testsupport::readFile(dir.file(page)));
        std::string magic;
        int width = 0;
        int height = 0;
        in >> magic >> width >> height;
        return std::make_pair(width, height);
    };
    const auto [portraitWidth, portraitHeight] = size("page-1.pgm");
    const auto [landscapeWidth, landscapeHeight] = size("page-2.pgm");
    EXPECT_LT(portraitWidth, portraitHeight);
    EXPECT_GT(landscapeWidth, landscapeHeight);
}

TEST(Demo, WithoutAnOutputNameItPrintsUsage) {
    const auto result = run(quoted(demo));
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("usage: inkwright26-demo OUTPUT.pdf"), std::string::npos)
        << result.output;
}

TEST(Demo, AnUnwritableOutputIsReportedByName) {
    TempDir dir;
    const std::string pdf = dir.file("no-such-folder/demo.pdf");
    const auto result = run(quoted(demo) + " " + quoted(pdf));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find(pdf), std::string::npos) << result.output;
    // The folder must still be empty: a failed write leaves no partial file behind.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}
