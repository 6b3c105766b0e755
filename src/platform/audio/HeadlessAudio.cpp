/*
 * Models a playback as an entry in _playing plus a timer. start() makes both, and finish(), called
 * by the timer, removes the entry and runs onEnd. The queries look the id up and give zero or
 * false once the entry is gone.
 */
#include "platform/audio/HeadlessAudio.h"

#include <algorithm>

namespace platform {

namespace {
double clampVolume(double v) { return std::clamp(v, 0.0, 1.0); }
}  // namespace

HeadlessAudio::HeadlessAudio(TimerQueue& timers) : _timers(timers) {}

HeadlessAudio::~HeadlessAudio() {
    // Timers must not call back into a backend that is gone.
    for (auto& [id, p] : _playing) _timers.cancel(p.timer);
}

AudioBackend::PlaybackId HeadlessAudio::start(const PcmSoundRef& sound, double volume, std::function<void()> onEnd) {
    PlaybackId id = _nextId++;
    recordStart(sound ? sound->className : std::string(), id);
    Playback p;
    p.sound = sound;
    p.volume = clampVolume(volume);
    p.startMs = _timers.nowMs();
    p.lengthMs = sound ? sound->lengthMs() : 0.0;
    p.onEnd = std::move(onEnd);
    p.timer = _timers.setTimeout(p.lengthMs, [this, id] { finish(id); });
    _playing.emplace(id, std::move(p));
    return id;
}

void HeadlessAudio::finish(PlaybackId id) {
    auto it = _playing.find(id);
    if (it == _playing.end()) return;
    // Taken out first, because erasing the entry destroys the function stored in it.
    auto onEnd = std::move(it->second.onEnd);
    _playing.erase(it);  // before the callback: it may start new playbacks
    if (onEnd) onEnd();
}

void HeadlessAudio::setVolume(PlaybackId id, double volume) {
    if (auto it = _playing.find(id); it != _playing.end()) it->second.volume = clampVolume(volume);
}

double HeadlessAudio::volume(PlaybackId id) const {
    auto it = _playing.find(id);
    return it == _playing.end() ? 0.0 : it->second.volume;
}

bool HeadlessAudio::isPlaying(PlaybackId id) const { return _playing.count(id) > 0; }

double HeadlessAudio::positionMs(PlaybackId id) const {
    auto it = _playing.find(id);
    if (it == _playing.end()) return 0.0;
    // An 800 ms sound started at 1000 reads 300 when the clock is at 1300. The clamp holds it at
    // 800 if the clock is past the end and the entry is still there.
    return std::clamp(_timers.nowMs() - it->second.startMs, 0.0, it->second.lengthMs);
}

void HeadlessAudio::setGlobalVolume(double v) { _global = clampVolume(v); }

std::vector<AudioBackend::PlaybackId> HeadlessAudio::playingIds() const {
    std::vector<PlaybackId> ids;
    // Ids only rise and the map is sorted by id, which gives the order oldest first.
    for (auto& [id, p] : _playing) ids.push_back(id);
    return ids;
}

}  // namespace platform
