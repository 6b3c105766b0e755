#include "art/VoiceStream.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace art {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double MIN_ATTACK = 0.0005;   // against clicks at a layer's start
constexpr double MIN_RELEASE = 0.002;   // and at its end
constexpr size_t COEFF_STEP = 16;       // samples between filter coefficient and envelope updates

class Biquad {
public:
    void set(FilterKind kind, double hz, double q, double rate) {
        hz = std::clamp(hz, 10.0, 0.45 * rate);
        double w0 = 2 * PI * hz / rate;
        double c = std::cos(w0), alpha = std::sin(w0) / (2 * q);
        double b0, b1, b2;
        switch (kind) {
        case FilterKind::LOWPASS: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
        case FilterKind::HIGHPASS: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
        default: b0 = alpha; b1 = 0; b2 = -alpha; break;
        }
        double a0 = 1 + alpha;
        _b0 = b0 / a0; _b1 = b1 / a0; _b2 = b2 / a0;
        _a1 = -2 * c / a0; _a2 = (1 - alpha) / a0;
    }
    double run(double x) {
        double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
        _x2 = _x1; _x1 = x; _y2 = _y1; _y1 = y;
        return y;
    }

private:
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// Band-limited step correction for saw and square (polyBLEP).
double polyBlep(double t, double dt) {
    if (t < dt) { t /= dt; return t + t - t * t - 1; }
    if (t > 1 - dt) { t = (t - 1) / dt; return t * t + t + t + 1; }
    return 0;
}

double envelopeAt(const Envelope& e, double t, double dur) {
    double attack = std::max(e.attack, MIN_ATTACK);
    double release = std::min(std::max(e.release, MIN_RELEASE), dur);
    double v;
    if (t < attack) v = t / attack;
    else if (e.decay > 0) v = e.sustain + (1 - e.sustain) * std::exp(-5.0 * (t - attack) / e.decay);
    else v = e.sustain;
    double untilEnd = dur - t;
    if (untilEnd < release) {
        double r = std::max(0.0, untilEnd / release);
        v *= r * r;
    }
    return v;
}

}  // namespace

// One detuned copy of the voice's source and what it keeps between blocks.
struct VoiceStream::Copy {
    explicit Copy(SynthRng start) : rng(start) {}
    SynthRng rng;
    double detune = 1;
    double phase = 0;            // saw, square, triangle
    std::vector<double> phases;  // sine: each partial keeps its own phase
    std::array<double, 7> pink{};  // pink: the filter's b0..b6
    double brown = 0;            // brown: the integrator
    double burst = 0;            // crackle: the decaying impulse
    // Pluck: the string's last samples, a ring of a power of two at least
    // one period and three long (the read reaches a period and one back).
    double period = 0;
    size_t excite = 0;
    std::vector<double> ring;
    size_t mask = 0;
};

struct VoiceStream::Filter {
    const FilterSpec* spec;
    double ratio;  // of the cutoff's glide
    Biquad biquad;
};

