#pragma once
// Renders a parsed sound recipe to mono float PCM (the game keeps it as 16-bit:
// renderPcm16). Deterministic: the same recipe always gives the same samples
// (noise comes from seeded generators).
// The result has exactly recipe.sampleCount samples, starts and ends at 0
// (fades), has no DC offset and its peak is normalised to recipe.peakDb.
// It is mixed a chunk at a time: the working memory is a chunk and the state
// of the voices sounding in it, however long the sound.
#include <atomic>
#include <stdexcept>

#include "art/SoundRecipe.h"
#include "platform/Audio.h"

namespace art {

// Part of every sample cache key: raise it with any change that alters a
// rendered sample, so renders cached by an older synthesiser are made again.
constexpr int SYNTH_VERSION = 1;

// A render given up because `cancel` was set (the game is quitting).
class RenderCancelled : public std::runtime_error {
public:
    RenderCancelled() : std::runtime_error("sound render cancelled") {}
};

struct RenderedSound {
    int sampleRate = 44100;
    std::vector<float> samples;  // in -1..1
};

// With `cancel`, the render looks at it between chunks and voices and throws RenderCancelled once it is set.
RenderedSound renderRecipe(const SoundRecipe& recipe, const std::atomic<bool>* cancel = nullptr);

// The same render as the game keeps it: toPcm16(renderRecipe(...).samples),
// without holding the floats.
std::vector<int16_t> renderPcm16(const SoundRecipe& recipe, const std::atomic<bool>* cancel = nullptr);

// The samples as the game keeps them.
std::vector<int16_t> toPcm16(const std::vector<float>& samples);

// Peak and RMS of samples in dBFS (-inf for silence); for tests and docs.
struct SoundLevels {
    double peakDb = 0;
    double rmsDb = 0;
};
SoundLevels measureLevels(const std::vector<float>& samples);
SoundLevels measureLevels(const std::vector<int16_t>& samples);

}  // namespace art
