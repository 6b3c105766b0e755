// The synthesiser renders long sounds a chunk at a time: every kind of voice
// gives exactly the samples of a render of the whole sound at once, whatever
// chunk its samples fall in, and the working memory does not grow with the
// length of the sound.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "art/SoundRecipe.h"
#include "art/SoundSynth.h"
#include "art/VoiceStream.h"
// Counts the heap of this whole test program (one file of it may include this).
#include "../../support/CountedHeap.h"

using namespace art;

namespace {

// FNV-1a over the samples' bit patterns.
uint64_t fnv1a(const std::vector<float>& samples) {
    uint64_t h = 1469598103934665603ull;
    auto bytes = reinterpret_cast<const unsigned char*>(samples.data());
    for (size_t i = 0; i < samples.size() * sizeof(float); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

// Each a few seconds long, so its voices run across chunks; every wave with
// detuned copies (each copy's noise follows on from the one before), gliding
// filters, drive, tremolo, vibrato and repeats with jitter.
struct Case {
    const char* name;
    const char* text;
    uint64_t hash;  // recorded from the whole-sound render
};
const Case CASES[] = {
    {"saw", R"(length 3.5
layer gain 0.5
  wave saw
  freq 220 330
  voices 3 20
  lowpass 3000 400 q 1.2
  drive 2
  tremolo 3 0.4
  env 0.3 0.5 0.6 0.8
)", 0xa905e1d311444c2dull},
    {"square and triangle", R"(length 3.5
layer at 0.2 dur 0.9 gain 0.4 repeat 5 every 0.7 jitter 0.05
  wave square
  freq 330
  vibrato 5 0.3
  voices 2 10
  highpass 200 2000
layer at 1.4 dur 2.5 gain 0.3
  wave triangle
  freq 110 55
  env 0.01 0.2 0.5 0.3
)", 0xe474bd1a6d823309ull},
    {"sine partials and noises", R"(length 3.2
seed 7
layer gain 0.3
  wave sine
  freq 300 200
  partials 1 1  2 0.5  9 0.2
  vibrato 4 0.5
layer at 0.5 dur 2.5 gain 0.2
  wave noise
  voices 3 0
  bandpass 800 3000 q 2
layer at 1.0 gain 0.2
  wave pink
  voices 2 0
  lowpass 1200
layer at 1.3 dur 1.6 gain 0.3
  wave brown
  voices 2 0
  drive 4
)", 0xb152c956a27a18f4ull},
    {"crackle", R"(length 3.4
layer gain 0.6
  wave crackle
  density 400
  voices 3 0
  bandpass 500 4000 q 1.5
layer at 1.2 dur 1.5 gain 0.4 seed 99
  wave crackle
  density 60
  voices 2 0
)", 0x50f6befda0e5064bull},
    {"pluck", R"(length 3.6
layer at 0.1 dur 1.3 gain 0.5 repeat 4 every 0.8 jitter 0.1
  wave pluck
  freq 196
  voices 3 30
  damp 0.99
  lowpass 2500
  env 0.001 0.5 0.4 0.4
layer at 1.45 dur 0.2 gain 0.4
  wave pluck
  freq 2093
)", 0xf3581b267f4c0d8ull},
};

// `seconds` long: a detuned pad through the whole sound and a plucked note
// every half second, overlapping the next.
SoundRecipe longSound(int seconds) {
    std::string text = "length " + std::to_string(seconds) + R"(
layer gain 0.2
  wave saw
  voices 3 12
  lowpass 900
layer dur 0.7 gain 0.4 repeat )" + std::to_string(2 * seconds) + R"( every 0.5 jitter 0.02
  wave pluck
  freq 220
  lowpass 3000
)";
    return SoundRecipe::parse(text, "long.sound");
}

}  // namespace

TEST(SoundStreaming, EveryVoiceRendersAsAWholeSoundRenderDid) {
    for (const auto& c : CASES) {
        auto recipe = SoundRecipe::parse(c.text, c.name);
        auto floats = renderRecipe(recipe).samples;
        EXPECT_EQ(fnv1a(floats), c.hash) << c.name;
        EXPECT_EQ(renderPcm16(recipe), toPcm16(floats)) << c.name;
    }
}

TEST(SoundStreaming, AVoiceInBlocksOfAnySizeIsTheVoiceInOne) {
    const size_t n = 30000;
    const double rate = 44100, dur = n / rate;
    for (Wave wave : {Wave::SINE, Wave::SQUARE, Wave::SAW, Wave::TRIANGLE, Wave::NOISE, Wave::PINK, Wave::BROWN,
                      Wave::CRACKLE, Wave::PLUCK}) {
        Voice v;
        v.wave = wave;
        v.freqFrom = 220;
        v.freqTo = 330;
        v.partials = {{1, 1}, {3, 0.3}};
        v.voices = 2;
        v.spreadCents = 10;
        v.tremoloHz = 4;
        v.tremoloDepth = 0.3;
        v.density = 300;
        v.drive = 1.5;
        v.filters = {{FilterKind::LOWPASS, 2000, 500, 0.9}};
        std::vector<double> whole(n), inBlocks(n);
        VoiceStream(v, n, rate, dur, SynthRng(5)).render(whole.data(), n);
        VoiceStream blocks(v, n, rate, dur, SynthRng(5));
        const size_t sizes[] = {1, 5, 17, 4099, 333};  // none a multiple of the control step
        for (size_t at = 0, k = 0; at < n; ++k) {
            size_t count = std::min(sizes[k % std::size(sizes)], blocks.left());
            blocks.render(inBlocks.data() + at, count);
            at += count;
        }
        EXPECT_EQ(whole, inBlocks) << "wave " << int(wave);
    }
}

TEST(SoundStreaming, WorkingMemoryDoesNotGrowWithTheLength) {
    // Each render's heap peak above the start, less the samples it returns.
    struct Render {
        const char* name;
        std::function<size_t(const SoundRecipe&)> bytesOut;
    };
    const Render renders[] = {
        {"floats", [](const SoundRecipe& r) { return renderRecipe(r).samples.size() * sizeof(float); }},
        {"16-bit", [](const SoundRecipe& r) { return renderPcm16(r).size() * sizeof(int16_t); }},
    };
    for (const auto& render : renders) {
        auto workingFor = [&](int seconds) {
            const SoundRecipe recipe = longSound(seconds);
            const long before = counted_heap::inUse();
            counted_heap::resetPeak();
            const size_t out = render.bytesOut(recipe);
            return counted_heap::peak() - before - long(out);
        };
        const long shortRender = workingFor(30), longRender = workingFor(120);
        // A whole-sound mix would add 8 bytes a sample (31 MB for the 90 s more).
        EXPECT_LT(longRender - shortRender, 256 * 1024) << render.name << ": " << shortRender << " bytes for 30 s, "
                                                        << longRender << " for 120 s";
    }
}

TEST(SoundStreaming, CancelStopsEveryRender) {
    std::atomic<bool> cancel{true};
    for (const SoundRecipe& recipe : {longSound(1), longSound(10)}) {  // one chunk and many
        EXPECT_THROW(renderRecipe(recipe, &cancel), RenderCancelled);
        EXPECT_THROW(renderPcm16(recipe, &cancel), RenderCancelled);
    }
}
