/*
 * Checks Color: a default-made colour is the null colour, and alpha defaults to 255. Equality
 * compares red, green, blue, alpha and nullness, and the fixed colours have their listed
 * components.
 */
#include "keelson/Color.h"

#include <gtest/gtest.h>

#include <vector>

using Keelson::Color;

namespace {

TEST(ColorTest, DefaultColourIsNull) {
    Color none;
    EXPECT_TRUE(none.isNULL());
    EXPECT_TRUE(Color::NULL_COLOR.isNULL());
    EXPECT_FALSE(Color(0, 0, 0).isNULL());
}

TEST(ColorTest, EqualityComparesAllComponentsAndNullness) {
    struct Case {
        const char* name;
        Color a;
        Color b;
        bool equal;
    };
    // The null colour differs even from black with alpha 0, so nullness is compared apart from the
    // components. Each case is checked both ways round.
    const std::vector<Case> cases = {
        {"same", Color(10, 20, 30), Color(10, 20, 30), true},
        {"alpha defaults to 255", Color(10, 20, 30), Color(10, 20, 30, 255), true},
        {"red differs", Color(11, 20, 30), Color(10, 20, 30), false},
        {"green differs", Color(10, 21, 30), Color(10, 20, 30), false},
        {"blue differs", Color(10, 20, 31), Color(10, 20, 30), false},
        {"alpha differs", Color(10, 20, 30, 0), Color(10, 20, 30), false},
        {"null and black", Color(), Color(0, 0, 0, 0), false},
        {"two nulls", Color(), Color(), true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(testCase.a.equals(testCase.b), testCase.equal);
        EXPECT_EQ(testCase.b.equals(testCase.a), testCase.equal);
    }
}

TEST(ColorTest, FixedColoursHaveTheirComponents) {
    EXPECT_TRUE(Color::BLACK.equals(Color(0, 0, 0, 255)));
    EXPECT_TRUE(Color::WHITE.equals(Color(255, 255, 255, 255)));
    EXPECT_TRUE(Color::GRAY.equals(Color(128, 128, 128, 255)));
    EXPECT_TRUE(Color::RED.equals(Color(255, 0, 0, 255)));
}

} // namespace