VoiceStream::VoiceStream(const Voice& voice, size_t n, double rate, double dur, SynthRng rng)
    : _voice(voice), _n(n), _rate(rate), _dur(dur), _partials(voice.partials),
      _driveNorm(voice.drive > 0 ? 1.0 / std::tanh(voice.drive) : 1.0) {
    if (_partials.empty()) _partials.emplace_back(1.0, 1.0);
    // The copies draw from one generator in turn: each starts where the one
    // before ended, so its start is found by counting that one's draws.
    for (int c = 0; c < voice.voices; ++c) {
        double cents = voice.voices > 1 ? voice.spreadCents * (double(c) / (voice.voices - 1) - 0.5) : 0.0;
        Copy copy(rng);
        copy.detune = std::pow(2.0, cents / 1200.0);
        switch (voice.wave) {
        case Wave::SINE: copy.phases.assign(_partials.size(), 0.0); break;
        case Wave::SQUARE:
        case Wave::SAW:
        case Wave::TRIANGLE: copy.phase = rng.uniform(); break;
        case Wave::NOISE:
        case Wave::PINK:
        case Wave::BROWN: rng.skip(n); break;  // one draw a sample
        case Wave::CRACKLE:
            if (c + 1 < voice.voices) {  // two draws a sample, four on an impulse
                const double p = voice.density / rate;
                for (size_t i = 0; i < n; ++i) {
                    if (rng.uniform() < p) rng.skip(2);
                    rng.skip(1);
                }
            }
            break;
        case Wave::PLUCK: {
            // Karplus-Strong string with a fractional delay, so high notes stay in
            // tune; the two-point average adds half a sample to the period.
            copy.period = std::max(2.0, rate / (voice.freqFrom * copy.detune) - 0.5);
            copy.excite = std::min(n, size_t(std::ceil(copy.period)) + 1);
            size_t size = 1;
            while (size < size_t(std::ceil(copy.period)) + 3) size *= 2;
            copy.ring.assign(size, 0.0);
            copy.mask = size - 1;
            double prev = 0;
            for (size_t i = 0; i < copy.excite; ++i) {  // a softened noise burst excites the string
                prev = 0.5 * prev + 0.5 * rng.bipolar();
                copy.ring[i] = prev;
            }
            break;
        }
        }
        _copies.push_back(std::move(copy));
    }
    for (const auto& f : voice.filters) {
        Filter filter{&f, f.toHz / f.fromHz, {}};
        filter.biquad.set(f.kind, f.fromHz, f.q, rate);
        _filters.push_back(filter);
    }
    _ampA = _ampB = control(0);
}

VoiceStream::~VoiceStream() = default;

// Envelope and tremolo are exact every COEFF_STEP samples and linear in between.
double VoiceStream::control(size_t i) const {
    double t = double(std::min(i, _n - 1)) / _rate;
    double amp = envelopeAt(_voice.env, t, _dur);
    if (_voice.tremoloDepth > 0) amp *= 1 - _voice.tremoloDepth * (0.5 - 0.5 * std::cos(2 * PI * _voice.tremoloHz * t));
    return amp;
}

