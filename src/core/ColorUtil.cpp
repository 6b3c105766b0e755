#include "core/ColorUtil.h"

#include <cmath>

namespace Core {

namespace {

int channel(double ink, double k) {
    // Kept as two steps in double: 2.55 * 50 is 127.49999999999999, which must
    // round down to 127 (so C = 50 gives R = 128).
    const double product = 2.55 * (ink + k);
    const double rounded = std::floor(product + 0.5);
    const double value = 255.0 - rounded;
    return value < 0 ? 0 : static_cast<int>(value);
}

}  // namespace

RGB ColorUtil::CMYKtoRGB(double c, double m, double y, double k) {
    return {channel(c, k), channel(m, k), channel(y, k)};
}

}  // namespace Core
