/*
 * Checks the exact content-stream text written by the path-building calls of PDFContents:
 * rectangles, Bézier curves, circles, rounded rectangles, arcs and ellipses. Each case runs a call
 * on a fresh PageFixture and compares what bytesOf returns; linesOf splits that text into lines of
 * words so the arc tests can count segments and read end points. Arcs are checked for splitting
 * into segments of at most 90 degrees, direction, indifference to corner order, rounding of start
 * points, the cap on segment count for huge extents, and that non-finite inputs never appear as
 * text.
 */
#include "ink_text_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using inktext::PageFixture;
using Keelson::PDFContents;

namespace {

// A named call with its expected bytes; in the non-finite test '*' means only the general checks
// apply.
struct ShapeCase {
    const char* name;
    std::function<void(PDFContents&)> call;
    std::string bytes;
};

TEST(ShapesTest, OperatorsWriteExactBytes) {
    // Operands are separated by two spaces; the circle's control points sit 5.523 from the axis
    // points for radius 10, and negative width, height and radius give the same bytes as the
    // positive box.
    const std::vector<ShapeCase> cases = {
        {"rectangle", [](PDFContents& c) { c.rectangle(10, 20, 30, 40); }, " 10  20  30  40  re\n"},
        {"curve c", [](PDFContents& c) { c.curveTo(1, 2, 3, 4, 5, 6); }, " 1  2  3  4  5  6  c\n"},
        {"curve v", [](PDFContents& c) { c.curveTo(1, 2, 3, 4); }, " 1  2  3  4  v\n"},
        {"curve y", [](PDFContents& c) { c.curveFromTo(1, 2, 3, 4); }, " 1  2  3  4  y\n"},
        {"circle", [](PDFContents& c) { c.circle(0, 0, 10); },
         " 10  0  m\n"
         " 10  5.523  5.523  10  0  10  c\n"
         " -5.523  10  -10  5.523  -10  0  c\n"
         " -10  -5.523  -5.523  -10  0  -10  c\n"
         " 5.523  -10  10  -5.523  10  0  c\n"},
        {"round rectangle", [](PDFContents& c) { c.roundRectangle(0, 0, 100, 50, 10); },
         " 10  0  m\n 90  0  l\n 95.523  0  100  4.477  100  10  c\n 100  40  l\n"
         " 100  45.523  95.523  50  90  50  c\n 10  50  l\n 4.477  50  0  45.523  0  40  c\n"
         " 0  10  l\n 0  4.477  4.477  0  10  0  c\n"},
        {"round rectangle negative sizes",
         [](PDFContents& c) { c.roundRectangle(100, 0, -100, 50, -10); },
         " 10  0  m\n 90  0  l\n 95.523  0  100  4.477  100  10  c\n 100  40  l\n"
         " 100  45.523  95.523  50  90  50  c\n 10  50  l\n 4.477  50  0  45.523  0  40  c\n"
         " 0  10  l\n 0  4.477  4.477  0  10  0  c\n"},
        {"quarter arc", [](PDFContents& c) { c.arc(0, 0, 100, 100, 0, 90); },
         " 100  50  m\n 100  77.61333  77.61565  99.99872  50.00232  100  c\n"},
        {"clockwise quarter arc", [](PDFContents& c) { c.arc(0, 0, 100, 100, 0, -90); },
         " 100  50  m\n 100  22.38667  77.61565  0.00128  50.00232  0  c\n"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        PageFixture page;
        // A fresh fixture per case keeps earlier output out of the comparison.
        EXPECT_EQ(page.bytesOf(testCase.call), testCase.bytes);
    }
}

// The lines of a content piece, each split into its words.
std::vector<std::vector<std::string>> linesOf(const std::string& bytes) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(bytes);
    // Extraction with >> splits on any whitespace, so the double spaces between operands vanish.
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string word; words >> word;)
            tokens.push_back(word);
        lines.push_back(tokens);
    }
    return lines;
}

TEST(ShapesTest, ArcsAreSplitIntoSegmentsOfAtMostNinetyDegrees) {
    struct Case {
        float extent;
        std::size_t curves;
    };
    // Curves equal the extent's magnitude divided by 90, rounded up: 100 gives 2, 45 gives 1, 1000
    // gives 12.
    const std::vector<Case> cases = {{90, 1},   {-90, 1}, {100, 2}, {180, 2},
                                     {-270, 3}, {360, 4}, {45, 1},  {1000, 12}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.extent);
        PageFixture page;
        auto lines = linesOf(
            page.bytesOf([&](PDFContents& c) { c.arc(0, 0, 100, 100, 0, testCase.extent); }));
        ASSERT_EQ(lines.size(), testCase.curves + 1);
        EXPECT_EQ(lines[0].back(), "m");
        for (std::size_t i = 1; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].back(), "c");
    }
}

