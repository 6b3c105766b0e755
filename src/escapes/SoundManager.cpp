#include "escapes/SoundManager.h"

#include <exception>
#include <memory>

#include "art/SoundLibrary.h"
#include "context/GameContext.h"
#include "core/Utility.h"
#include "platform/Services.h"

namespace escapes {

namespace {
SoundManager::State& state() { return game::GameContext::current().state<SoundManager::State>(); }
}  // namespace

bool SoundManager::soundsEnabled() { return state().soundsEnabled; }
void SoundManager::setSoundsEnabled(bool value) { state().soundsEnabled = value; }
bool SoundManager::getMusicEnabled() { return state().musicEnabled; }
std::optional<platform::AudioBackend::PlaybackId> SoundManager::musicChannel() { return state().musicChannel; }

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

void SoundManager::play(const std::string& sound, std::function<void()> onComplete, runtime::WorkOwner* owner) {
    if (!soundsEnabled()) {
        Core::Utility::executeCallback(onComplete);
        return;
    }
    auto* audio = platform::services().audio;
    if (!audio) {
        platform::log("sound: no audio backend, '" + sound + "' not played");
        Core::Utility::executeCallback(onComplete);
        return;
    }
    std::function<void()> onEnd;
    if (onComplete) onEnd = owner ? owner->owned(std::move(onComplete)) : std::move(onComplete);
    audio->start(loadOrSilence(sound), 1.0, [onEnd = std::move(onEnd)] { Core::Utility::executeCallback(onEnd); });
}

void SoundManager::setMusicEnabled(bool value) {
    State& s = state();
    s.musicEnabled = value;
    auto* audio = platform::services().audio;
    if (audio && s.musicChannel) audio->setVolume(*s.musicChannel, value ? 1.0 : 0.0);
}

void SoundManager::playMusic(const std::string& sound) {
    if (!platform::services().audio) {
        platform::log("sound: no audio backend, music '" + sound + "' not played");
        return;
    }
    // Rendering the music takes a good half second: where the game loop can be
    // told, a worker renders it and the music starts once it is ready.
    auto* mainThread = platform::services().mainThread;
    if (mainThread && art::SoundLibrary::renderSamples()) {
        art::SoundLibrary::shared().whenReady(sound, *mainThread,
                                              game::GameContext::current().owned([sound] { startMusic(sound); }));
        return;
    }
    startMusic(sound);
}

void SoundManager::startMusic(const std::string& sound) {
    auto* audio = platform::services().audio;
    if (!audio) return;  // the game is coming down
    auto pcm = loadOrSilence(sound);
    if (pcm->samples.empty()) return;  // a loop of silence of no length would spin
    game::GameContext& context = game::GameContext::current();
    State& s = context.state<State>();
    // The loop is the context's: a later run's context never hears an old loop end.
    s.musicChannel = audio->start(pcm, s.musicEnabled ? 1.0 : 0.0, context.owned([sound] { startMusic(sound); }));
}

}  // namespace escapes
