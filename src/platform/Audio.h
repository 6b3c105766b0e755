#pragma once
// Sound playback as the game needs it: start a sound, a volume per playback, a
// notification on the game thread when a playback ends, and one global output
// volume (0 while the application is in the background).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Rendered sound: mono 16-bit samples at `sampleRate` (full scale is +-32767),
// half the memory of floats.
struct PcmSound {
    static constexpr float FULL_SCALE = 32767.0f;
    std::string className;  // the asset class it was made from, e.g. "shared/sounds/SoundSelect"
    int sampleRate = 44100;
    std::vector<int16_t> samples;
    // A sample in -1..1 as kept: the nearest step; beyond full scale clipped, not a number silent.
    static int16_t fromFloat(float v) {
        if (std::isnan(v)) return 0;
        return int16_t(std::lround(std::clamp(v * FULL_SCALE, -FULL_SCALE, FULL_SCALE)));
    }
    static float toFloat(int16_t s) { return float(s) / FULL_SCALE; }
    // Exact length in milliseconds; the deterministic backend ends playback after it.
    double lengthMs() const { return samples.empty() ? 0.0 : 1000.0 * samples.size() / sampleRate; }
};
using PcmSoundRef = std::shared_ptr<const PcmSound>;

class AudioBackend {
public:
    using PlaybackId = uint64_t;
    virtual ~AudioBackend() = default;

    // Starts the sound from its beginning. `onEnd` runs on the game thread when
    // the playback has played to its end. If the device cannot play it, the
    // playback still "ends" (onEnd arrives, from the game loop, never inside
    // start()): callers wait for it.
    virtual PlaybackId start(const PcmSoundRef& sound, double volume, std::function<void()> onEnd) = 0;
    virtual void setVolume(PlaybackId id, double volume) = 0;
    virtual double volume(PlaybackId id) const = 0;
    virtual bool isPlaying(PlaybackId id) const = 0;
    // Samples played so far of a playback (for tests of where the music loop is).
    virtual double positionMs(PlaybackId id) const = 0;

    virtual void setGlobalVolume(double v) = 0;
    virtual double globalVolume() const = 0;

    // Every start, in order, with the class name: scenarios check what played.
    struct StartRecord {
        uint64_t sequence;
        std::string className;
        PlaybackId id;
    };
    const std::vector<StartRecord>& startLog() const { return _startLog; }

protected:
    void recordStart(const std::string& cls, PlaybackId id) { _startLog.push_back({_startLog.size(), cls, id}); }

private:
    std::vector<StartRecord> _startLog;
};

}  // namespace platform