void VoiceStream::addCopy(Copy& copy, double* out, size_t count) const {
    const Voice& v = _voice;
    const double rate = _rate;
    const size_t begin = _next, end = _next + count;
    const double nyquist = rate / 2;
    const double glide = v.freqTo / v.freqFrom;
    auto freqAt = [&](double t) {
        double f = v.freqFrom * copy.detune * (glide == 1 ? 1.0 : std::pow(glide, std::min(t / _dur, 1.0)));
        if (v.vibratoSemitones > 0) f *= std::pow(2.0, v.vibratoSemitones * std::sin(2 * PI * v.vibratoHz * t) / 12.0);
        return f;
    };
    switch (v.wave) {
    case Wave::SINE:
    case Wave::SQUARE:
    case Wave::SAW:
    case Wave::TRIANGLE: {
        double phase = copy.phase;
        // Without glide or vibrato the frequency is the same every sample: worked out once.
        const bool steady = glide == 1 && !(v.vibratoSemitones > 0);
        const double steadyF = freqAt(0), steadyDt = steadyF / rate;
        for (size_t i = begin; i < end; ++i) {
            double t = i / rate;
            double f = steady ? steadyF : freqAt(t);
            double dt = steady ? steadyDt : f / rate;
            double s = 0;
            switch (v.wave) {
            case Wave::SINE:
                for (size_t p = 0; p < _partials.size(); ++p) {
                    double ratio = _partials[p].first;
                    if (ratio * f < nyquist) s += _partials[p].second * std::sin(2 * PI * copy.phases[p]);
                    copy.phases[p] += ratio * dt;
                    copy.phases[p] -= std::floor(copy.phases[p]);
                }
                break;
            case Wave::SAW: s = 2 * phase - 1 - polyBlep(phase, dt); break;
            case Wave::SQUARE:
                s = (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 0.5, 1.0), dt);
                break;
            default: s = 1 - 4 * std::abs(phase - 0.5); break;
            }
            out[i - begin] += s;
            phase += dt;
            phase -= std::floor(phase);
        }
        copy.phase = phase;
        break;
    }
    case Wave::NOISE: {
        SynthRng rng = copy.rng;
        for (size_t j = 0; j < count; ++j) out[j] += rng.bipolar();
        copy.rng = rng;
        break;
    }
    case Wave::PINK: {
        // Local copies of the state (out might alias it, as far as the compiler knows).
        auto [b0, b1, b2, b3, b4, b5, b6] = copy.pink;
        SynthRng rng = copy.rng;
        for (size_t j = 0; j < count; ++j) {
            double w = rng.bipolar();
            b0 = 0.99886 * b0 + w * 0.0555179; b1 = 0.99332 * b1 + w * 0.0750759;
            b2 = 0.96900 * b2 + w * 0.1538520; b3 = 0.86650 * b3 + w * 0.3104856;
            b4 = 0.55000 * b4 + w * 0.5329522; b5 = -0.7616 * b5 - w * 0.0168980;
            out[j] += 0.2 * (b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362);
            b6 = w * 0.115926;
        }
        copy.pink = {b0, b1, b2, b3, b4, b5, b6};
        copy.rng = rng;
        break;
    }
    case Wave::BROWN: {
        double y = copy.brown;
        SynthRng rng = copy.rng;
        for (size_t j = 0; j < count; ++j) {
            y = 0.995 * y + 0.06 * rng.bipolar();
            out[j] += 2.5 * y;
        }
        copy.brown = y;
        copy.rng = rng;
        break;
    }
    case Wave::CRACKLE: {
        const double p = v.density / rate;
        const double fall = std::exp(-1.0 / (0.0008 * rate));
        double burst = copy.burst;
        SynthRng rng = copy.rng;
        for (size_t j = 0; j < count; ++j) {
            if (rng.uniform() < p) {
                double u = rng.uniform();
                burst += (0.25 + 0.75 * u * u) * (rng.uniform() < 0.5 ? -1 : 1);
            }
            out[j] += burst * (0.6 + 0.4 * rng.bipolar());
            burst *= fall;
        }
        copy.burst = burst;
        copy.rng = rng;
        break;
    }
    case Wave::PLUCK: {
        double* y = copy.ring.data();
        const size_t mask = copy.mask;
        auto at = [&](double x) {
            size_t i0 = size_t(x);
            double frac = x - double(i0);
            return y[i0 & mask] + frac * (y[(i0 + 1) & mask] - y[i0 & mask]);
        };
        for (size_t i = begin; i < end; ++i) {
            if (i >= copy.excite) {
                double back = double(i) - copy.period;
                y[i & mask] = v.damp * 0.5 * (at(back) + at(back - 1));
            }
            out[i - begin] += 1.6 * y[i & mask];
        }
        break;
    }
    }
}

void VoiceStream::render(double* out, size_t count) {
    std::fill(out, out + count, 0.0);
    for (auto& copy : _copies) addCopy(copy, out, count);
    if (_voice.voices > 1) {
        double g = 1.0 / std::sqrt(double(_voice.voices));
        for (size_t j = 0; j < count; ++j) out[j] *= g;
    }
    for (auto& f : _filters) {
        Biquad biquad = f.biquad;  // a local copy, as out might alias it
        for (size_t j = 0; j < count; ++j) {
            size_t i = _next + j;
            if (f.ratio != 1 && i % COEFF_STEP == 0)
                biquad.set(f.spec->kind, f.spec->fromHz * std::pow(f.ratio, std::min(i / _rate / _dur, 1.0)), f.spec->q, _rate);
            out[j] = biquad.run(out[j]);
        }
        f.biquad = biquad;
    }
    const double drive = _voice.drive;
    double ampA = _ampA, ampB = _ampB;
    for (size_t j = 0; j < count; ++j) {
        size_t i = _next + j;
        double s = out[j];
        if (drive > 0) s = std::tanh(drive * s) * _driveNorm;
        size_t phase = i % COEFF_STEP;
        if (phase == 0) {
            ampA = control(i);
            ampB = control(i + COEFF_STEP);
        }
        out[j] = s * (ampA + (ampB - ampA) * (double(phase) / COEFF_STEP));
    }
    _ampA = ampA;
    _ampB = ampB;
    _next += count;
}

}  // namespace art
