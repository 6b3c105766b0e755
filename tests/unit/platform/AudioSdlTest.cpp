#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/SdlAudio.h"

using namespace platform;

namespace {

PcmSoundRef makeSound(const std::string& cls, size_t samples, float value = 0.1f) {
    auto s = std::make_shared<PcmSound>();
    s->className = cls;
    s->samples.assign(samples, PcmSound::fromFloat(value));
    return s;
}

// Chooses SDL's audio driver for the backends built in one test.
class DriverScope {
public:
    explicit DriverScope(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    ~DriverScope() { unsetenv("SDL_AUDIODRIVER"); }
};

// Drains the game-thread queue until done() or a generous real-time limit.
template <class F>
bool pumpUntil(MainThreadQueue& q, F done) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        q.drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace

TEST(SdlAudio, WithoutDeviceEndsStillArriveOnTheClock) {
    DriverScope scope("glimwarden-no-such-driver");
    TimerQueue timers;
    MainThreadQueue mainThread;
    SdlAudio audio(timers, mainThread);
    ASSERT_FALSE(audio.deviceOpen());
    EXPECT_FALSE(audio.deviceError().empty());
    int ended = 0;
    auto id = audio.start(makeSound("t/sounds/A", 2205), 0.7, [&] { ++ended; });  // 50 ms
    EXPECT_DOUBLE_EQ(audio.volume(id), 0.7);
    EXPECT_EQ(audio.startLog().back().className, "t/sounds/A");
    timers.advanceTo(49);
    EXPECT_EQ(ended, 0);
    EXPECT_NEAR(audio.positionMs(id), 49.0, 1e-9);
    timers.advanceTo(50);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(audio.isPlaying(id));
    EXPECT_TRUE(mainThread.empty());
}

TEST(SdlAudio, DummyDeviceReportsTheEndOnTheGameThread) {
    DriverScope scope("dummy");
    TimerQueue timers;
    MainThreadQueue mainThread;
    SdlAudio audio(timers, mainThread);
    if (!audio.deviceOpen()) GTEST_SKIP() << audio.deviceError();
    auto gameThread = std::this_thread::get_id();
    bool ended = false, onGameThread = false;
    auto id = audio.start(makeSound("t/sounds/A", 2205), 1.0, [&] {
        ended = true;
        onGameThread = std::this_thread::get_id() == gameThread;
    });
    // The clock does not move, so only the device can end it.
    ASSERT_TRUE(pumpUntil(mainThread, [&] { return ended; }));
    EXPECT_TRUE(onGameThread);
    EXPECT_FALSE(audio.isPlaying(id));
    EXPECT_FALSE(timers.pending());  // the watchdog was cancelled
}

// Waits, without draining, until the device has played every playback out.
struct Started {
    AudioBackend::PlaybackId id;
    double lengthMs;
};
bool allPlayedOut(SdlAudio& audio, const std::vector<Started>& started) {
    auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        bool done = true;
        for (const Started& s : started) done = done && audio.positionMs(s.id) >= s.lengthMs;
        if (done) return true;
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A backend on SDL's "dummy" device, which plays in real time into nothing.
class SdlAudioDummyDevice : public ::testing::Test {
protected:
    void SetUp() override {
        DriverScope scope("dummy");
        backend = std::make_unique<SdlAudio>(timers, mainThread);
        if (!backend->deviceOpen()) GTEST_SKIP() << backend->deviceError();
    }

    TimerQueue timers;
    MainThreadQueue mainThread;
    std::unique_ptr<SdlAudio> backend;
};

// The ends of many playbacks reach the game thread with one wake-up: none is
// sent while one is on its way, however many callbacks end sounds meanwhile.
TEST_F(SdlAudioDummyDevice, EndsShareOneWakeUpUntilTheGameThreadTakesThem) {
    SdlAudio& audio = *backend;
    std::atomic<int> wakes{0};
    mainThread.setWake([&] { ++wakes; });
    int ended = 0;
    std::vector<Started> started;
    for (int i = 1; i <= 8; ++i) {  // 10 to 80 ms: they end in several callbacks
        auto sound = makeSound("t/sounds/Tick", 441 * i);
        started.push_back({audio.start(sound, 0.5, [&] { ++ended; }), sound->lengthMs()});
    }
    ASSERT_TRUE(allPlayedOut(audio, started));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // a few more callbacks
    EXPECT_EQ(wakes.load(), 1);
    mainThread.drain();
    EXPECT_EQ(ended, 8);

    // Taken: the next end wakes the game thread again.
    bool again = false;
    audio.start(makeSound("t/sounds/Tick", 441), 0.5, [&] { again = true; });
    ASSERT_TRUE(pumpUntil(mainThread, [&] { return again; }));
    EXPECT_EQ(wakes.load(), 2);
}

// More ends than the ring holds, with the game thread not taking any: they
// wait in the callback until there is room, and every one arrives.
TEST_F(SdlAudioDummyDevice, AFullRingLosesNoEnd) {
    SdlAudio& audio = *backend;
    const int count = int(SdlAudio::END_RING_CAPACITY) + 44;
    auto tick = makeSound("t/sounds/Tick", 441);
    std::vector<Started> started;
    int ended = 0;
    for (int i = 0; i < count; ++i) started.push_back({audio.start(tick, 0.01, [&] { ++ended; }), tick->lengthMs()});
    ASSERT_TRUE(allPlayedOut(audio, started));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The clock never moves, so no watchdog ends any of them: only the device does.
    ASSERT_TRUE(pumpUntil(mainThread, [&] { return ended == count; })) << ended << " of " << count;
    for (const Started& s : started) EXPECT_FALSE(audio.isPlaying(s.id));
}

TEST(SdlAudio, WatchdogEndsAPlaybackTheDeviceNeverFinishes) {
    DriverScope scope("dummy");
    TimerQueue timers;
    MainThreadQueue mainThread;
    SdlAudio::Options options;
    options.watchdogMarginMs = 100;
    SdlAudio audio(timers, mainThread, options);
    if (!audio.deviceOpen()) GTEST_SKIP() << audio.deviceError();
    bool ended = false;
    audio.start(makeSound("t/sounds/Long", 44100 * 60), 1.0, [&] { ended = true; });  // a minute
    timers.advanceBy(60000 + 99);
    EXPECT_FALSE(ended);
    timers.advanceBy(1);
    EXPECT_TRUE(ended);
}

// The "disk" driver writes what the mixer produced to a file: check the mix.
TEST(SdlAudio, MixesVolumesAndLimitsTheSum) {
    auto file = std::filesystem::temp_directory_path() / ("glim-sdl-disk-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    std::vector<float> out;
    int channels = 0;
    {
        DriverScope scope("disk");
        TimerQueue timers;
        MainThreadQueue mainThread;
        SdlAudio audio(timers, mainThread);
        if (!audio.deviceOpen()) GTEST_SKIP() << audio.deviceError();
        channels = audio.deviceChannels();
        int ended = 0;
        // 0.5 * 0.5 alone, then two full-scale sounds at once (2.0 before the limiter).
        audio.start(makeSound("t/sounds/Half", 8820, 0.5f), 0.5, [&] { ++ended; });
        ASSERT_TRUE(pumpUntil(mainThread, [&] { return ended == 1; }));
        audio.start(makeSound("t/sounds/Full1", 8820, 1.0f), 1.0, [&] { ++ended; });
        audio.start(makeSound("t/sounds/Full2", 8820, 1.0f), 1.0, [&] { ++ended; });
        ASSERT_TRUE(pumpUntil(mainThread, [&] { return ended == 3; }));
    }
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::ifstream in(file, std::ios::binary);
    float f;
    while (in.read(reinterpret_cast<char*>(&f), sizeof f)) out.push_back(f);
    std::filesystem::remove(file);
    ASSERT_GT(channels, 0);
    ASSERT_FALSE(out.empty());
    int quarter = 0, limited = 0;
    float loudest = 0;
    for (size_t i = 0; i + channels <= out.size(); i += channels) {
        for (int c = 1; c < channels; ++c) EXPECT_EQ(out[i + c], out[i]);  // mono on every channel
        if (std::abs(out[i] - 0.25f) < 1e-4f) ++quarter;
        if (out[i] > 0.95f) ++limited;
        loudest = std::max(loudest, out[i]);
    }
    EXPECT_GT(quarter, 4000);  // most of the first sound at exactly 0.5 x 0.5
    EXPECT_GT(limited, 4000);  // the doubled sum is held just under full scale
    EXPECT_LT(loudest, 1.0f);
}
