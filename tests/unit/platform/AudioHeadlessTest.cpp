/*
 * Checks the audio backend that plays nothing and ends its sounds by a timer queue, and the
 * conversion of samples between float and 16-bit. Each backend test builds sounds of a chosen
 * sample count, starts them and moves the queue to just before and exactly onto their ends. The
 * queue is declared before the backend because the backend is constructed on it and must not
 * outlive it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/audio/HeadlessAudio.h"

using namespace platform;

namespace {

// Only the number of samples matters to these tests: at 44100 a second, 4410 last 100 ms.
PcmSoundRef makeSound(const std::string& cls, size_t samples) {
    auto s = std::make_shared<PcmSound>();
    s->className = cls;
    s->samples.assign(samples, PcmSound::fromFloat(0.1f));
    return s;
}

}  // namespace

TEST(HeadlessAudio, EndsExactlyAfterItsLength) {
    TimerQueue timers;
    HeadlessAudio audio(timers);
    // Starting at 250 rather than 0 shows that the end, at 350, is measured from the start of the
    // playback.
    timers.advanceTo(250);
    int ended = 0;
    auto id = audio.start(makeSound("t/sounds/A", 4410), 1.0, [&] { ++ended; });  // 100 ms
    EXPECT_TRUE(audio.isPlaying(id));
    timers.advanceTo(349.99);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(audio.isPlaying(id));
    EXPECT_NEAR(audio.positionMs(id), 99.99, 1e-9);
    timers.advanceTo(350);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(audio.isPlaying(id));
    timers.advanceTo(1000);
    EXPECT_EQ(ended, 1);  // once
}

TEST(HeadlessAudio, EmptySoundEndsFromTheLoopNotInsideStart) {
    TimerQueue timers;
    HeadlessAudio audio(timers);
    bool ended = false;
    audio.start(makeSound("t/sounds/Silent", 0), 1.0, [&] { ended = true; });
    // A null sound with an empty callback is accepted too and is gone after the same zero-length
    // step.
    audio.start(nullptr, 1.0, {});
    EXPECT_FALSE(ended);
    timers.advanceBy(0);
    EXPECT_TRUE(ended);
    EXPECT_EQ(audio.playingCount(), 0u);
}

TEST(HeadlessAudio, VolumesPerPlaybackAndGlobal) {
    TimerQueue timers;
    HeadlessAudio audio(timers);
    auto a = audio.start(makeSound("t/sounds/A", 44100), 0.5, {});
    auto b = audio.start(makeSound("t/sounds/B", 44100), 1.0, {});
    EXPECT_DOUBLE_EQ(audio.volume(a), 0.5);
    audio.setVolume(b, 0.0);
    EXPECT_DOUBLE_EQ(audio.volume(b), 0.0);
    audio.setVolume(b, 7.0);  // clamped
    EXPECT_DOUBLE_EQ(audio.volume(b), 1.0);
    audio.setGlobalVolume(0.0);
    EXPECT_DOUBLE_EQ(audio.globalVolume(), 0.0);
    EXPECT_DOUBLE_EQ(audio.audibleVolume(a), 0.0);
    EXPECT_DOUBLE_EQ(audio.volume(a), 0.5);  // the playback keeps its own volume
    audio.setGlobalVolume(1.0);
    EXPECT_DOUBLE_EQ(audio.audibleVolume(a), 0.5);
    // Both sounds hold 44100 samples, one second, so this ends them; an ended playback reports
    // volume 0.
    timers.advanceBy(1000);
    EXPECT_DOUBLE_EQ(audio.volume(a), 0.0);  // ended
}

TEST(HeadlessAudio, LogsStartsAndRestartsFromOnEnd) {
    TimerQueue timers;
    HeadlessAudio audio(timers);
    auto loop = makeSound("t/sounds/Loop", 441);  // 10 ms
    // The function passes itself on as the next end callback. It captures by reference, so it and
    // the sound must stay alive while the queue is advanced.
    std::function<void()> restart = [&] { audio.start(loop, 1.0, restart); };
    audio.start(loop, 1.0, restart);
    audio.start(makeSound("t/sounds/Fx", 882), 1.0, {});
    timers.advanceTo(35);
    const auto& log = audio.startLog();
    ASSERT_EQ(log.size(), 5u);  // loop at 0, fx, loop at 10, 20, 30
    EXPECT_EQ(log[0].className, "t/sounds/Loop");
    EXPECT_EQ(log[1].className, "t/sounds/Fx");
    for (size_t i = 2; i < 5; ++i) EXPECT_EQ(log[i].className, "t/sounds/Loop");
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(log[i].sequence, i);
    // The last loop began at 30 ms and the clock stands at 35.
    EXPECT_NEAR(audio.positionMs(log[4].id), 5.0, 1e-9);
}

TEST(HeadlessAudio, DestroyedBackendLeavesNoTimers) {
    TimerQueue timers;
    bool ended = false;
    {
        HeadlessAudio audio(timers);
        audio.start(makeSound("t/sounds/A", 4410), 1.0, [&] { ended = true; });
    }
    // Destroying the backend removes its pending end, whose callback would otherwise run later
    // against a backend that is gone.
    EXPECT_FALSE(timers.pending());
    timers.advanceBy(1000);
    EXPECT_FALSE(ended);
}

// Sounds are kept as 16-bit: a float sample goes to the nearest step, and
// anything beyond full scale is clipped, never wrapped; not a number is silence.
TEST(PcmSound, FloatSamplesRoundToTheNearestStepAndClip) {
    struct Case {
        float in;
        int16_t out;
    };
    // Full scale is 32767 both ways, so -1 gives -32767. Half of it is 16383.5, which rounds away
    // from zero to 16384, and to -16384 for the negative.
    const Case cases[] = {
        {0.0f, 0},           {1.0f, 32767},      {-1.0f, -32767},    {0.5f, 16384},    {-0.5f, -16384},
        {1.0f / 32767, 1},   {0.4f / 32767, 0},  {-0.6f / 32767, -1}, {1.5f, 32767},    {-3.0f, -32767},
        {std::nanf(""), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PcmSound::fromFloat(c.in), c.out) << c.in;
    EXPECT_FLOAT_EQ(PcmSound::toFloat(32767), 1.0f);
    // Converting back divides by 32767, so 0.5 does not return exactly after a round trip.
    EXPECT_FLOAT_EQ(PcmSound::toFloat(-16384), -16384.0f / 32767);
}
