/*
 * Turns a broken contract into an exception carrying the caller's message.
 */
#include "core/Assert.h"

void Assert(bool condition, const std::string& message) {
    if (!condition) throw AssertionError(message);
}
