#pragma once
// The synthesiser's random numbers: small, fast and the same on every
// platform (std distributions are not). A SplitMix64 counter, so jumping
// ahead by any number of draws is exact and free (skip).
#include <cstdint>

namespace art {

class SynthRng {
public:
    explicit SynthRng(uint64_t seed) : _s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next() {
        uint64_t z = (_s += STEP);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double bipolar() { return 2.0 * uniform() - 1.0; }
    // The state after `draws` more calls of next().
    void skip(uint64_t draws) { _s += draws * STEP; }

private:
    static constexpr uint64_t STEP = 0x9E3779B97F4A7C15ull;
    uint64_t _s;
};

}  // namespace art
