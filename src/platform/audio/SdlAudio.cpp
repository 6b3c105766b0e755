#include "platform/audio/SdlAudio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "platform/audio/SpscRing.h"

namespace platform {

namespace {

constexpr int DEVICE_RATE = 44100;
constexpr double RAMP_SECONDS = 0.005;  // volume changes glide, so a mute does not click
constexpr float KNEE = 0.8f;

double clampVolume(double v) { return std::clamp(v, 0.0, 1.0); }

// Transparent below the knee, then bends smoothly towards +-1.
float softClip(float x) {
    float a = std::abs(x);
    if (a <= KNEE) return x;
    float over = (a - KNEE) / (1.0f - KNEE);
    float y = KNEE + (1.0f - KNEE) * std::tanh(over);
    return x < 0 ? -y : y;
}

// Keeps the audio callback out while the game thread changes the voices. SDL
// holds the same lock around every callback, so the callback takes none itself.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : _device(device) { SDL_LockAudioDevice(_device); }
    ~DeviceLock() { SDL_UnlockAudioDevice(_device); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID _device;
};

}  // namespace

struct SdlAudio::Mixer {
    struct Voice {
        PlaybackId id;
        PcmSoundRef sound;
        double pos = 0;
        double step = 1;  // source samples per device frame
        float gain = 0;   // current, ramps towards target
        float target = 0;
        bool handedOver = false;  // its end is in the ring; the game thread removes it
    };

    // Changed by the game thread under a DeviceLock only. The callback never
    // adds or removes one, so it frees no sound.
    std::vector<Voice> voices;
    // Played-out playbacks, from the callback to the game thread.
    SpscRing<PlaybackId, END_RING_CAPACITY> ended;
    // A collecting task is posted and has not yet started taking the ring.
    std::atomic<bool> collectPending{false};
    std::atomic<float> global{1};
    float globalNow = 1;
    float ramp = 0;
    int channels = 2;
    MainThreadQueue* mainThread = nullptr;
    std::weak_ptr<Token> alive;

    static void callback(void* user, Uint8* stream, int len) {
        static_cast<Mixer*>(user)->mix(reinterpret_cast<float*>(stream), size_t(len) / sizeof(float));
    }

    // On the audio thread: no lock, no allocation, except the one wake-up of a
    // batch of ends when none is on its way already.
    void mix(float* out, size_t count) {
        const size_t frames = count / size_t(channels);
        std::fill(out, out + count, 0.0f);
        bool handedOver = false;
        for (Voice& v : voices) {
            if (v.handedOver) continue;
            const auto& samples = v.sound->samples;
            const size_t n = samples.size();
            for (size_t f = 0; f < frames; ++f) {
                size_t i = size_t(v.pos);
                if (i >= n) break;
                float s = PcmSound::toFloat(samples[i]);
                if (v.step != 1.0 && i + 1 < n) {
                    float frac = float(v.pos - double(i));
                    s += frac * (PcmSound::toFloat(samples[i + 1]) - s);
                }
                v.gain += (v.target - v.gain) * ramp;
                out[f * channels] += s * v.gain;
                v.pos += v.step;
            }
            // With the ring full the voice stays, silent, and is handed over by a later callback.
            if (size_t(v.pos) >= n && ended.push(v.id)) v.handedOver = handedOver = true;
        }
        const float g = global.load(std::memory_order_relaxed);
        for (size_t f = 0; f < frames; ++f) {
            globalNow += (g - globalNow) * ramp;
            float y = softClip(out[f * channels] * globalNow);
            for (int c = 0; c < channels; ++c) out[f * channels + c] = y;
        }
        if (handedOver) requestCollect();
    }

