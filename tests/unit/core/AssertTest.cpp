/*
 * Assert returns quietly on a true condition, with or without a message; on a false one it throws
 * an AssertionError that carries the message unchanged, even when empty, and can be caught as
 * std::logic_error.
 */
#include "core/Assert.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Assert, TrueConditionDoesNothing) {
    EXPECT_NO_THROW(Assert(true));
    EXPECT_NO_THROW(Assert(true, "Invalid solution."));
}

TEST(Assert, FalseConditionThrowsWithTheMessage) {
    for (const std::string message : {"Solution must include all sprites.", "Invalid solution.", ""}) {
        try {
            Assert(false, message);
            FAIL() << "no error for \"" << message << "\"";
        } catch (const AssertionError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    // A programming fault, not a runtime condition.
    EXPECT_THROW(Assert(false), std::logic_error);
}
