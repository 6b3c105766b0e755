#include "art/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace art {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double MIN_ATTACK = 0.0005;   // against clicks at a layer's start
constexpr double MIN_RELEASE = 0.002;   // and at its end
constexpr int COEFF_STEP = 16;          // samples between filter coefficient updates

// Small, fast and the same on every platform (std distributions are not).
class Rng {
public:
    explicit Rng(uint64_t seed) : _s(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t next() {
        uint64_t z = (_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double bipolar() { return 2.0 * uniform() - 1.0; }

private:
    uint64_t _s;
};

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

// One source copy (no filters, no envelope) into out (added).
void renderSource(const Voice& v, double cents, std::vector<double>& out, double rate, double dur, Rng& rng) {
    const size_t n = out.size();
    const double nyquist = rate / 2;
    const double detune = std::pow(2.0, cents / 1200.0);
    const double glide = v.freqTo / v.freqFrom;
    auto freqAt = [&](double t) {
        double f = v.freqFrom * detune * (glide == 1 ? 1.0 : std::pow(glide, std::min(t / dur, 1.0)));
        if (v.vibratoSemitones > 0) f *= std::pow(2.0, v.vibratoSemitones * std::sin(2 * PI * v.vibratoHz * t) / 12.0);
        return f;
    };
    switch (v.wave) {
    case Wave::SINE:
    case Wave::SQUARE:
    case Wave::SAW:
    case Wave::TRIANGLE: {
        double phase = v.wave == Wave::SINE ? 0.0 : rng.uniform();
        std::vector<std::pair<double, double>> partials = v.partials;
        if (partials.empty()) partials.emplace_back(1.0, 1.0);
        std::vector<double> phases(partials.size(), 0.0);  // each partial keeps its own phase
        for (size_t i = 0; i < n; ++i) {
            double t = i / rate;
            double f = freqAt(t);
            double dt = f / rate;
            double s = 0;
            switch (v.wave) {
            case Wave::SINE:
                for (size_t p = 0; p < partials.size(); ++p) {
                    double ratio = partials[p].first;
                    if (ratio * f < nyquist) s += partials[p].second * std::sin(2 * PI * phases[p]);
                    phases[p] += ratio * dt;
                    phases[p] -= std::floor(phases[p]);
                }
                break;
            case Wave::SAW: s = 2 * phase - 1 - polyBlep(phase, dt); break;
            case Wave::SQUARE:
                s = (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 0.5, 1.0), dt);
                break;
            default: s = 1 - 4 * std::abs(phase - 0.5); break;
            }
            out[i] += s;
            phase += dt;
            phase -= std::floor(phase);
        }
        break;
    }
    case Wave::NOISE:
        for (size_t i = 0; i < n; ++i) out[i] += rng.bipolar();
        break;
    case Wave::PINK: {
        double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
        for (size_t i = 0; i < n; ++i) {
            double w = rng.bipolar();
            b0 = 0.99886 * b0 + w * 0.0555179; b1 = 0.99332 * b1 + w * 0.0750759;
            b2 = 0.96900 * b2 + w * 0.1538520; b3 = 0.86650 * b3 + w * 0.3104856;
            b4 = 0.55000 * b4 + w * 0.5329522; b5 = -0.7616 * b5 - w * 0.0168980;
            out[i] += 0.2 * (b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362);
            b6 = w * 0.115926;
        }
        break;
    }
    case Wave::BROWN: {
        double y = 0;
        for (size_t i = 0; i < n; ++i) {
            y = 0.995 * y + 0.06 * rng.bipolar();
            out[i] += 2.5 * y;
        }
        break;
    }
    case Wave::CRACKLE: {
        const double p = v.density / rate;
        const double fall = std::exp(-1.0 / (0.0008 * rate));
        double burst = 0;
        for (size_t i = 0; i < n; ++i) {
            if (rng.uniform() < p) {
                double u = rng.uniform();
                burst += (0.25 + 0.75 * u * u) * (rng.uniform() < 0.5 ? -1 : 1);
            }
            out[i] += burst * (0.6 + 0.4 * rng.bipolar());
            burst *= fall;
        }
        break;
    }
    case Wave::PLUCK: {
        // Karplus-Strong string with a fractional delay, so high notes stay in
        // tune; the two-point average adds half a sample to the period.
        const double period = std::max(2.0, rate / (v.freqFrom * detune) - 0.5);
        const size_t excite = std::min(n, size_t(std::ceil(period)) + 1);
        std::vector<double> y(n, 0.0);
        double prev = 0;
        for (size_t i = 0; i < excite; ++i) {  // a softened noise burst excites the string
            prev = 0.5 * prev + 0.5 * rng.bipolar();
            y[i] = prev;
        }
        auto at = [&](double x) {
            size_t i0 = size_t(x);
            double frac = x - double(i0);
            return y[i0] + frac * (y[i0 + 1] - y[i0]);
        };
        for (size_t i = excite; i < n; ++i) {
            double back = double(i) - period;
            y[i] = v.damp * 0.5 * (at(back) + at(back - 1));
        }
        for (size_t i = 0; i < n; ++i) out[i] += 1.6 * y[i];
        break;
    }
    }
}

std::vector<double> renderVoice(const Voice& v, size_t n, double rate, double dur, Rng& rng) {
    std::vector<double> buf(n, 0.0);
    for (int c = 0; c < v.voices; ++c) {
        double cents = v.voices > 1 ? v.spreadCents * (double(c) / (v.voices - 1) - 0.5) : 0.0;
        renderSource(v, cents, buf, rate, dur, rng);
    }
    if (v.voices > 1) {
        double g = 1.0 / std::sqrt(double(v.voices));
        for (auto& s : buf) s *= g;
    }
    for (const auto& f : v.filters) {
        Biquad bq;
        double ratio = f.toHz / f.fromHz;
        bq.set(f.kind, f.fromHz, f.q, rate);
        for (size_t i = 0; i < n; ++i) {
            if (ratio != 1 && i % COEFF_STEP == 0)
                bq.set(f.kind, f.fromHz * std::pow(ratio, std::min(i / rate / dur, 1.0)), f.q, rate);
            buf[i] = bq.run(buf[i]);
        }
    }
    const double driveNorm = v.drive > 0 ? 1.0 / std::tanh(v.drive) : 1.0;
    // Envelope and tremolo are exact every COEFF_STEP samples and linear in between.
    auto control = [&](size_t i) {
        double t = double(std::min(i, n - 1)) / rate;
        double amp = envelopeAt(v.env, t, dur);
        if (v.tremoloDepth > 0) amp *= 1 - v.tremoloDepth * (0.5 - 0.5 * std::cos(2 * PI * v.tremoloHz * t));
        return amp;
    };
    double ampA = control(0), ampB = ampA;
    for (size_t i = 0; i < n; ++i) {
        double s = buf[i];
        if (v.drive > 0) s = std::tanh(v.drive * s) * driveNorm;
        size_t phase = i % COEFF_STEP;
        if (phase == 0) {
            ampA = control(i);
            ampB = control(i + COEFF_STEP);
        }
        buf[i] = s * (ampA + (ampB - ampA) * (double(phase) / COEFF_STEP));
    }
    return buf;
}

// The whole mix, before its scale to the peak: `scale` is set to that.
std::vector<double> renderMix(const SoundRecipe& recipe, const std::atomic<bool>* cancel, double& scale) {
    const double rate = recipe.sampleRate;
    const size_t total = size_t(recipe.sampleCount);
    const double length = recipe.lengthSeconds();
    std::vector<double> mix;  // made by the first voice placed (see below)

    for (size_t li = 0; li < recipe.layers.size(); ++li) {
        const Layer& layer = recipe.layers[li];
        uint64_t baseSeed = layer.seed ? layer.seed : uint64_t(recipe.seed) * 1000003ull + li * 7919ull + 1;
        Rng timing(baseSeed ^ 0xA5A5A5A5ull);
        for (int k = 0; k < layer.repeat; ++k) {
            if (cancel && cancel->load(std::memory_order_relaxed)) throw RenderCancelled();
            double start = layer.at + k * layer.every;
            if (layer.jitter > 0) start = std::max(0.0, start + layer.jitter * timing.bipolar());
            if (start >= length) break;
            double dur = layer.dur < 0 ? length - start : layer.dur;
            size_t offset = size_t(std::llround(start * rate));
            if (offset >= total) break;
            size_t n = size_t(std::ceil(dur * rate));
            Rng rng(baseSeed + uint64_t(k) * 104729ull);
            auto buf = renderVoice(layer.voice, n, rate, dur, rng);
            size_t count = std::min(n, total - offset);
            if (mix.empty() && offset == 0 && count == total) {
                // The first voice spans the sound: its buffer becomes the mix, so
                // a whole-length voice (the music's) does not need a second
                // whole-length buffer. 0.0 + x is exactly what adding x to the
                // zero mix gives (it turns -0.0 into 0.0 as well).
                for (size_t i = 0; i < count; ++i) buf[i] = 0.0 + layer.gain * buf[i];
                buf.resize(total);
                mix = std::move(buf);
                continue;
            }
            if (mix.empty()) mix.assign(total, 0.0);
            for (size_t i = 0; i < count; ++i) mix[offset + i] += layer.gain * buf[i];
        }
    }
    if (mix.empty()) mix.assign(total, 0.0);  // no voice placed

    // Remove any DC (brown noise, asymmetric waves) so the ends sit at zero.
    const double r = 1.0 - 2 * PI * 15.0 / rate;
    double x1 = 0, y1 = 0;
    for (auto& s : mix) {
        double y = s - x1 + r * y1;
        x1 = s;
        y1 = y;
        s = y;
    }

    // Raised-cosine fades: the first and the last sample are exactly 0.
    if (total > 0) {
        size_t fadeIn = std::min(size_t(std::llround(recipe.fadeIn * rate)), total / 2);
        size_t fadeOut = std::min(size_t(std::llround(recipe.fadeOut * rate)), total / 2);
        fadeIn = std::max<size_t>(fadeIn, 1);
        fadeOut = std::max<size_t>(fadeOut, 1);
        for (size_t i = 0; i < fadeIn; ++i) mix[i] *= 0.5 - 0.5 * std::cos(PI * double(i) / fadeIn);
        for (size_t i = 0; i < fadeOut; ++i) mix[total - 1 - i] *= 0.5 - 0.5 * std::cos(PI * double(i) / fadeOut);
    }

    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::abs(s));
    scale = peak > 1e-12 ? std::pow(10.0, recipe.peakDb / 20.0) / peak : 0.0;
    return mix;
}

}  // namespace

