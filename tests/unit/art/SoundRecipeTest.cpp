/*
 * Tests the path from recipe text to samples: parsing gives a recipe with a sample count and timed
 * layers, and rendering turns that into PCM. Most of the tests write a small recipe inline, then
 * look either at the parsed fields or at measurable traits of the signal such as peak, pitch and
 * energy over time. Malformed texts must fail with the file, the line and a telling message.
 * Nothing is read from disk; the file names passed to the parser serve only its error reports.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "art/SoundRecipe.h"
#include "art/SoundSynth.h"

using namespace art;

namespace {

// The strongest frequency between lo and hi Hz, by autocorrelation over the
// middle of the signal (good enough to tell a note from its neighbours).
double dominantHz(const std::vector<float>& s, int rate, double lo, double hi) {
    // The middle half, from one quarter to three quarters, stays clear of the attack and the final
    // fade.
    size_t begin = s.size() / 4, len = s.size() / 2;
    // A lag is a period in samples, so the highest frequency gives the shortest lag. For A4
    // searched from 330 to 616 Hz the lags run from 71 to 133. Both limits must be above zero.
    int minLag = int(rate / hi), maxLag = int(rate / lo);
    double best = -1;
    int bestLag = minLag;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        double sum = 0;
        // The sum isn't divided by the number of products, so lags compare fairly only while the
        // window plus the longest lag fits in the signal. The 0.5 s tones used here fit: the
        // window ends at 16537 and the longest lag, for E2, is 713, against 22050 samples.
        for (size_t i = begin; i < begin + len && i + lag < s.size(); ++i) sum += double(s[i]) * s[i + lag];
        // The strict comparison keeps the shortest lag on a tie.
        if (sum > best) { best = sum; bestLag = lag; }
    }
    // Whole lags make the answer coarse: A4 has a period of 100.2 samples, and lag 100 reads as
    // 441 Hz.
    return double(rate) / bestLag;
}

}  // namespace

TEST(SoundRecipe, LengthsAreExactSampleCounts) {
    struct Case { const char* header; int64_t samples; };
    // Seconds times 44100, with music lasting beats times 60 over tempo: 3 beats at 120 are 1.5 s,
    // or 66150 samples.
    const Case cases[] = {
        {"length 0.06", 2646},
        {"length 1", 44100},
        {"length 0.0301", 1327},       // 1327.41 rounds down
        {"tempo 72\nbeats 64", 2352000},  // 53.333 s of music
        {"tempo 120\nbeats 3", 66150},
    };
    for (auto& c : cases) {
        std::string text = std::string(c.header) + "\nlayer\n  wave sine\n  freq 440\n";
        auto recipe = SoundRecipe::parse(text, "case.sound");
        EXPECT_EQ(recipe.sampleCount, c.samples) << c.header;
        auto pcm = renderRecipe(recipe);
        // The renderer must produce exactly the count the parser promised, with no extra tail.
        EXPECT_EQ(int64_t(pcm.samples.size()), c.samples) << c.header;
        EXPECT_EQ(pcm.sampleRate, 44100);
    }
}

TEST(SoundRecipe, RenderIsNormalisedFadedAndDeterministic) {
    // A loud square and noise that would clip without normalising.
    const char* text =
        "length 0.3\npeak -3\nfade 0.01 0.02\n"
        "layer gain 4\n  wave square\n  freq 220\n  env 0 0 1 0\n"
        "layer gain 3\n  wave noise\n";
    auto recipe = SoundRecipe::parse(text, "loud.sound");
    auto a = renderRecipe(recipe);
    auto b = renderRecipe(recipe);
    // Exact equality covers the noise layer too, so its random values must repeat from one render
    // to the next.
    EXPECT_EQ(a.samples, b.samples);
    EXPECT_NEAR(measureLevels(a.samples).peakDb, -3.0, 0.01);
    EXPECT_FLOAT_EQ(a.samples.front(), 0.0f);
    EXPECT_FLOAT_EQ(a.samples.back(), 0.0f);
    // The fades rise from silence: the first and last half millisecond are near zero.
    for (size_t i = 0; i < 22; ++i) {
        // 22 samples are half a millisecond. The 0.01 s fade-in spans 441 samples, so a straight
        // ramp could let a peak sample reach 21/441 of 0.708, about 0.034; the bound asks for a
        // gentler start.
        EXPECT_LT(std::abs(a.samples[i]), 0.01f) << i;
        EXPECT_LT(std::abs(a.samples[a.samples.size() - 1 - i]), 0.01f) << i;
    }
    double mean = 0;
    for (float s : a.samples) mean += s;
    EXPECT_NEAR(mean / a.samples.size(), 0.0, 0.01);  // no DC offset
}

TEST(SoundRecipe, OscillatorsAndStringsPlayInTune) {
    struct Case { const char* wave; const char* note; double hz; };
    const Case cases[] = {
        {"sine", "A4", 440.0}, {"triangle", "E3", 164.81}, {"saw", "C4", 261.63},
        {"pluck", "A4", 440.0}, {"pluck", "F5", 698.46}, {"pluck", "E2", 82.41},
    };
    for (auto& c : cases) {
        std::string text = std::string("length 0.5\nlayer\n  wave ") + c.wave + "\n  freq " + c.note + "\n  lowpass 2500\n";
        auto pcm = renderRecipe(SoundRecipe::parse(text, "tone.sound"));
        // The range from 0.75 to 1.4 times the pitch leaves out the octaves on either side, since
        // a periodic signal also matches itself at twice its period.
        double hz = dominantHz(pcm.samples, 44100, c.hz * 0.75, c.hz * 1.4);
        // One percent is wide enough for whole-sample lags yet well below a semitone, which is
        // about 6 percent.
        EXPECT_NEAR(hz, c.hz, c.hz * 0.01) << c.wave << " " << c.note;
    }
}

TEST(SoundRecipe, NoteNames) {
    EXPECT_NEAR(noteFrequency("A4"), 440.0, 1e-9);
    EXPECT_NEAR(noteFrequency("A3"), 220.0, 1e-9);
    EXPECT_NEAR(noteFrequency("C4"), 261.6256, 1e-3);
    EXPECT_NEAR(noteFrequency("C#4"), noteFrequency("Db4"), 1e-9);
    EXPECT_NEAR(noteFrequency("G#5"), 830.6094, 1e-3);
    // A bad name yields exactly 0 rather than an exception. The r that marks a rest in a score is
    // no note here either.
    for (const char* bad : {"", "H4", "A", "A#", "4", "A44", "Ax4", "r"}) EXPECT_EQ(noteFrequency(bad), 0.0) << bad;
}

TEST(SoundRecipe, ScoreBecomesTimedLayers) {
    const char* text =
        "tempo 120\nbeats 8\n"
        "instrument lead gain 0.5\n  wave sine\n  env 0.01 0 1 0.25\n"
        "notes lead\n  A4:1 r:1 C#5+E5:2:0.5   # a sharp is not a comment\n  A4:0.5\n"
        "notes lead at 6\n  E4:2\n";
    auto r = SoundRecipe::parse(text, "score.sound");
    // The rest makes no layer and the chord makes two. Stopping on a wrong count keeps the loop
    // below inside the vector.
    ASSERT_EQ(r.layers.size(), 5u);
    struct Want { double at, dur, hz, gain; };
    // At tempo 120 a beat is 0.5 s, and the 0.25 s release is added to each duration. The rest
    // moves the chord to beat 2, at 1.0 s; its two beats put the next A4 at 2.0 s. The chord's
    // trailing 0.5 scales the instrument gain to 0.25 for both notes. The second block starts at
    // beat 6, so 3.0 s.
    const Want want[] = {
        {0.0, 0.5 + 0.25, 440.0, 0.5},
        {1.0, 1.0 + 0.25, noteFrequency("C#5"), 0.25},
        {1.0, 1.0 + 0.25, noteFrequency("E5"), 0.25},
        {2.0, 0.25 + 0.25, 440.0, 0.5},
        {3.0, 1.0 + 0.25, noteFrequency("E4"), 0.5},
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(r.layers[i].at, want[i].at, 1e-9) << i;
        EXPECT_NEAR(r.layers[i].dur, want[i].dur, 1e-9) << i;
        EXPECT_NEAR(r.layers[i].voice.freqFrom, want[i].hz, 1e-9) << i;
        EXPECT_NEAR(r.layers[i].gain, want[i].gain, 1e-9) << i;
    }
}

TEST(SoundRecipe, RepeatedLayerSoundsAtEachRepeat) {
    // Three short blips 0.1 s apart in silence: energy exactly where they are.
    const char* text = "length 0.4\nfade 0 0\nlayer dur 0.02 repeat 3 every 0.1\n  wave sine\n  freq 1000\n  env 0.001 0 1 0.005\n";
    auto pcm = renderRecipe(SoundRecipe::parse(text, "blips.sound"));
    // Sum of squared samples from the first time up to, but not including, the second. It grows
    // with the length of the window, so the thresholds below suit these window sizes only.
    auto energy = [&](double from, double to) {
        double e = 0;
        for (size_t i = size_t(from * 44100); i < size_t(to * 44100); ++i) e += pcm.samples[i] * pcm.samples[i];
        return e;
    };
    for (double t : {0.0, 0.1, 0.2}) EXPECT_GT(energy(t, t + 0.02), 1.0) << t;
    // The gaps start 0.03 s after a blip, past its 0.02 s and 0.005 s release, and end 0.01 s
    // before the next. The window at 0.3 proves that repeat 3 means three blips in all, not three
    // more.
    for (double t : {0.03, 0.13, 0.23, 0.3}) EXPECT_LT(energy(t, t + 0.06), 1e-3) << t;
}

TEST(SoundRecipe, ErrorsNameFileAndLine) {
    struct Case { const char* text; int line; const char* says; };
    // Faults in a statement point at that statement's line, while something absent from the whole
    // text, such as the length or a layer, is reported at the last line.
    const Case cases[] = {
        {"length 0.2\nlayer\n  wave sine\n  wobble 3\n", 4, "unknown statement 'wobble'"},
        {"length 0.2\nlayer\n  wave flute\n", 3, "unknown wave 'flute'"},
        {"length abc\nlayer\n", 1, "expected a number for length"},
        {"length 0.2\nlayer\n  freq 440 880 990\n", 3, "'freq' takes 1 to 2 values"},
        {"length 0.2\nlayer\n  freq 30000\n", 3, "frequency 30000 is outside"},
        {"length 0.2\n  wave sine\n", 2, "before any 'layer'"},
        {"length 0.2\nlayer at 0.5\n  wave sine\n", 2, "starts at or after the end"},
        {"length 0.2\nlayer repeat 3\n", 2, "'repeat' needs 'every'"},
        {"layer\n  wave sine\n", 2, "no 'length'"},
        {"length 0.2\n", 1, "no layer"},
        {"tempo 100\nbeats 4\nnotes lead\n  A4:1\n", 3, "no instrument 'lead'"},
        {"tempo 100\nbeats 4\ninstrument lead\nnotes lead\n  A4:1 H4:1\n", 5, "'H4' is not a note name"},
        {"tempo 100\nbeats 4\ninstrument lead\nnotes lead\n  A4:1\n  A4\n", 6, "NOTE:BEATS"},
        {"beats 4\nlayer\n", 1, "'beats' needs a 'tempo'"},
        {"length 0.2\nlayer\n  env 0.1 0.1 2 0.1\n", 3, "sustain 2 is outside"},
        {"length 0.2\nlayer\n  lowpass\n", 3, "'lowpass' takes a cutoff"},
    };
    for (auto& c : cases) {
        try {
            SoundRecipe::parse(c.text, "rooms/Bad.sound");
            // Records the failure and goes on, so one run shows all the cases that were wrongly
            // accepted.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const SoundRecipeError& e) {
            EXPECT_EQ(e.file(), "rooms/Bad.sound");
            EXPECT_EQ(e.line(), c.line) << c.text << " -> " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the start, so this demands the
            // file:line: prefix.
            EXPECT_EQ(std::string(e.what()).rfind("rooms/Bad.sound:" + std::to_string(c.line) + ": ", 0), 0u) << e.what();
        }
    }
}
