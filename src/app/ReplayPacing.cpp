/*
 * Turns the time elapsed in a glide into a point on a straight, eased line.
 */
#include "app/ReplayPacing.h"

#include <algorithm>

namespace app {

double ReplayPacing::ease(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

runtime::Point ReplayPacing::glideAt(runtime::Point from, runtime::Point to, double elapsedMs, double durationMs) {
    // A zero duration counts as arrived; 100 of 400 ms gives k = 0.15625.
    double k = durationMs <= 0 ? 1 : ease(elapsedMs / durationMs);
    return {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k};
}

}  // namespace app
