#pragma once
// Deterministic audio on the virtual clock: nothing is heard; every playback
// ends exactly lengthMs() after its start, as a timer of the TimerQueue. Used
// by the scenario runner and the tests.
#include <map>

#include "platform/Audio.h"
#include "platform/TimerQueue.h"

namespace platform {

class HeadlessAudio : public AudioBackend {
public:
    explicit HeadlessAudio(TimerQueue& timers);
    ~HeadlessAudio() override;
    HeadlessAudio(const HeadlessAudio&) = delete;
    HeadlessAudio& operator=(const HeadlessAudio&) = delete;

    PlaybackId start(const PcmSoundRef& sound, double volume, std::function<void()> onEnd) override;
    void setVolume(PlaybackId id, double volume) override;
    // The playback's own volume; 0 for a playback that has ended or never was.
    double volume(PlaybackId id) const override;
    bool isPlaying(PlaybackId id) const override;
    double positionMs(PlaybackId id) const override;
    void setGlobalVolume(double v) override;
    double globalVolume() const override { return _global; }

    // What a listener would hear of the playback: its volume times the global one.
    double audibleVolume(PlaybackId id) const { return volume(id) * _global; }
    size_t playingCount() const { return _playing.size(); }
    // The playbacks now playing, oldest first (the scenario runner waits on them).
    std::vector<PlaybackId> playingIds() const;

private:
    struct Playback {
        PcmSoundRef sound;
        double volume = 1;
        double startMs = 0;
        double lengthMs = 0;
        TimerQueue::TimerId timer = 0;
        std::function<void()> onEnd;
    };
    void finish(PlaybackId id);

    TimerQueue& _timers;
    std::map<PlaybackId, Playback> _playing;
    PlaybackId _nextId = 1;
    double _global = 1;
};

}  // namespace platform