TEST(ShapesTest, ArcSegmentsJoinAndRunCounterClockwiseForPositiveExtents) {
    PageFixture page;
    // A 100-degree arc from 30 splits into two 50-degree segments on a box centred at 100, 50 with
    // radii 100 and 50.
    auto lines = linesOf(page.bytesOf([](PDFContents& c) { c.arc(0, 0, 200, 100, 30, 100); }));
    ASSERT_EQ(lines.size(), 3u);
    // Segment 1 ends at 80 degrees, segment 2 at 130: the second end lies left of the first.
    double x1 = std::stod(lines[1][4]), y1 = std::stod(lines[1][5]);
    double x2 = std::stod(lines[2][4]), y2 = std::stod(lines[2][5]);
    EXPECT_NEAR(x1, 100 + 100 * std::cos(80 * M_PI / 180), 0.05);
    EXPECT_NEAR(y1, 50 + 50 * std::sin(80 * M_PI / 180), 0.05);
    EXPECT_NEAR(x2, 100 + 100 * std::cos(130 * M_PI / 180), 0.05);
    EXPECT_NEAR(y2, 50 + 50 * std::sin(130 * M_PI / 180), 0.05);
}

TEST(ShapesTest, ArcIgnoresTheOrderOfTheBoxCorners) {
    std::vector<std::string> outputs;
    for (const auto& box : std::vector<std::array<float, 4>>{
             {0, 0, 100, 60}, {100, 0, 0, 60}, {0, 60, 100, 0}, {100, 60, 0, 0}}) {
        PageFixture page;
        outputs.push_back(
            page.bytesOf([&](PDFContents& c) { c.arc(box[0], box[1], box[2], box[3], 20, 200); }));
    }
    for (const auto& out : outputs)
        EXPECT_EQ(out, outputs[0]);
}

TEST(ShapesTest, EllipseIsAFullArcEndingNearItsStart) {
    PageFixture page;
    std::string ellipse = page.bytesOf([](PDFContents& c) { c.ellipse(0, 0, 200, 100); });
    PageFixture other;
    EXPECT_EQ(other.bytesOf([](PDFContents& c) { c.arc(0, 0, 200, 100, 0, 360); }), ellipse);
    auto lines = linesOf(ellipse);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], (std::vector<std::string>{"200", "50", "m"}));
    // The end lands at 49.99073, not 50: the writer's pi is slightly below the true value, so a
    // full turn stops just short and the sine is slightly negative.
    EXPECT_EQ(lines[4][4], "200");
    EXPECT_EQ(lines[4][5], "49.99073");
}

TEST(ShapesTest, ZeroExtentArcHasItsControlPointsOnTheStartPoint) {
    PageFixture page;
    // With zero extent one curve is still written, every point at the start.
    EXPECT_EQ(page.bytesOf([](PDFContents& c) { c.arc(0, 0, 100, 100, 0, 0); }),
              " 100  50  m\n 100  50  100  50  100  50  c\n");
}

// The number text the stream holds for one float.
std::string numberText(float v) {
    Keelson::ByteBuffer buffer;
    buffer.append(v);
    // append writes a leading space, which substr(1) removes.
    return buffer.toString().substr(1);
}

TEST(ShapesTest, ArcPointsUseCorrectlyRoundedCosinesAndSines) {
    struct Case {
        float start;
        std::string moveLine;
        std::string firstCurveEnd;
    };
    const std::vector<Case> cases = {
        {15, " 98.29639  62.94058  m", "  37.06166  98.29699  c"},
        {49, " 82.8039  87.73465  m", "  12.26686  82.80565  c"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.start);
        PageFixture page;
        std::istringstream out(
            page.bytesOf([&](PDFContents& c) { c.arc(0, 0, 100, 100, testCase.start, 90); }));
        std::string moveLine, firstCurve;
        std::getline(out, moveLine);
        std::getline(out, firstCurve);
        EXPECT_EQ(moveLine, testCase.moveLine);
        EXPECT_THAT(firstCurve, ::testing::EndsWith(testCase.firstCurveEnd));
    }
}

