#include "core/Random.h"

#include <cmath>
#include <random>

namespace Core {

namespace {

std::mt19937_64& engine() {
    static std::mt19937_64 e{std::random_device{}()};
    return e;
}

}  // namespace

double Random::value() {
    // The top 53 bits scaled by 2^-53: never 1.0, unlike some generate_canonical
    // implementations, and the same on every standard library.
    return static_cast<double>(engine()() >> 11) * 0x1.0p-53;
}

int Random::intValue(int min, int max) {
    const double span = static_cast<double>(max) - static_cast<double>(min) + 1.0;
    return static_cast<int>(static_cast<double>(min) + std::floor(value() * span));
}

void Random::seed(uint64_t s) {
    engine().seed(s);
}

}  // namespace Core
