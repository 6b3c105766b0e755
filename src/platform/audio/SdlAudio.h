#pragma once
// Audio through a real SDL2 device: a callback on SDL's audio thread mixes the
// active playbacks (each at its own volume, all times the global volume) into a
// float device and soft-limits the mix.
//
// Rules of use:
//  - Every public method runs on the game thread. The audio thread never runs
//    game code: when a playback has played out, the callback puts its id in a
//    lock-free ring (SpscRing) and, unless one is already pending, posts one
//    task to the MainThreadQueue that takes every id in the ring; onEnd runs
//    there. When the ring is full the callback keeps the playback (silent) and
//    hands it over in a later callback, so no end is lost.
//  - If no device opens (no sound card, a CI machine) or a sound cannot be
//    played, every playback still ends: after its length, as a timer of the
//    TimerQueue. A playback whose end the device fails to report (device lost)
//    is ended by a watchdog timer shortly after its length.
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/MainThread.h"
#include "platform/TimerQueue.h"

namespace platform {

class SdlAudio : public AudioBackend {
public:
    struct Options {
        int channels = 2;              // asked for; the device may give mono
        int bufferFrames = 1024;       // about 23 ms at 44100 Hz
        double watchdogMarginMs = 500; // after its length, a playback is ended by the clock
    };

    SdlAudio(TimerQueue& timers, MainThreadQueue& mainThread);
    SdlAudio(TimerQueue& timers, MainThreadQueue& mainThread, Options options);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool deviceOpen() const { return _device != 0; }
    // Why no device is open (empty when one is).
    const std::string& deviceError() const { return _deviceError; }
    int deviceChannels() const;

    PlaybackId start(const PcmSoundRef& sound, double volume, std::function<void()> onEnd) override;
    void setVolume(PlaybackId id, double volume) override;
    double volume(PlaybackId id) const override;
    bool isPlaying(PlaybackId id) const override;
    double positionMs(PlaybackId id) const override;
    void setGlobalVolume(double v) override;
    double globalVolume() const override { return _global; }

    struct Mixer;  // shared with the audio thread (SdlAudio.cpp)
    // Ends the callback can hand over before the game thread takes them.
    static constexpr std::size_t END_RING_CAPACITY = 256;

private:
    struct Playback {
        double volume = 1;
        double startMs = 0;
        double lengthMs = 0;
        bool onDevice = false;
        TimerQueue::TimerId timer = 0;
        std::function<void()> onEnd;
    };
    struct Token {
        SdlAudio* self;
    };
    void finish(PlaybackId id);
    void collectEnded();  // on the game thread: the ends the callback handed over

    TimerQueue& _timers;
    MainThreadQueue& _mainThread;
    Options _options;
    uint32_t _device = 0;
    bool _sdlAudioInit = false;
    std::string _deviceError;
    std::unique_ptr<Mixer> _mixer;
    std::shared_ptr<Token> _alive;  // posted ends hold it weakly
    std::map<PlaybackId, Playback> _playing;
    PlaybackId _nextId = 1;
    double _global = 1;
};

}  // namespace platform
