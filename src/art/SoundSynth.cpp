#include "art/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "art/SynthRng.h"
#include "art/VoiceStream.h"

namespace art {

namespace {

constexpr double PI = 3.14159265358979323846;
// Samples mixed at once: every sound effect fits in one chunk (so renders
// once); a voice is rendered into it in blocks small enough to stay in cache.
constexpr size_t CHUNK = 128 * 1024;
constexpr size_t VOICE_BLOCK = 4096;

// One voice of a layer placed in the sound.
struct Placement {
    const Layer* layer;
    size_t offset;  // first sample
    size_t n;       // the voice's length
    size_t count;   // how much of it lies inside the sound
    double dur;
    uint64_t seed;
};

// Every voice in the order it is mixed: by layer, then by repeat.
std::vector<Placement> placeVoices(const SoundRecipe& recipe) {
    const double rate = recipe.sampleRate;
    const size_t total = size_t(recipe.sampleCount);
    const double length = recipe.lengthSeconds();
    std::vector<Placement> placements;
    for (size_t li = 0; li < recipe.layers.size(); ++li) {
        const Layer& layer = recipe.layers[li];
        uint64_t baseSeed = layer.seed ? layer.seed : uint64_t(recipe.seed) * 1000003ull + li * 7919ull + 1;
        SynthRng timing(baseSeed ^ 0xA5A5A5A5ull);
        for (int k = 0; k < layer.repeat; ++k) {
            double start = layer.at + k * layer.every;
            if (layer.jitter > 0) start = std::max(0.0, start + layer.jitter * timing.bipolar());
            if (start >= length) break;
            double dur = layer.dur < 0 ? length - start : layer.dur;
            size_t offset = size_t(std::llround(start * rate));
            if (offset >= total) break;
            size_t n = size_t(std::ceil(dur * rate));
            size_t count = std::min(n, total - offset);
            if (count > 0) placements.push_back({&layer, offset, n, count, dur, baseSeed + uint64_t(k) * 104729ull});
        }
    }
    return placements;
}

// The finished mix (voices summed, DC removed, faded; not yet scaled to the
// peak), a chunk at a time. Only the voices sounding in a chunk are kept, and
// each only as its running state, so the memory does not grow with the sound.
class MixStream {
public:
    MixStream(const SoundRecipe& recipe, const std::vector<Placement>& placements, const std::atomic<bool>* cancel)
        : _recipe(recipe), _placements(placements), _cancel(cancel), _total(size_t(recipe.sampleCount)),
          _voices(placements.size()), _voiceSamples(std::min(_total, VOICE_BLOCK)) {
        if (_total > 0) {
            const double rate = recipe.sampleRate;
            _fadeIn = std::max<size_t>(std::min(size_t(std::llround(recipe.fadeIn * rate)), _total / 2), 1);
            _fadeOut = std::max<size_t>(std::min(size_t(std::llround(recipe.fadeOut * rate)), _total / 2), 1);
        }
    }

    // Mixes the next chunk; false (and the last chunk kept) once the whole sound is.
    bool next() {
        if (_end == _total) return false;
        if (_cancel && _cancel->load(std::memory_order_relaxed)) throw RenderCancelled();
        _first = _end;
        _end = std::min(_total, _first + CHUNK);
        _chunk.assign(_end - _first, 0.0);
        for (size_t p = 0; p < _placements.size(); ++p) mixVoice(p);
        finish();
        return true;
    }

    // Back to the start, for a second pass.
    void rewind() {
        _first = _end = 0;
        _dcX1 = _dcY1 = 0;
    }