TEST(ShapesTest, ArcStartPointsFollowTheDoubleCosineOfEveryWholeDegree) {
    constexpr double pi = 3.1415f; // the writer's own value of pi
    // For every whole degree from -360 to 360, the angle is computed in double, its cosine and
    // sine rounded to float, and the point formed in float arithmetic before formatting.
    for (int start = -360; start <= 360; ++start) {
        SCOPED_TRACE(start);
        const auto angle = static_cast<float>(start * pi / 180.0);
        const auto cosine = static_cast<float>(std::cos(static_cast<double>(angle)));
        const auto sine = static_cast<float>(std::sin(static_cast<double>(angle)));
        const std::string expected = std::string(" ") + numberText(50 + 50 * cosine) + "  " +
                                     numberText(50 + 50 * sine) + "  m\n";
        PageFixture page;
        auto out = page.bytesOf(
            [&](PDFContents& c) { c.arc(0, 0, 100, 100, static_cast<float>(start), 10); });
        EXPECT_EQ(out.substr(0, out.find('\n') + 1), expected);
    }
}

// The end point of the last curve of an arc.
std::pair<double, double> arcEnd(float x1, float y1, float x2, float y2, float start, float extent,
                                 std::size_t* curves = nullptr) {
    PageFixture page;
    auto lines =
        linesOf(page.bytesOf([&](PDFContents& c) { c.arc(x1, y1, x2, y2, start, extent); }));
    // The count covers every line except the opening move.
    if (curves)
        *curves = lines.size() - 1;
    const auto& last = lines.back();
    return {std::stod(last[4]), std::stod(last[5])};
}

TEST(ShapesTest, ArcsBeyondTheSegmentLimitDropWholeTurnsAndKeepTheirEndPoint) {
    constexpr double pi = 3.1415f; // the writer's own value of pi
    for (float extent : {400000.0f, -400000.0f, 368700.0f, 1234567.0f, 3.0e7f}) {
        SCOPED_TRACE(extent);
        for (float start : {0.0f, 33.0f}) {
            std::size_t curves = 0;
            auto [x, y] = arcEnd(0, 0, 100, 100, start, extent, &curves);
            // Where the arc of the given extent ends: the angle the full sweep reaches.
            const double end = (static_cast<double>(start) + extent) * pi / 180.0;
            EXPECT_NEAR(x, 50 + 50 * std::cos(end), 0.05);
            EXPECT_NEAR(y, 50 + 50 * std::sin(end), 0.05);
            // Between 4001 and 4096 curves: whole turns are dropped so the sweep fits the
            // 4096-segment cap, while the end angle is unchanged.
            EXPECT_LE(curves, 4096u);
            EXPECT_GT(curves, 4000u);
        }
    }
}

TEST(ShapesTest, ArcsWithinTheSegmentLimitAreNotShortened) {
    std::size_t curves = 0;
    // 4096 times 90 is 368640, exactly at the cap; -368551 needs 4095.01 segments, rounded up to
    // 4096, still allowed.
    arcEnd(0, 0, 100, 100, 0, 4096 * 90, &curves);
    EXPECT_EQ(curves, 4096u);
    arcEnd(0, 0, 100, 100, 0, -4095 * 90 - 1, &curves);
    EXPECT_EQ(curves, 4096u);
}

TEST(ShapesTest, NonFiniteValuesNeverReachTheStream) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A non-finite extent or start yields no output at all.
    const std::vector<ShapeCase> cases = {
        {"nan extent", [&](PDFContents& c) { c.arc(0, 0, 10, 10, 0, nan); }, ""},
        {"infinite extent", [&](PDFContents& c) { c.arc(0, 0, 10, 10, 0, inf); }, ""},
        {"nan start", [&](PDFContents& c) { c.arc(0, 0, 10, 10, nan, 90); }, ""},
        {"nan corner", [&](PDFContents& c) { c.arc(nan, 0, 10, 10, 0, 90); }, "*"},
        {"infinite circle", [&](PDFContents& c) { c.circle(inf, 0, 10); }, "*"},
        {"nan radius", [&](PDFContents& c) { c.roundRectangle(0, 0, 10, 10, nan); }, "*"},
        {"huge extent is capped", [&](PDFContents& c) { c.arc(0, 0, 10, 10, 0, 1e30f); }, "*"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        PageFixture page;
        std::string out = page.bytesOf(testCase.call);
        // Cases marked '*' are checked only for the absence of non-finite text and for size.
        if (testCase.bytes != "*") {
            EXPECT_EQ(out, testCase.bytes);
        }
        EXPECT_EQ(out.find("nan"), std::string::npos);
        EXPECT_EQ(out.find("inf"), std::string::npos);
        // At most 4096 curves of about 120 bytes each bound the output, which the capped huge
        // extent must stay within.
        EXPECT_LE(out.size(), 4096u * 120);
    }
}

} // namespace
