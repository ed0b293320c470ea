// The main() of every test program: each process, and so each test that ctest runs, gets its own
// per-user state before any test starts (see IsolatedUserState.h).

#include "IsolatedUserState.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testsupport::IsolatedUserState isolation;
    return RUN_ALL_TESTS();
}
