/*
 * Checks the exact content-stream bytes that PDFContents::rectangle writes for uniform borders,
 * per-side ("variable") borders and backgrounds, and those that drawTextField writes. Rectangles
 * are built by box and variable, drawn one at a time by drawn, and compared byte for byte with a
 * table entry whose name SCOPED_TRACE prints on failure. Further tests check that swapping corners
 * changes nothing and that outputContents still finishes after variable borders.
 */
#include "ink_text_fixture.h"

#include "keelson/Color.h"
#include "keelson/Rectangle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using inktext::PageFixture;
using Keelson::Color;
using Keelson::PDFContents;
using Keelson::Rectangle;

namespace {

// Channels run 0 to 255 and are written as fractions, so BLUE strokes as " 0  0  1  RG" and GREEN
// as " 0  1  0  RG".
const Color BLUE(0, 0, 255);
const Color GREEN(0, 255, 0);

// Border flags as the cases use them: 1 draws the top, 2 the bottom, 12 the right and the left, 15
// all four, while 0, -1 and 16 draw no side.
Rectangle box(float left, float bottom, float right, float top, int border, float width,
              const Color& color = BLUE) {
    Rectangle r(left, bottom, right, top);
    r.setBorder(border);
    r.setBorderWidth(width);
    r.setBorderColor(color);
    return r;
}

// A new PageFixture per drawing keeps the width and colour written for one case from changing the
// bytes of the next.
std::string drawn(const Rectangle& r) {
    PageFixture page;
    return page.bytesOf([&](PDFContents& c) { c.rectangle(r); });
}

struct Case {
    const char* name;
    Rectangle rectangle;
    std::string bytes;
};

TEST(BorderedRectanglesTest, UniformBorders) {
    Rectangle withBackground = box(0, 0, 100, 50, 15, 2);
    withBackground.setBackgroundColor(Color(255, 255, 0));
    // Flag 1 with only the top width set: the top is stroked with no " w" operator at all, since
    // the uniform width -1 stays undefined.
    Rectangle perSideOnly = box(0, 0, 100, 50, 1, -1);
    perSideOnly.setBorderWidthTop(3);
    Rectangle nullBackground = box(0, 0, 100, 50, 0, 2);
    nullBackground.setBackgroundColor(Color());
    // Flags -1 draw no border, yet the background is still filled; the corners 10,20 and 30,40
    // give the re operands 10 20 20 20 (origin, width, height).
    Rectangle backgroundOnly = box(10, 20, 30, 40, -1, 2);
    backgroundOnly.setBackgroundColor(Color::GRAY);

    // A uniform border writes width and stroke colour, one re for all four sides or an m/l pair
    // per side, one S, then " 0 G"; swapped corners give the same re, a width that is not positive
    // or no flags give nothing, and a null border colour drops both the RG and its reset.
    const std::vector<Case> cases = {
        {"box", box(0, 0, 100, 50, 15, 2), " 2  w\n 0  0  1  RG\n 0  0  100  50  re\n S\n 0 G\n"},
        {"box with corners swapped", box(100, 50, 0, 0, 15, 2),
         " 2  w\n 0  0  1  RG\n 0  0  100  50  re\n S\n 0 G\n"},
        {"top only", box(0, 0, 100, 50, 1, 1),
         " 1  w\n 0  0  1  RG\n 0  50  m\n 100  50  l\n S\n 0 G\n"},
        {"bottom only", box(0, 0, 100, 50, 2, 1),
         " 1  w\n 0  0  1  RG\n 0  0  m\n 100  0  l\n S\n 0 G\n"},
        {"right then left", box(0, 0, 100, 50, 12, 1),
         " 1  w\n 0  0  1  RG\n 100  0  m\n 100  50  l\n 0  0  m\n 0  50  l\n S\n 0 G\n"},
        {"three sides in order right left bottom", box(0, 0, 100, 50, 14, 1),
         " 1  w\n 0  0  1  RG\n 100  0  m\n 100  50  l\n 0  0  m\n 0  50  l\n 0  0  m\n"
         " 100  0  l\n S\n 0 G\n"},
        {"no flags", box(0, 0, 100, 50, 0, 2), ""},
        {"undefined flags", box(0, 0, 100, 50, -1, 2), ""},
        {"no positive width", box(0, 0, 100, 50, 15, 0), ""},
        {"flags without sides", box(0, 0, 100, 50, 16, 2), " 2  w\n 0  0  1  RG\n S\n 0 G\n"},
        {"border width undefined", perSideOnly, " 0  0  1  RG\n 0  50  m\n 100  50  l\n S\n 0 G\n"},
        {"null border colour", box(0, 0, 100, 50, 15, 2, Color()),
         " 2  w\n 0  0  100  50  re\n S\n"},
        {"background then border", withBackground,
         " 1  1  0  rg\n 0  0  100  50  re\n f\n 0 g\n 2  w\n 0  0  1  RG\n 0  0  100  50  re\n"
         " S\n 0 G\n"},
        {"null background", nullBackground, ""},
        {"background without borders", backgroundOnly,
         " 0.50196  g\n 10  20  20  20  re\n f\n 0 g\n"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(drawn(testCase.rectangle), testCase.bytes);
    }
}

// A null uniform colour with variable borders switched on leaves only the per-side colours to take
// effect; width and flags default to 2 and 15.
Rectangle variable(const Color& top, const Color& bottom, const Color& left, const Color& right,
                   float width = 2, int border = 15) {
    Rectangle r = box(0, 0, 100, 50, border, width, Color());
    r.setUseVariableBorders(true);
    r.setBorderColorTop(top);
    r.setBorderColorBottom(bottom);
    r.setBorderColorLeft(left);
    r.setBorderColorRight(right);
    return r;
}

TEST(BorderedRectanglesTest, VariableBorders) {
    Rectangle wide = variable(BLUE, BLUE, BLUE, BLUE);
    // Only the bottom is 4 wide, so " 4  w" comes before it and " 2  w" again before the right
    // side.
    wide.setBorderWidthBottom(4);
    // Flags 14 leave out the top, so the green right side starts at y 50 and its corner triangle
    // 100 50, 100 50, 98 50 has no area but is still written.
    Rectangle noTopOtherRight = variable(BLUE, BLUE, BLUE, GREEN, 2, 14);
    // Right keeps width 2 and is green: it meets the blue top, so its stroke stops at 49 and the
    // triangle 100 50, 100 49, 98 49 is filled green, while it runs down to 0 beside the green
    // bottom. The blue left does the opposite and stops at y 3, filling 0 0, 0 3, 4 3.
    Rectangle mixed = variable(BLUE, GREEN, BLUE, GREEN);
    mixed.setBorderWidthTop(1);
    mixed.setBorderWidthBottom(3);
    mixed.setBorderWidthLeft(4);

    // Variable borders are wrapped in q and Q after butt caps (0 J) and mitre joins (0 j); sides
    // go top, bottom, right, left, each stroked on a line inset by half its own width, so width 2
    // puts the top at y 49 and the right at x 99.
    const std::string start = " q\n 0  J\n 0  j\n";
    const std::vector<Case> cases = {
        {"one colour", variable(BLUE, BLUE, BLUE, BLUE),
         start + " 2  w\n 0  0  1  RG\n 0  49  m\n 100  49  l\n S\n 100  1  m\n 0  1  l\n S\n"
                 " 99  50  m\n 99  0  l\n S\n 1  50  m\n 1  0  l\n S\n Q\n"},
        {"right in another colour", variable(BLUE, BLUE, BLUE, GREEN),
         start + " 2  w\n 0  0  1  RG\n 0  49  m\n 100  49  l\n S\n 100  1  m\n 0  1  l\n S\n"
                 " 0  1  0  RG\n 99  48  m\n 99  2  l\n S\n 0  1  0  rg\n"
                 " 100  50  m\n 100  48  l\n 98  48  l\n f\n"
                 " 100  0  m\n 100  2  l\n 98  2  l\n f\n"
                 " 0  0  1  RG\n 1  50  m\n 1  0  l\n S\n Q\n"},
        {"left in another colour reuses nothing", variable(BLUE, BLUE, GREEN, BLUE),
         start + " 2  w\n 0  0  1  RG\n 0  49  m\n 100  49  l\n S\n 100  1  m\n 0  1  l\n S\n"
                 " 99  50  m\n 99  0  l\n S\n 0  1  0  RG\n 1  48  m\n 1  2  l\n S\n"
                 " 0  1  0  rg\n 0  50  m\n 0  48  l\n 2  48  l\n f\n"
                 " 0  0  m\n 0  2  l\n 2  2  l\n f\n Q\n"},
        {"null side colours are black resets", variable(Color(), Color(), Color(), Color()),
         start + " 2  w\n 0 G\n 0  49  m\n 100  49  l\n S\n 100  1  m\n 0  1  l\n S\n"
                 " 99  50  m\n 99  0  l\n S\n 1  50  m\n 1  0  l\n S\n Q\n"},
        {"width written when it changes", wide,
         start + " 2  w\n 0  0  1  RG\n 0  49  m\n 100  49  l\n S\n 4  w\n 100  2  m\n 0  2  l\n"
                 " S\n 2  w\n 99  50  m\n 99  0  l\n S\n 1  50  m\n 1  0  l\n S\n Q\n"},
        {"both sides in another colour share the fill colour", variable(BLUE, BLUE, GREEN, GREEN),
         start + " 2  w\n 0  0  1  RG\n 0  49  m\n 100  49  l\n S\n 100  1  m\n 0  1  l\n S\n"
                 " 0  1  0  RG\n 99  48  m\n 99  2  l\n S\n 0  1  0  rg\n"
                 " 100  50  m\n 100  48  l\n 98  48  l\n f\n"
                 " 100  0  m\n 100  2  l\n 98  2  l\n f\n"
                 " 1  48  m\n 1  2  l\n S\n 0  50  m\n 0  48  l\n 2  48  l\n f\n"
                 " 0  0  m\n 0  2  l\n 2  2  l\n f\n Q\n"},
        {"own widths, one mitre per side", mixed,
         start + " 1  w\n 0  0  1  RG\n 0  49.5  m\n 100  49.5  l\n S\n"
                 " 3  w\n 0  1  0  RG\n 100  1.5  m\n 0  1.5  l\n S\n"
                 " 2  w\n 99  49  m\n 99  0  l\n S\n 0  1  0  rg\n 100  50  m\n 100  49  l\n"
                 " 98  49  l\n f\n"
                 " 4  w\n 0  0  1  RG\n 2  50  m\n 2  3  l\n S\n 0  0  1  rg\n 0  0  m\n"
                 " 0  3  l\n 4  3  l\n f\n Q\n"},
        {"side without its flag is skipped, empty corner still filled", noTopOtherRight,
         start + " 2  w\n 0  0  1  RG\n 100  1  m\n 0  1  l\n S\n 0  1  0  RG\n 99  50  m\n"
                 " 99  2  l\n S\n 0  1  0  rg\n 100  50  m\n 100  50  l\n 98  50  l\n f\n"
                 " 100  0  m\n 100  2  l\n 98  2  l\n f\n 0  0  1  RG\n 1  50  m\n 1  0  l\n S\n"
                 " Q\n"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(drawn(testCase.rectangle), testCase.bytes);
    }
}

TEST(BorderedRectanglesTest, VariableBordersStayInsideWhateverTheCornerOrder) {
    // As with a uniform border, the corners may be given in any order; the borders are drawn
    // inside the box, each colour on its side.
    Rectangle r = variable(BLUE, GREEN, Color::RED, Color::BLACK);
    r.setBorderWidthTop(1);
    r.setBorderWidthLeft(3);
    const std::string expected = drawn(r);
    for (bool swapX : {false, true}) {
        for (bool swapY : {false, true}) {
            SCOPED_TRACE(testing::Message() << "swap x " << swapX << ", swap y " << swapY);
            // The copy keeps every per-side width and colour; only the corner fields are
            // exchanged.
            Rectangle swapped = r;
            if (swapX) {
                swapped.left = r.right;
                swapped.right = r.left;
            }
            if (swapY) {
                swapped.bottom = r.top;
                swapped.top = r.bottom;
            }
            EXPECT_EQ(drawn(swapped), expected);
        }
    }
}

// Only checks that outputContents does not throw after a rectangle whose variable borders write
// their own q and Q.
TEST(BorderedRectanglesTest, VariableBordersLeaveTheStateBalanced) {
    PageFixture page;
    page.contents.rectangle(variable(BLUE, GREEN, BLUE, GREEN));
    EXPECT_NO_THROW(page.contents.outputContents());
}

// A red outline on the given box, a white fill inset by half a point, grey lines along bottom and
// right and then along left and top, and a black left-and-top line a further point inside; each
// stroke restates 1 w and 0 J, and the swapped corners below give the same bytes.
TEST(BorderedRectanglesTest, TextField) {
    const std::string expected =
        " 1  0  0  RG\n 1  w\n 0  J\n 10  20  100  30  re\n S\n"
        " 1  w\n 0  J\n 1  g\n 10.5  20.5  99  29  re\n f\n"
        " 0.50196  G\n 1  w\n 0  J\n 11  21.5  m\n 108.5  21.5  l\n 108.5  49  l\n S\n"
        " 1  w\n 0  J\n 11  21  m\n 11  49  l\n 109  49  l\n S\n"
        " 0  G\n 1  w\n 0  J\n 12  22  m\n 12  48  l\n 108  48  l\n S\n";
    PageFixture page;
    EXPECT_EQ(page.bytesOf([](PDFContents& c) { c.drawTextField(10, 20, 110, 50); }), expected);
    PageFixture swapped;
    EXPECT_EQ(swapped.bytesOf([](PDFContents& c) { c.drawTextField(110, 50, 10, 20); }), expected);
}

} // namespace
