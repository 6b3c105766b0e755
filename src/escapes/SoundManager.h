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
//  - play(sound, onComplete, owner): the sound is played on behalf of `owner`
//    (a room, a widget): when the owner is freed before the sound ends, the
//    callback is dropped. Levels and widgets pass themselves.
//  - playMusic() is called once, at start-up. Where a game loop runs (a
//    main-thread queue is set) and samples are rendered, the music is rendered
//    on a worker and starts when it is ready; otherwise at once. It restarts from its
//    beginning whenever it ends and is never stopped: the music switch only
//    sets its volume (0 or 1), at once. The loop belongs to the game context
//    and ends with it.
//  - The switches and the music channel live in the current game::GameContext;
//    the platform is reached through platform::services().audio.
#include <functional>
#include <optional>
#include <string>

#include "platform/Audio.h"

namespace runtime {
class WorkOwner;
}

namespace escapes {

class SoundManager {
public:
    SoundManager() = delete;

    // What the sound manager keeps in the game context.
    struct State {
        bool soundsEnabled = true;
        bool musicEnabled = true;
        std::optional<platform::AudioBackend::PlaybackId> musicChannel;
    };

    // Effects switch; the application root copies it from the progress record.
    static bool soundsEnabled();
    static void setSoundsEnabled(bool value);

    static void play(const std::string& sound, std::function<void()> onComplete = {},
                     runtime::WorkOwner* owner = nullptr);

    static bool getMusicEnabled();
    static void setMusicEnabled(bool value);
    static void playMusic(const std::string& sound);

    // The current playback of the music, if it has been started.
    static std::optional<platform::AudioBackend::PlaybackId> musicChannel();

private:
    static platform::PcmSoundRef loadOrSilence(const std::string& sound);
    // Starts the music's playback, and again each time it ends.
    static void startMusic(const std::string& sound);
};

}  // namespace escapes
