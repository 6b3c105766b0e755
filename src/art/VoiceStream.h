#pragma once
// One placed voice of a sound recipe (its source copies, filters, drive and
// envelope), rendered a block at a time. Every source copy, filter and the
// envelope keep their state between blocks, so the samples are exactly those
// of rendering all n at once, in any split into blocks; the memory is that
// state (a pluck keeps one period of its string), not n samples.
#include <cstddef>
#include <memory>
#include <vector>

#include "art/SoundRecipe.h"
#include "art/SynthRng.h"

namespace art {

class VoiceStream {
public:
    // `n` samples at `rate`, lasting `dur` seconds (the envelope's and the
    // glides' length); `rng` is where the first copy's draws start.
    VoiceStream(const Voice& voice, size_t n, double rate, double dur, SynthRng rng);
    ~VoiceStream();
    VoiceStream(const VoiceStream&) = delete;
    VoiceStream& operator=(const VoiceStream&) = delete;

    // The voice's next `count` samples (at most left()) into out, replacing what was there.
    void render(double* out, size_t count);
    size_t left() const { return _n - _next; }

private:
    struct Copy;
    struct Filter;

    void addCopy(Copy& copy, double* out, size_t count) const;
    double control(size_t i) const;

    const Voice& _voice;
    const size_t _n;
    const double _rate, _dur;
    std::vector<std::pair<double, double>> _partials;  // (ratio, amplitude); at least the fundamental
    std::vector<Copy> _copies;
    std::vector<Filter> _filters;
    double _driveNorm;
    double _ampA = 0, _ampB = 0;  // the envelope at the last control point and the next
    size_t _next = 0;             // index of the next sample
};

}  // namespace art
