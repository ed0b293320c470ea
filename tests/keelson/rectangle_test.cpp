/*
 * Tests Rectangle's border rules. The flags are a bit set of sides, where -1 means undefined.
 * There is one overall border width, and each side has its own width, which falls back to the
 * overall width only when it is exactly -1. bordered builds a 100×50 rectangle from flags, an
 * overall width and four own widths, which default to -1.
 */
#include "keelson/Rectangle.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using Keelson::Rectangle;

namespace {

// Flags, the border width and the four own widths (left, right, top, bottom).
Rectangle bordered(int flags, float width, std::array<float, 4> own = {-1, -1, -1, -1}) {
    Rectangle r(0, 0, 100, 50);
    r.setBorder(flags);
    r.setBorderWidth(width);
    r.setBorderWidthLeft(own[0]);
    r.setBorderWidthRight(own[1]);
    r.setBorderWidthTop(own[2]);
    r.setBorderWidthBottom(own[3]);
    return r;
}

TEST(RectangleTest, HasBordersNeedsFlagsAndSomePositiveWidth) {
    struct Case {
        const char* name;
        Rectangle r;
        bool hasBorders;
    };
    // hasBorders needs flags that are defined and nonzero, plus some positive width: the overall
    // width or any own width, even on a side not flagged (flags 1 with a left width of 3). Flags
    // 16 carry no side bit, yet still count.
    const std::vector<Case> cases = {
        {"box with width", bordered(15, 1), true},
        {"one side with width", bordered(2, 0.5f), true},
        {"no flags", bordered(0, 1), false},
        {"undefined flags", bordered(-1, 1), false},
        {"border width zero", bordered(15, 0), false},
        {"border width undefined", bordered(15, -1), false},
        {"own width of an unflagged side still counts", bordered(1, -1, {3, -1, -1, -1}), true},
        {"negative own widths", bordered(15, -1, {-2, -3, 0, -1}), false},
        {"flags without side bits", bordered(16, 2), true},
        {"new rectangle", Rectangle(0, 0, 10, 10), false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(testCase.r.hasBorders(), testCase.hasBorders);
    }
}

TEST(RectangleTest, HasBorderNeedsEveryGivenBit) {
    struct Case {
        int flags;
        int sides;
        bool has;
    };
    // hasBorder is true only when the flags hold every bit of the sides asked for. -1 has none,
    // while -2 has LEFT. BOX is not contained in 7 or 16, but is in 15 and 31.
    const std::vector<Case> cases = {
        {15, Rectangle::BOX, true},   {15, Rectangle::TOP, true},  {7, Rectangle::BOX, false},
        {12, Rectangle::RIGHT, true}, {12, Rectangle::TOP, false}, {12, 12, true},
        {0, Rectangle::TOP, false},   {-1, Rectangle::BOX, false}, {-1, Rectangle::TOP, false},
        {-2, Rectangle::LEFT, true},  {16, Rectangle::BOX, false}, {31, Rectangle::BOX, true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::Message() << testCase.flags << " has " << testCase.sides);
        EXPECT_EQ(bordered(testCase.flags, 1).hasBorder(testCase.sides), testCase.has);
    }
}

TEST(RectangleTest, SideWidthsComeFromTheFlagsTheirOwnWidthOrTheBorderWidth) {
    struct Case {
        const char* name;
        Rectangle r;
        std::array<float, 4> widths; // left, right, top, bottom
    };
    // An unflagged side is 0 whatever its own width. Otherwise only an own width of exactly -1
    // falls back, so -0.5 and -2 are returned as they are. Example: TOP|LEFT with width 2 and own
    // widths {5, 5, -1, 5} gives left 5, right 0, top 2 and bottom 0.
    const std::vector<Case> cases = {
        {"all from the border width", bordered(15, 2), {2, 2, 2, 2}},
        {"own widths win", bordered(15, 2, {1, 3, 0, 4}), {1, 3, 0, 4}},
        {"only exactly -1 falls back", bordered(15, 2, {-1, -0.5f, -2, -1}), {2, -0.5f, -2, 2}},
        {"unflagged sides are 0",
         bordered(Rectangle::TOP | Rectangle::LEFT, 2, {5, 5, -1, 5}),
         {5, 0, 2, 0}},
        {"undefined flags give 0", bordered(-1, 2, {5, 5, 5, 5}), {0, 0, 0, 0}},
        {"no flags give 0", bordered(0, 2), {0, 0, 0, 0}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const Rectangle& r = testCase.r;
        EXPECT_EQ(r.getBorderWidthLeft(), testCase.widths[0]);
        EXPECT_EQ(r.getBorderWidthRight(), testCase.widths[1]);
        EXPECT_EQ(r.getBorderWidthTop(), testCase.widths[2]);
        EXPECT_EQ(r.getBorderWidthBottom(), testCase.widths[3]);
    }
}

} // namespace
