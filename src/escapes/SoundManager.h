#pragma once
// Sound effects and the one looping background music of the run.
//
// Rules of use:
//  - A sound is named by its class, e.g. "shared/sounds/SoundSelect" or
//    "room3/sounds/SoundSpider" (see art::SoundLibrary).
//  - play() with effects switched off calls onComplete before it returns and
//    plays nothing; with effects on, onComplete runs when the sound has ended
//    (on the game thread, never inside play()). Switching effects off does not
//    stop effects already playing; their callbacks still arrive.
//  - playMusic() is called once, at start-up. The music restarts from its
//    beginning whenever it ends and is never stopped: the music switch only
//    sets its volume (0 or 1), at once.
//  - The platform is reached through platform::services().audio.
#include <functional>
#include <optional>
#include <string>

#include "platform/Audio.h"

namespace escapes {

class SoundManager {
public:
    SoundManager() = delete;

    // Effects switch; the application root copies it from the progress record.
    static inline bool soundsEnabled = true;

    static void play(const std::string& sound, std::function<void()> onComplete = {});

    static bool getMusicEnabled() { return _musicEnabled; }
    static void setMusicEnabled(bool value);
    static void playMusic(const std::string& sound);

    // The current playback of the music, if it has been started.
    static std::optional<platform::AudioBackend::PlaybackId> musicChannel() { return _musicChannel; }

    // Back to the state at program start (switches on, no music); for tests
    // that build a fresh platform for each case.
    static void reset();

private:
    static platform::PcmSoundRef loadOrSilence(const std::string& sound);

    static inline bool _musicEnabled = true;
    static inline std::optional<platform::AudioBackend::PlaybackId> _musicChannel;
    static inline uint64_t _generation = 0;  // reset() orphans loops of an old platform
};

}  // namespace escapes
