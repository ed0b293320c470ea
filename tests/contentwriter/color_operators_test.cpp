/*
 * Checks the exact bytes that the colour operators of PDFContents write, and that compareColors
 * writes nothing. Each table row pairs a named call with the bytes it must leave. The call runs on
 * a fresh PageFixture, and PageFixture::bytesOf's result is compared whole with the row, so the
 * leading spaces and the double spaces between numbers are part of what is tested.
 */
#include "ink_text_fixture.h"

#include "keelson/Color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using inktext::PageFixture;
using Keelson::Color;
using Keelson::PDFContents;

namespace {

// One table row: a name used in the failure trace, the call to run against the page's contents,
// and the exact bytes it must produce.
struct ColorCase {
    const char* name;
    std::function<void(PDFContents&)> call;
    std::string bytes;
};

// These feed the float setters; the table shows NaN becomes 0 and infinity clamps to 1.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

TEST(ColorOperatorsTest, OperatorsWriteExactBytes) {
    // Integer components are masked to their low byte and divided by 255, so 128 prints as
    // 0.50196, 256 as 0 and -1 as 1. When all three components come out equal, g or G is written
    // instead of rg or RG. For example, Color(300, 44, 44) masks to 44, 44, 44 and prints 44/255 =
    // 0.17255 g. CMYK never takes this shortcut, and plain gray values are written unclamped.
    const std::vector<ColorCase> cases = {
        {"rgb fill red", [](PDFContents& c) { c.setRGBColorFill(255, 0, 0); }, " 1  0  0  rg\n"},
        {"rgb stroke blue", [](PDFContents& c) { c.setRGBColorStroke(0, 0, 255); },
         " 0  0  1  RG\n"},
        {"equal components give gray", [](PDFContents& c) { c.setRGBColorFill(128, 128, 128); },
         " 0.50196  g\n"},
        {"black is gray 0", [](PDFContents& c) { c.setRGBColorFill(0, 0, 0); }, " 0  g\n"},
        {"integers masked", [](PDFContents& c) { c.setRGBColorFill(256, -1, 0); },
         " 0  1  0  rg\n"},
        {"integers masked to gray", [](PDFContents& c) { c.setRGBColorStroke(511, 255, -257); },
         " 1  G\n"},
        {"float clamped", [](PDFContents& c) { c.setRGBColorFillF(1.5f, -0.2f, 0.25f); },
         " 1  0  0.25  rg\n"},
        {"float clamped to gray", [](PDFContents& c) { c.setRGBColorStrokeF(2, 3, 4); }, " 1  G\n"},
        {"not a number is 0", [](PDFContents& c) { c.setRGBColorFillF(NaN, 0.5f, Inf); },
         " 0  0.5  1  rg\n"},
        {"gray not clamped", [](PDFContents& c) { c.setGrayFill(1.5f); }, " 1.5  g\n"},
        {"gray stroke", [](PDFContents& c) { c.setGrayStroke(0.25f); }, " 0.25  G\n"},
        {"cmyk fill", [](PDFContents& c) { c.setCMYKColorFillF(0, 0, 0, 1); }, " 0  0  0  1  k\n"},
        {"cmyk stroke no shortcut",
         [](PDFContents& c) { c.setCMYKColorStrokeF(0.5f, 0.5f, 0.5f, 0.5f); },
         " 0.5  0.5  0.5  0.5  K\n"},
        {"cmyk clamped", [](PDFContents& c) { c.setCMYKColorFillF(-1, 2, NaN, 0.75f); },
         " 0  1  0  0.75  k\n"},
        {"reset gray fill", [](PDFContents& c) { c.resetGrayFill(); }, " 0 g\n"},
        {"reset gray stroke", [](PDFContents& c) { c.resetGrayStroke(); }, " 0 G\n"},
        {"reset rgb fill", [](PDFContents& c) { c.resetRGBColorFill(); }, " 0 g\n"},
        {"reset rgb stroke", [](PDFContents& c) { c.resetRGBColorStroke(); }, " 0 G\n"},
        {"reset cmyk fill", [](PDFContents& c) { c.resetCMYKColorFill(); }, " 0 0 0 1 k\n"},
        {"reset cmyk stroke", [](PDFContents& c) { c.resetCMYKColorStroke(); }, " 0 0 0 1 K\n"},
        {"color fill", [](PDFContents& c) { c.setColorFill(Color(0, 128, 255)); },
         " 0  0.50196  1  rg\n"},
        {"color stroke gray", [](PDFContents& c) { c.setColorStroke(Color::GRAY); },
         " 0.50196  G\n"},
        {"color masked", [](PDFContents& c) { c.setColorFill(Color(300, 44, 44)); },
         " 0.17255  g\n"},
        {"same colour twice",
         [](PDFContents& c) {
             // Both identical calls write their operator; an unchanged colour is not skipped.
             c.setColorFill(Color::RED);
             c.setColorFill(Color::RED);
         },
         " 1  0  0  rg\n 1  0  0  rg\n"},
        {"colour numbers", [](PDFContents& c) { c.outputColorNumbers(Color(255, 128, 0), 7); },
         " 1  0.50196  0"},
        {"colour numbers not clamped",
         [](PDFContents& c) { c.outputColorNumbers(Color(510, 0, 0), 0); }, " 2  0  0"},
    };
    // A new fixture per case keeps earlier cases' bytes out, and SCOPED_TRACE names the failing
    // row.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        PageFixture page;
        EXPECT_EQ(page.bytesOf(testCase.call), testCase.bytes);
    }
}

TEST(ColorOperatorsTest, CompareColorsFollowsEquals) {
    PageFixture page;
    const PDFContents& c = page.contents;
    // Equality covers alpha too, so 255 and 0 differ, and a default Color differs from BLACK in
    // either order.
    EXPECT_TRUE(c.compareColors(Color(1, 2, 3), Color(1, 2, 3)));
    EXPECT_FALSE(c.compareColors(Color(1, 2, 3), Color(1, 2, 4)));
    EXPECT_FALSE(c.compareColors(Color(1, 2, 3, 255), Color(1, 2, 3, 0)));
    EXPECT_FALSE(c.compareColors(Color(), Color::BLACK));
    EXPECT_FALSE(c.compareColors(Color::BLACK, Color()));
    EXPECT_TRUE(c.compareColors(Color(), Color()));
    // Only the fixture's opening q is present, so the comparisons above wrote no bytes.
    EXPECT_EQ(page.all(), " q\n");
}

} // namespace