    size_t first() const { return _first; }
    const std::vector<double>& chunk() const { return _chunk; }

private:
    void mixVoice(size_t p) {
        const Placement& at = _placements[p];
        const size_t from = std::max(at.offset, _first), to = std::min(at.offset + at.count, _end);
        if (from >= to) return;
        if (_cancel && _cancel->load(std::memory_order_relaxed)) throw RenderCancelled();
        auto& voice = _voices[p];
        if (!voice) voice = std::make_unique<VoiceStream>(at.layer->voice, at.n, _recipe.sampleRate, at.dur, SynthRng(at.seed));
        const double gain = at.layer->gain;
        double* samples = _voiceSamples.data();
        for (size_t block = from; block < to; block += VOICE_BLOCK) {
            const size_t count = std::min(VOICE_BLOCK, to - block);
            voice->render(samples, count);
            double* mix = _chunk.data() + (block - _first);
            for (size_t i = 0; i < count; ++i) mix[i] += gain * samples[i];
        }
        if (to == at.offset + at.count) voice.reset();
    }

    void finish() {
        // Remove any DC (brown noise, asymmetric waves) so the ends sit at zero.
        const double r = 1.0 - 2 * PI * 15.0 / _recipe.sampleRate;
        for (auto& s : _chunk) {
            double y = s - _dcX1 + r * _dcY1;
            _dcX1 = s;
            _dcY1 = y;
            s = y;
        }
        // Raised-cosine fades: the first and the last sample are exactly 0.
        for (size_t i = _first; i < std::min(_fadeIn, _end); ++i)
            _chunk[i - _first] *= 0.5 - 0.5 * std::cos(PI * double(i) / _fadeIn);
        for (size_t i = std::max(_first, _total - _fadeOut); i < _end; ++i)
            _chunk[i - _first] *= 0.5 - 0.5 * std::cos(PI * double(_total - 1 - i) / _fadeOut);
    }

    const SoundRecipe& _recipe;
    const std::vector<Placement>& _placements;
    const std::atomic<bool>* _cancel;
    const size_t _total;
    size_t _fadeIn = 0, _fadeOut = 0;
    std::vector<std::unique_ptr<VoiceStream>> _voices;  // by placement, while it sounds
    std::vector<double> _voiceSamples;                  // one block of a voice
    std::vector<double> _chunk;
    size_t _first = 0, _end = 0;  // the chunk's samples
    double _dcX1 = 0, _dcY1 = 0;  // the DC filter's state
};

// The sound scaled to its peak, each sample through `convert`. The scale
// needs the whole sound's peak before the first sample is written: a sound
// of one chunk keeps it from that pass, a longer one is mixed a second time.
template <class Sample, class Convert>
std::vector<Sample> renderScaled(const SoundRecipe& recipe, const std::atomic<bool>* cancel, Convert convert) {
    const std::vector<Placement> placements = placeVoices(recipe);
    MixStream mix(recipe, placements, cancel);
    double peak = 0;
    size_t chunks = 0;
    for (; mix.next(); ++chunks)
        for (double s : mix.chunk()) peak = std::max(peak, std::abs(s));
    const double scale = peak > 1e-12 ? std::pow(10.0, recipe.peakDb / 20.0) / peak : 0.0;

    std::vector<Sample> out(size_t(recipe.sampleCount));
    auto write = [&] {
        for (size_t i = 0; i < mix.chunk().size(); ++i) out[mix.first() + i] = convert(mix.chunk()[i] * scale);
    };
    if (chunks == 1) {
        write();
    } else if (chunks > 1) {
        mix.rewind();
        while (mix.next()) write();
    }
    return out;
}

}  // namespace

RenderedSound renderRecipe(const SoundRecipe& recipe, const std::atomic<bool>* cancel) {
    RenderedSound out;
    out.sampleRate = recipe.sampleRate;
    out.samples = renderScaled<float>(recipe, cancel, [](double s) { return float(s); });
    return out;
}

std::vector<int16_t> renderPcm16(const SoundRecipe& recipe, const std::atomic<bool>* cancel) {
    return renderScaled<int16_t>(recipe, cancel, [](double s) { return platform::PcmSound::fromFloat(float(s)); });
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
