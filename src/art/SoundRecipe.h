#pragma once
// A sound recipe: the authored text of one sound asset (`<Class>.sound`),
// parsed into layers that SoundSynth renders to PCM. The format is described
// in docs/sound.md. In short:
//
//   length 0.4                 seconds (or `tempo` + `beats` for music)
//   peak -3                    normalise the peak to this level in dBFS
//   fade 0.003 0.02            fade-in and fade-out in seconds
//   layer at 0.1 gain 0.5      one voice, placed in time; body lines follow:
//     wave noise               sine square saw triangle noise pink brown crackle pluck
//     freq 900 300             start [end] frequency, exponential glide
//     env 0.002 0.05 0.3 0.1   attack decay sustain release
//     lowpass 3000 800 q 0.7   (also highpass, bandpass)
//   instrument pad ...         a layer template for a score
//   notes pad at 0             then lines of NOTE[+NOTE]:BEATS[:VELOCITY], `r` rests
//
// Errors are reported as SoundRecipeError naming the file and line.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace art {

class SoundRecipeError : public std::runtime_error {
public:
    SoundRecipeError(const std::string& file, int line, const std::string& message);
    const std::string& file() const { return _file; }
    int line() const { return _line; }
    const std::string& reason() const { return _reason; }

private:
    std::string _file;
    int _line;
    std::string _reason;
};

enum class Wave { SINE, SQUARE, SAW, TRIANGLE, NOISE, PINK, BROWN, CRACKLE, PLUCK };

enum class FilterKind { LOWPASS, HIGHPASS, BANDPASS };

struct FilterSpec {
    FilterKind kind = FilterKind::LOWPASS;
    double fromHz = 1000;
    double toHz = 1000;  // the cutoff glides exponentially over the layer
    double q = 0.707;
};

struct Envelope {
    double attack = 0.002;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.01;
};

// The sound of one layer, independent of where it sits in time.
struct Voice {
    Wave wave = Wave::SINE;
    double freqFrom = 440;
    double freqTo = 440;
    std::vector<std::pair<double, double>> partials;  // (ratio, amplitude); sine only
    int voices = 1;            // unison copies
    double spreadCents = 0;    // detune between the outermost copies
    double vibratoHz = 0, vibratoSemitones = 0;
    double tremoloHz = 0, tremoloDepth = 0;
    double density = 30;       // crackle: impulses per second
    double damp = 0.996;       // pluck: feedback per period (lower = shorter)
    double drive = 0;          // tanh saturation, 0 = none
    Envelope env;
    std::vector<FilterSpec> filters;
};

struct Layer {
    int line = 0;          // where it was written, for messages
    double at = 0;         // start in seconds
    double dur = -1;       // seconds; < 0: to the end of the sound
    double gain = 1;
    int repeat = 1;
    double every = 0;      // seconds between repeats
    double jitter = 0;     // +- seconds of random timing per repeat
    uint32_t seed = 0;     // 0: derived from the layer's index
    Voice voice;
};

struct SoundRecipe {
    std::string file;
    int sampleRate = 44100;
    int64_t sampleCount = 0;  // exact length
    double peakDb = -3;
    double fadeIn = 0.003;
    double fadeOut = 0.01;
    uint32_t seed = 1;
    std::vector<Layer> layers;  // score notes are expanded into layers

    double lengthSeconds() const { return double(sampleCount) / sampleRate; }

    // Parses recipe text; `file` is only used in messages.
    static SoundRecipe parse(const std::string& text, const std::string& file);
};

// Frequency of a note name such as "A4" (440 Hz), "C#3", "Eb5"; 0 if not a note.
double noteFrequency(const std::string& name);

}  // namespace art
