/*
 * Stores rendered samples as one file per key and hands them back only if all checks pass.
 * keyFor() hashes what determines the render, fileFor() turns the key into a path, and store()
 * writes a header and samples that load() later compares with what its caller expects. The threads
 * share one changing flag, _gaveUp, which stops writing after the first failure but leaves load()
 * working.
 */
#include "art/SoundSampleCache.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/Services.h"

namespace art {

namespace {

constexpr char MAGIC[8] = {'G', 'L', 'M', 'S', 'N', 'D', '1', '\n'};

// Written to disk as raw memory, so the field order and sizes are the file format; a change to
// them needs a new MAGIC.
struct Header {
    char magic[8];
    uint64_t key;
    uint32_t sampleRate;
    uint32_t bytesPerSample;
    uint64_t sampleCount;
    uint64_t checksum;  // of the samples' bytes
};

constexpr uint64_t FNV_OFFSET = 1469598103934665603ull;
constexpr uint64_t FNV_PRIME = 1099511628211ull;

// Takes the running hash as h, so calls can be chained over several pieces of data.
uint64_t fnv1a(uint64_t h, const void* data, size_t n) {
    auto bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * FNV_PRIME;
    return h;
}

// FNV-1a a sample at a time: the samples run to megabytes.
uint64_t checksumOf(const std::vector<int16_t>& samples) {
    uint64_t h = FNV_OFFSET;
    // The cast keeps a negative sample to 16 bits: -1 enters as 0xFFFF, not sign-extended to 64
    // bits.
    for (int16_t s : samples) h = (h ^ uint16_t(s)) * FNV_PRIME;
    return h;
}

}  // namespace

SoundSampleCache::SoundSampleCache(std::filesystem::path dir) : _dir(std::move(dir)) {}

uint64_t SoundSampleCache::keyFor(std::string_view recipeText, int sampleRate, int synthVersion) {
    uint64_t h = fnv1a(FNV_OFFSET, recipeText.data(), recipeText.size());
    h = fnv1a(h, &sampleRate, sizeof sampleRate);
    return fnv1a(h, &synthVersion, sizeof synthVersion);
}

std::filesystem::path SoundSampleCache::fileFor(uint64_t key) const {
    // Sixteen hex digits and the terminating zero.
    char name[17];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(key));
    return _dir / (std::string(name) + EXTENSION);
}

std::optional<std::vector<int16_t>> SoundSampleCache::load(uint64_t key, int sampleRate, int64_t sampleCount) const {
    auto file = fileFor(key);
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;  // not rendered yet
    Header h{};
    std::vector<int16_t> samples;
    // The header is checked before any memory is reserved, and the size then comes from the
    // caller's count, so a damaged count cannot cause a huge allocation.
    bool whole = in.read(reinterpret_cast<char*>(&h), sizeof h) && std::memcmp(h.magic, MAGIC, sizeof MAGIC) == 0 &&
                 h.key == key && h.sampleRate == uint32_t(sampleRate) && h.bytesPerSample == sizeof(int16_t) &&
                 sampleCount >= 0 && h.sampleCount == uint64_t(sampleCount);
    if (whole) {
        samples.resize(size_t(sampleCount));
        // The read fails on a short file, and the peek refuses one with extra bytes after the
        // samples.
        whole = in.read(reinterpret_cast<char*>(samples.data()), std::streamsize(samples.size() * sizeof(int16_t))) &&
                in.peek() == std::char_traits<char>::eof() && checksumOf(samples) == h.checksum;
    }
    if (!whole) {
        platform::log("sound cache: " + file.string() + " is truncated or damaged; the sound is rendered again");
        return std::nullopt;
    }
    return samples;
}

bool SoundSampleCache::store(uint64_t key, int sampleRate, const std::vector<int16_t>& samples) {
    // Relaxed order is enough, as the flag guards no other data; a thread that sees it late just
    // makes one more attempt.
    if (_gaveUp.load(std::memory_order_relaxed)) return false;
    std::error_code ec;
    std::filesystem::create_directories(_dir, ec);
    if (ec) {
        unwritable(ec.message());
        return false;
    }
    Header h{};
    std::memcpy(h.magic, MAGIC, sizeof MAGIC);
    h.key = key;
    h.sampleRate = uint32_t(sampleRate);
    h.bytesPerSample = sizeof(int16_t);
    h.sampleCount = samples.size();
    h.checksum = checksumOf(samples);
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes.append(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(int16_t));
    auto result = platform::AtomicFile::write(fileFor(key), bytes);
    if (!result.ok) unwritable(result.error);
    return result.ok;
}

void SoundSampleCache::unwritable(const std::string& why) {
    // exchange() returns the old value, so only the first thread to fail goes on to log.
    if (_gaveUp.exchange(true)) return;  // another thread said it already
    platform::log("sound cache: cannot write " + _dir.string() + " (" + why +
                  "); sounds are rendered for this run only");
}

}  // namespace art
