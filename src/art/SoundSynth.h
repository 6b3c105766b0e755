#pragma once
// Renders a parsed sound recipe to mono float PCM. Deterministic: the same
// recipe always gives the same samples (noise comes from seeded generators).
// The result has exactly recipe.sampleCount samples, starts and ends at 0
// (fades), has no DC offset and its peak is normalised to recipe.peakDb.
#include "art/SoundRecipe.h"
#include "platform/Audio.h"

namespace art {

platform::PcmSound renderRecipe(const SoundRecipe& recipe);

// Peak and RMS of samples in dBFS (-inf for silence); for tests and docs.
struct SoundLevels {
    double peakDb = 0;
    double rmsDb = 0;
};
SoundLevels measureLevels(const std::vector<float>& samples);

}  // namespace art
