/*
 * Defines two expectation macros on one function template that runs the statement, catches
 * whatever it throws and checks its what() against the expected text. The macros wrap the
 * statement in a capturing lambda and pass the stringised type name for messages. The last
 * argument picks an exact or a substring comparison. The result goes to EXPECT_TRUE, so a failure
 * reports the built message and the test goes on.
 */
#pragma once

// EXPECT_THROW_MSG(statement, type, message): the statement throws type (or a subclass) whose
// what() is message exactly. EXPECT_THROW_CONTAINING(statement, type, part): its what()
// contains part (a file name, a font name).

#include <gtest/gtest.h>

#include <exception>
#include <string>

namespace TestSupport::detail {

template <typename Exception, typename Statement>
::testing::AssertionResult throwsWith(Statement&& statement, const char* typeName,
                                      const std::string& expected, bool whole) {
    try {
        statement();
    } catch (...) {
        try {
            // Rethrowing inside a second try lets a typed handler come before catch (...), so a
            // statement that throws some other exception is reported as a failure instead of
            // escaping the test.
            throw;
        } catch (const Exception& error) {
            const std::string what = error.what();
            if (whole ? what == expected : what.find(expected) != std::string::npos)
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure()
                   << "threw " << typeName << " with the message \"" << what << "\"; expected "
                   << (whole ? "" : "one containing ") << "\"" << expected << "\"";
        } catch (...) {
            return ::testing::AssertionFailure() << "threw an exception other than " << typeName;
        }
    }
    return ::testing::AssertionFailure() << "threw nothing; expected " << typeName;
}

} // namespace TestSupport::detail

#define EXPECT_THROW_MSG(statement, exception, message)                                            \
    EXPECT_TRUE((::TestSupport::detail::throwsWith<exception>([&] { statement; }, #exception,      \
                                                              message, true)))

#define EXPECT_THROW_CONTAINING(statement, exception, part)                                        \
    EXPECT_TRUE((::TestSupport::detail::throwsWith<exception>([&] { statement; }, #exception,      \
                                                              part, false)))
