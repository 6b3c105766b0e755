#pragma once
// Rendered sounds kept on disk between runs, so that a start need not
// synthesise again. One file per sound in the cache folder, named by its key:
// a hash of the recipe's text, the sample rate and SoundSynth's SYNTH_VERSION,
// so an edited recipe or a changed synthesiser never finds an old render.
//
// A file holds a header (magic, key, rate, count, checksum) and the samples.
// One that is missing, truncated, corrupt or made for another key is not used;
// the sound is rendered again and store() replaces the file. Files are written
// atomically (platform::AtomicFile): a crash leaves the old file or the new.
// A folder that cannot be written is logged once; the game then plays from
// memory as before.
//
// Rules of use: load() and store() may run on any thread, at the same time.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace art {

class SoundSampleCache {
public:
    static constexpr const char* EXTENSION = ".pcm";

    explicit SoundSampleCache(std::filesystem::path dir);

    static uint64_t keyFor(std::string_view recipeText, int sampleRate, int synthVersion);
    std::filesystem::path fileFor(uint64_t key) const;

    // The samples stored for `key`, if the file is whole and holds `sampleCount` samples at `sampleRate`.
    std::optional<std::vector<int16_t>> load(uint64_t key, int sampleRate, int64_t sampleCount) const;
    // Returns whether the file was written.
    bool store(uint64_t key, int sampleRate, const std::vector<int16_t>& samples);

    const std::filesystem::path& dir() const { return _dir; }

private:
    void unwritable(const std::string& why);

    std::filesystem::path _dir;
    std::atomic<bool> _gaveUp{false};  // the folder could not be written: no more tries, no more log lines
};

}  // namespace art
