#include "escapes/SoundManager.h"

#include <exception>
#include <memory>

#include "art/SoundLibrary.h"
#include "core/Utility.h"
#include "platform/Services.h"

namespace escapes {

platform::PcmSoundRef SoundManager::loadOrSilence(const std::string& sound) {
    try {
        return art::SoundLibrary::shared().load(sound);
    } catch (const std::exception& e) {
        // A broken or missing sound must not stall the game: whoever waits for
        // its end still gets it, from a silent sound of no length.
        platform::log(std::string("sound: ") + e.what());
        auto silent = std::make_shared<platform::PcmSound>();
        silent->className = sound;
        return silent;
    }
}

void SoundManager::play(const std::string& sound, std::function<void()> onComplete) {
    if (!soundsEnabled) {
        Core::Utility::executeCallback(onComplete);
        return;
    }
    auto* audio = platform::services().audio;
    if (!audio) {
        platform::log("sound: no audio backend, '" + sound + "' not played");
        Core::Utility::executeCallback(onComplete);
        return;
    }
    audio->start(loadOrSilence(sound), 1.0, [onComplete = std::move(onComplete)] {
        Core::Utility::executeCallback(onComplete);
    });
}

void SoundManager::setMusicEnabled(bool value) {
    _musicEnabled = value;
    auto* audio = platform::services().audio;
    if (audio && _musicChannel) audio->setVolume(*_musicChannel, value ? 1.0 : 0.0);
}

void SoundManager::playMusic(const std::string& sound) {
    auto* audio = platform::services().audio;
    if (!audio) {
        platform::log("sound: no audio backend, music '" + sound + "' not played");
        return;
    }
    auto pcm = loadOrSilence(sound);
    if (pcm->samples.empty()) return;  // a loop of silence of no length would spin
    uint64_t generation = _generation;
    _musicChannel = audio->start(pcm, _musicEnabled ? 1.0 : 0.0, [sound, generation] {
        if (generation == _generation) playMusic(sound);
    });
}

void SoundManager::reset() {
    soundsEnabled = true;
    _musicEnabled = true;
    _musicChannel.reset();
    ++_generation;
}

}  // namespace escapes
