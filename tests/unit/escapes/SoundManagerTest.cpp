/*
 * Checks how effects and looping music behave when played, switched on or off, or missing, without
 * a sound device or real waiting. The fixture writes small recipe files to a temporary folder and
 * points the shared platform services at them, at a timer queue and at a headless audio backend.
 * SoundManager is called through static functions and reaches all of these through the services.
 * Tests then move the queue forward by hand and read the results from the backend's start log,
 * volumes and positions, and from flags set by callbacks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "context/GameContext.h"
#include "escapes/SoundManager.h"
#include "platform/Services.h"
#include "platform/audio/HeadlessAudio.h"

namespace fs = std::filesystem;
using escapes::SoundManager;

namespace {

// A fresh platform on the virtual clock, with a few recipes of known lengths.
class SoundManagerFixture : public ::testing::Test {
    game::GameContext _context;  // a fresh run for every case

protected:
    static constexpr const char* BEEP = "t/sounds/Beep";    // 100 ms
    static constexpr const char* LOOP = "t/sounds/Loop";    // 500 ms

    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder; the
        // removal that follows clears anything left under the same name.
        _dir = fs::temp_directory_path() / ("glim-soundmgr-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        // A class name maps to a file below the install folder: t/sounds/Beep is read from
        // art/t/sounds/Beep.sound.
        fs::create_directories(_dir / "art/t/sounds");
        std::ofstream(_dir / "art/t/sounds/Beep.sound") << "length 0.1\nlayer\n  wave sine\n  freq 880\n";
        std::ofstream(_dir / "art/t/sounds/Loop.sound") << "length 0.5\nlayer\n  wave triangle\n  freq 220\n";
        // Copied before any field is replaced, so TearDown can put the whole set back.
        _saved = platform::services();
        _audio = std::make_unique<platform::HeadlessAudio>(_timers);
        auto& s = platform::services();
        s.timers = &_timers;
        s.audio = _audio.get();
        s.installDir = _dir;
        s.log = [this](const std::string& line) { _log.push_back(line); };
    }
    void TearDown() override {
        // The services go back first: until then they point at this fixture's backend and queue,
        // and their log function captures this fixture.
        platform::services() = _saved;
        _audio.reset();
        fs::remove_all(_dir);
    }

    // Counts starts, not sounds still playing: the log keeps entries for playbacks that have
    // ended.
    size_t starts(const std::string& cls) const {
        size_t n = 0;
        for (auto& r : _audio->startLog()) n += r.className == cls;
        return n;
    }

    // Declared before the backend, which is built on this queue, so the queue is destroyed after
    // it.
    platform::TimerQueue _timers;
    std::unique_ptr<platform::HeadlessAudio> _audio;
    std::vector<std::string> _log;
    fs::path _dir;
    platform::Services _saved;
};

}  // namespace

TEST_F(SoundManagerFixture, EffectsOffCallsBackAtOnceAndPlaysNothing) {
    SoundManager::setSoundsEnabled(false);
    bool done = false;
    SoundManager::play(BEEP, [&] { done = true; });
    EXPECT_TRUE(done);  // before play returned
    EXPECT_TRUE(_audio->startLog().empty());
    SoundManager::play(BEEP);  // no callback: nothing to call
    EXPECT_TRUE(_audio->startLog().empty());
}

TEST_F(SoundManagerFixture, EffectsOnCallBackWhenTheSoundHasEnded) {
    int done = 0;
    SoundManager::play(BEEP, [&] { ++done; });
    EXPECT_EQ(done, 0);
    ASSERT_EQ(starts(BEEP), 1u);
    auto id = _audio->startLog().back().id;
    EXPECT_DOUBLE_EQ(_audio->volume(id), 1.0);
    _timers.advanceTo(99.9);
    EXPECT_EQ(done, 0);
    _timers.advanceTo(100);
    EXPECT_EQ(done, 1);
}

TEST_F(SoundManagerFixture, EffectsOverlapIndependently) {
    std::vector<int> order;
    SoundManager::play(LOOP, [&] { order.push_back(1); });
    // The loop runs from 0 to 500 ms and the beeps from 50 to 150, so the later start finishes
    // first and the order is 2, 1.
    _timers.advanceTo(50);
    SoundManager::play(BEEP, [&] { order.push_back(2); });
    SoundManager::play(BEEP);
    EXPECT_EQ(_audio->playingCount(), 3u);
    _timers.advanceTo(1000);
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}

TEST_F(SoundManagerFixture, SwitchingEffectsOffLetsPlayingOnesFinish) {
    bool done = false;
    SoundManager::play(BEEP, [&] { done = true; });
    auto id = _audio->startLog().back().id;
    SoundManager::setSoundsEnabled(false);
    _timers.advanceTo(50);
    EXPECT_TRUE(_audio->isPlaying(id));
    EXPECT_FALSE(done);
    _timers.advanceTo(100);
    EXPECT_TRUE(done);
}

TEST_F(SoundManagerFixture, MissingSoundIsLoggedAndStillCallsBack) {
    bool done = false;
    SoundManager::play("t/sounds/SoundNowhere", [&] { done = true; });
    EXPECT_FALSE(done);  // not inside play: the caller's next step comes after its return
    // Advancing by zero runs what is already due without moving the clock.
    _timers.advanceBy(0);
    EXPECT_TRUE(done);
    ASSERT_FALSE(_log.empty());
    EXPECT_NE(_log.back().find("t/sounds/SoundNowhere"), std::string::npos);
    // The missing sound still counts as one start in the backend, so its end arrives the way other
    // ends do.
    EXPECT_EQ(starts("t/sounds/SoundNowhere"), 1u);
}

TEST_F(SoundManagerFixture, MusicSwitchMutesAtOnceWithoutStopping) {
    SoundManager::playMusic(LOOP);
    auto channel = SoundManager::musicChannel();
    ASSERT_TRUE(channel);
    EXPECT_DOUBLE_EQ(_audio->volume(*channel), 1.0);
    _timers.advanceTo(120);
    SoundManager::setMusicEnabled(false);
    EXPECT_FALSE(SoundManager::getMusicEnabled());
    EXPECT_DOUBLE_EQ(_audio->volume(*channel), 0.0);
    EXPECT_TRUE(_audio->isPlaying(*channel));
    _timers.advanceTo(300);
    SoundManager::setMusicEnabled(true);
    // Audible again from where the loop has got to, on the same playback.
    EXPECT_EQ(SoundManager::musicChannel(), channel);
    EXPECT_DOUBLE_EQ(_audio->volume(*channel), 1.0);
    // Still the first pass of the 500 ms loop: muting at 120 changed the volume, not the position.
    EXPECT_NEAR(_audio->positionMs(*channel), 300.0, 1e-9);
    EXPECT_EQ(starts(LOOP), 1u);
}

TEST_F(SoundManagerFixture, MusicRestartsFromTheBeginningWithTheCurrentSwitch) {
    SoundManager::playMusic(LOOP);
    auto first = *SoundManager::musicChannel();
    _timers.advanceTo(200);
    SoundManager::setMusicEnabled(false);
    // Exactly one loop length: the first playback ends here and its successor starts in the same
    // step, taking volume 0 from the switch.
    _timers.advanceTo(500);
    auto second = *SoundManager::musicChannel();
    EXPECT_NE(second, first);
    EXPECT_FALSE(_audio->isPlaying(first));
    EXPECT_TRUE(_audio->isPlaying(second));
    EXPECT_DOUBLE_EQ(_audio->volume(second), 0.0);
    EXPECT_DOUBLE_EQ(_audio->positionMs(second), 0.0);
    // Switched on at 500, so the second playback is audible from its start and the third, begun at
    // 1000, inherits volume 1.
    SoundManager::setMusicEnabled(true);
    _timers.advanceTo(1000);
    auto third = *SoundManager::musicChannel();
    EXPECT_DOUBLE_EQ(_audio->volume(third), 1.0);
    _timers.advanceTo(5000);
    EXPECT_EQ(starts(LOOP), 11u);  // at 0, 500, ..., 5000: never stopped
}

TEST_F(SoundManagerFixture, MusicStartedWhileSwitchedOffPlaysSilently) {
    SoundManager::setMusicEnabled(false);  // no music yet: only the switch
    SoundManager::playMusic(LOOP);
    auto channel = *SoundManager::musicChannel();
    EXPECT_TRUE(_audio->isPlaying(channel));
    EXPECT_DOUBLE_EQ(_audio->volume(channel), 0.0);
}

TEST_F(SoundManagerFixture, EffectsSwitchDoesNotTouchTheMusic) {
    SoundManager::playMusic(LOOP);
    SoundManager::setSoundsEnabled(false);
    _timers.advanceTo(1200);
    // By 1200 ms the 500 ms loop has started at 0, 500 and 1000.
    EXPECT_EQ(starts(LOOP), 3u);
    EXPECT_DOUBLE_EQ(_audio->volume(*SoundManager::musicChannel()), 1.0);
}