RenderedSound renderRecipe(const SoundRecipe& recipe, const std::atomic<bool>* cancel) {
    double scale = 0;
    const std::vector<double> mix = renderMix(recipe, cancel, scale);
    RenderedSound out;
    out.sampleRate = recipe.sampleRate;
    out.samples.resize(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) out.samples[i] = float(mix[i] * scale);
    return out;
}

std::vector<int16_t> renderPcm16(const SoundRecipe& recipe, const std::atomic<bool>* cancel) {
    double scale = 0;
    const std::vector<double> mix = renderMix(recipe, cancel, scale);
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) out[i] = platform::PcmSound::fromFloat(float(mix[i] * scale));
    return out;
}

std::vector<int16_t> toPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> out(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) out[i] = platform::PcmSound::fromFloat(samples[i]);
    return out;
}

SoundLevels measureLevels(const std::vector<int16_t>& samples) {
    std::vector<float> f(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) f[i] = platform::PcmSound::toFloat(samples[i]);
    return measureLevels(f);
}

SoundLevels measureLevels(const std::vector<float>& samples) {
    double peak = 0, sum = 0;
    for (float s : samples) {
        peak = std::max(peak, double(std::abs(s)));
        sum += double(s) * s;
    }
    auto db = [](double v) { return v > 0 ? 20 * std::log10(v) : -std::numeric_limits<double>::infinity(); };
    SoundLevels l;
    l.peakDb = db(peak);
    l.rmsDb = samples.empty() ? l.peakDb : db(std::sqrt(sum / samples.size()));
    return l;
}

}  // namespace art
