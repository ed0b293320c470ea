/*
 * Checks permissionsRestricted against a table of revision and P pairs, each P built from -4 with
 * chosen 1-based bits cleared. The table expects bits 3 to 6 to count for revision 2, and bits 9
 * to 12 to count for revision 3 but not for revision 2. Bits 7, 8, 13, 20 and 32 never count.
 */
#include <toolkit/qv_toolkit.h>

#include <gtest/gtest.h>

#include <vector>

using QVZentadocCP::permissionsRestricted;

namespace {

// P with the given 1-based bits cleared from "everything allowed" (-4: bits 1 and 2 clear).
int without(std::initializer_list<int> bits) {
    // As unsigned, -4 has every bit set except the two lowest; without({3}) clears bit index 2,
    // giving -8.
    unsigned p = static_cast<unsigned>(-4);
    for (int bit : bits) {
        p &= ~(1U << (bit - 1));
    }
    return static_cast<int>(p);
}

struct Case {
    int revision;
    int permissions;
    bool restricted;
};

TEST(PermissionsTest, RestrictedWhenAnyRightOfTheRevisionIsWithheld) {
    const std::vector<Case> cases = {
        {2, -4, false},
        {2, without({3}), true},
        {2, without({4}), true},
        {2, without({5}), true},
        {2, without({6}), true},
        {2, without({9, 10, 11, 12}), false},
        {3, -4, false},
        {3, without({3}), true},
        {3, without({9}), true},
        {3, without({10}), true},
        {3, without({11}), true},
        {3, without({12}), true},
        {4, without({5}), true},
        {6, -4, false},
        {6, without({12}), true},
        {6, without({7, 8}), false}, // reserved bits carry no right
        {6, without({13, 20, 32}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "R=" << c.revision << " P=" << c.permissions);
        EXPECT_EQ(permissionsRestricted(c.revision, c.permissions), c.restricted);
    }
}

} // namespace