    // One posted task takes every end in the ring; none is posted while one is pending.
    void requestCollect() {
        if (collectPending.exchange(true, std::memory_order_acq_rel)) return;
        mainThread->post([alive = alive] {
            if (auto token = alive.lock()) token->self->collectEnded();
        });
    }
};

SdlAudio::SdlAudio(TimerQueue& timers, MainThreadQueue& mainThread) : SdlAudio(timers, mainThread, Options{}) {}

SdlAudio::SdlAudio(TimerQueue& timers, MainThreadQueue& mainThread, Options options)
    : _timers(timers), _mainThread(mainThread), _options(options), _mixer(std::make_unique<Mixer>()),
      _alive(std::make_shared<Token>(Token{this})) {
    _mixer->mainThread = &_mainThread;
    _mixer->alive = _alive;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _deviceError = std::string("SDL audio unavailable: ") + SDL_GetError();
        return;
    }
    _sdlAudioInit = true;
    SDL_AudioSpec want{};
    want.freq = DEVICE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = Uint8(std::clamp(options.channels, 1, 2));
    want.samples = Uint16(std::clamp(options.bufferFrames, 64, 8192));
    want.callback = &Mixer::callback;
    want.userdata = _mixer.get();
    SDL_AudioSpec have{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (_device == 0) {
        // The subsystem stays up until the end: shutting it down now blocks
        // start-up for about 100 ms (SDL waits for the drivers it tried).
        _deviceError = std::string("no audio device: ") + SDL_GetError();
        return;
    }
    _mixer->channels = std::max<int>(1, have.channels);
    _mixer->ramp = float(1.0 - std::exp(-1.0 / (RAMP_SECONDS * DEVICE_RATE)));
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudio::~SdlAudio() {
    if (_device) SDL_CloseAudioDevice(_device);  // waits for a running callback
    if (_sdlAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _alive.reset();  // ends still queued on the game thread become no-ops
    for (auto& [id, p] : _playing) _timers.cancel(p.timer);
}

int SdlAudio::deviceChannels() const { return _device ? _mixer->channels : 0; }

AudioBackend::PlaybackId SdlAudio::start(const PcmSoundRef& sound, double volume, std::function<void()> onEnd) {
    PlaybackId id = _nextId++;
    recordStart(sound ? sound->className : std::string(), id);
    Playback p;
    p.volume = clampVolume(volume);
    p.startMs = _timers.nowMs();
    p.lengthMs = sound ? sound->lengthMs() : 0.0;
    p.onEnd = std::move(onEnd);
    p.onDevice = _device != 0 && sound && !sound->samples.empty() && sound->sampleRate > 0;
    // On the device the timer is only a watchdog; without one it is the end itself.
    double due = p.onDevice ? p.lengthMs + _options.watchdogMarginMs : p.lengthMs;
    p.timer = _timers.setTimeout(due, [this, id] { finish(id); });
    if (p.onDevice) {
        Mixer::Voice v;
        v.id = id;
        v.sound = sound;
        v.step = double(sound->sampleRate) / DEVICE_RATE;
        v.gain = v.target = float(p.volume);
        DeviceLock lock(_device);
        _mixer->voices.push_back(std::move(v));
    }
    _playing.emplace(id, std::move(p));
    return id;
}

void SdlAudio::finish(PlaybackId id) {
    auto it = _playing.find(id);
    if (it == _playing.end()) return;  // already ended by the device or the watchdog
    _timers.cancel(it->second.timer);
    if (it->second.onDevice) {
        DeviceLock lock(_device);
        auto& vs = _mixer->voices;
        vs.erase(std::remove_if(vs.begin(), vs.end(), [id](const Mixer::Voice& v) { return v.id == id; }), vs.end());
    }
    auto onEnd = std::move(it->second.onEnd);
    _playing.erase(it);
    if (onEnd) onEnd();
}

void SdlAudio::collectEnded() {
    // Cleared before the ring is read: an end pushed after this posts a new task.
    _mixer->collectPending.exchange(false, std::memory_order_acq_rel);
    PlaybackId id;
    while (_mixer->ended.pop(id)) {
        try {
            finish(id);
        } catch (...) {
            _mixer->requestCollect();  // the ends after a faulty onEnd are still collected
            throw;
        }
    }
}

void SdlAudio::setVolume(PlaybackId id, double volume) {
    auto it = _playing.find(id);
    if (it == _playing.end()) return;
    it->second.volume = clampVolume(volume);
    if (!it->second.onDevice) return;
    DeviceLock lock(_device);
    for (auto& v : _mixer->voices)
        if (v.id == id) v.target = float(it->second.volume);
}

double SdlAudio::volume(PlaybackId id) const {
    auto it = _playing.find(id);
    return it == _playing.end() ? 0.0 : it->second.volume;
}

bool SdlAudio::isPlaying(PlaybackId id) const { return _playing.count(id) > 0; }

double SdlAudio::positionMs(PlaybackId id) const {
    auto it = _playing.find(id);
    if (it == _playing.end()) return 0.0;
    const Playback& p = it->second;
    if (!p.onDevice) return std::clamp(_timers.nowMs() - p.startMs, 0.0, p.lengthMs);
    DeviceLock lock(_device);
    for (auto& v : _mixer->voices)
        if (v.id == id) return std::min(p.lengthMs, 1000.0 * v.pos / v.sound->sampleRate);
    return p.lengthMs;  // played out; its end is on the way to the game thread
}

void SdlAudio::setGlobalVolume(double v) {
    _global = clampVolume(v);
    _mixer->global.store(float(_global), std::memory_order_relaxed);
}

}  // namespace platform
