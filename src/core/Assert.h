#pragma once
// Assert guards programming contracts (a puzzle's solution of the wrong length).
// The error it raises is not meant to be caught.
#include <stdexcept>
#include <string>

class AssertionError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Throws AssertionError carrying exactly `message` when `condition` is false.
void Assert(bool condition, const std::string& message = "");
