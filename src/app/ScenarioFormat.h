#pragma once
// Small formatting rules shared by the scenario commands and their messages.
#include <cmath>
#include <sstream>
#include <string>

namespace app {

// A number as a scenario writes it: 1, 0.5, 102.5.
inline std::string formatNumber(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// A rotation in whole degrees, 0 to 359 (rotations compare modulo 360).
inline int wholeDegrees(double deg) {
    long r = std::lround(deg) % 360;
    return static_cast<int>(r < 0 ? r + 360 : r);
}

}  // namespace app
