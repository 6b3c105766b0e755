#pragma once
// Core::Random: the game's random numbers. One std::mt19937_64 for the run,
// seeded once from the system on first use; tests and the scenario runner's
// `seed S` fix the seed so a run repeats exactly. Game thread only.
#include <cstdint>

namespace Core {

class Random {
public:
    // min + floor(r * (max - min + 1)) with r uniform in [0, 1): both bounds included.
    static int intValue(int min = 1, int max = 100);
    // Uniform in [0, 1), 53 random bits.
    static double value();
    // Restarts the sequence from `s`.
    static void seed(uint64_t s);
};

}  // namespace Core
