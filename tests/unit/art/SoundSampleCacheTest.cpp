// The sample cache on disk and the library's worker threads, at their
// failure modes: damaged or stale files, a folder that cannot be written, a
// recipe that fails in the background, and the game quitting mid-render.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "art/SoundLibrary.h"
#include "art/SoundRecipe.h"
#include "art/SoundSampleCache.h"
#include "art/SoundSynth.h"
#include "platform/Services.h"

namespace fs = std::filesystem;
using namespace art;

namespace {

const char* BEEP = "length 0.1\nlayer\n  wave sine\n  freq 880\n";
const char* HUM = "length 0.3\nlayer\n  wave saw\n  freq 110\n  lowpass 800\n";

class SoundSampleCacheFixture : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("glim-samplecache-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        write("art/t/sounds/Beep.sound", BEEP);
        write("art/t/sounds/Hum.sound", HUM);
        write("art/t/sounds/Broken.sound", "length 0.1\nlayer\n  wave sine\n  freq loud\n");
        _saved = platform::services();
        platform::services().log = [this](const std::string& line) {
            std::lock_guard lock(_logMutex);  // workers log too
            _log.push_back(line);
        };
    }
    void TearDown() override {
        platform::services() = _saved;
        fs::remove_all(_dir);
    }
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((_dir / rel).parent_path());
        std::ofstream(_dir / rel, std::ios::binary) << text;
    }
    fs::path art() const { return _dir / "art"; }
    fs::path cacheDir() const { return _dir / "cache" / "sounds"; }
    size_t logged(const std::string& part) {
        std::lock_guard lock(_logMutex);
        size_t n = 0;
        for (auto& l : _log) n += l.find(part) != std::string::npos;
        return n;
    }
    // The samples of a recipe as the game keeps them.
    static std::vector<int16_t> rendered(const std::string& text) {
        return toPcm16(renderRecipe(SoundRecipe::parse(text, "test")).samples);
    }
    static uint64_t keyOf(const std::string& text) { return SoundSampleCache::keyFor(text, 44100, SYNTH_VERSION); }
    // Runs the queue's work until `done`, for at most 30 s (against a hang, not a time limit).
    static void drainUntil(platform::MainThreadQueue& queue, const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            queue.drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    fs::path _dir;

private:
    platform::Services _saved;
    std::mutex _logMutex;
    std::vector<std::string> _log;
};

}  // namespace

TEST_F(SoundSampleCacheFixture, ARenderIsKeptAndTheNextRunPlaysTheFile) {
    {
        SoundLibrary lib(art());
        lib.useSampleCache(cacheDir());
        EXPECT_EQ(lib.load("t/sounds/Beep")->samples, rendered(BEEP));
    }
    SoundSampleCache cache(cacheDir());
    auto kept = cache.load(keyOf(BEEP), 44100, 4410);
    ASSERT_TRUE(kept) << "the render was written to " << cache.fileFor(keyOf(BEEP));
    EXPECT_EQ(*kept, rendered(BEEP));

    // What the file holds is what the next run plays, without rendering.
    std::vector<int16_t> marked(4410, 8192);
    ASSERT_TRUE(cache.store(keyOf(BEEP), 44100, marked));
    SoundLibrary next(art());
    next.useSampleCache(cacheDir());
    EXPECT_EQ(next.load("t/sounds/Beep")->samples, marked);
}

TEST_F(SoundSampleCacheFixture, ADamagedFileIsRenderedAgainAndReplaced) {
    struct Damage {
        const char* what;
        std::function<void(std::string&)> apply;
    };
    const Damage damages[] = {
        {"cut in half", [](std::string& b) { b.resize(b.size() / 2); }},
        {"cut inside the header", [](std::string& b) { b.resize(10); }},
        {"empty", [](std::string& b) { b.clear(); }},
        {"a sample changed", [](std::string& b) { b[b.size() - 100] ^= 0x40; }},
        {"another magic", [](std::string& b) { b[0] = 'X'; }},
        {"bytes after the samples", [](std::string& b) { b += "tail"; }},
    };
    SoundSampleCache cache(cacheDir());
    const fs::path file = cache.fileFor(keyOf(BEEP));
    for (const auto& d : damages) {
        SCOPED_TRACE(d.what);
        {
            SoundLibrary lib(art());
            lib.useSampleCache(cacheDir());
            lib.load("t/sounds/Beep");
        }
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        d.apply(bytes);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

        size_t before = logged("truncated or damaged");
        SoundLibrary lib(art());
        lib.useSampleCache(cacheDir());
        EXPECT_EQ(lib.load("t/sounds/Beep")->samples, rendered(BEEP));
        EXPECT_EQ(logged("truncated or damaged"), before + 1);
        auto replaced = cache.load(keyOf(BEEP), 44100, 4410);
        ASSERT_TRUE(replaced) << "the file was written again";
        EXPECT_EQ(*replaced, rendered(BEEP));
    }
}

TEST_F(SoundSampleCacheFixture, TheKeyFollowsRecipeRateAndSynthesiser) {
    const uint64_t base = SoundSampleCache::keyFor(BEEP, 44100, 1);
    EXPECT_EQ(SoundSampleCache::keyFor(BEEP, 44100, 1), base);
    EXPECT_NE(SoundSampleCache::keyFor(std::string(BEEP) + "  gain 0.5\n", 44100, 1), base);
    EXPECT_NE(SoundSampleCache::keyFor(BEEP, 48000, 1), base);
    EXPECT_NE(SoundSampleCache::keyFor(BEEP, 44100, 2), base);
    SoundSampleCache cache(cacheDir());
    EXPECT_NE(cache.fileFor(base), cache.fileFor(SoundSampleCache::keyFor(BEEP, 44100, 2)));

    // An edited recipe never plays the render of its old text.
    {
        SoundLibrary lib(art());
        lib.useSampleCache(cacheDir());
        lib.load("t/sounds/Beep");
    }
    const std::string edited = "length 0.1\nlayer\n  wave sine\n  freq 440\n";
    write("art/t/sounds/Beep.sound", edited);
    SoundLibrary lib(art());
    lib.useSampleCache(cacheDir());
    EXPECT_EQ(lib.load("t/sounds/Beep")->samples, rendered(edited));
}

TEST_F(SoundSampleCacheFixture, AFolderThatCannotBeWrittenIsLoggedOnceAndSoundsStillPlay) {
    write("cache", "a file where the folder should be");  // no folder can be made below it
    SoundLibrary lib(art());
    lib.useSampleCache(cacheDir());
    EXPECT_EQ(lib.load("t/sounds/Beep")->samples, rendered(BEEP));
    EXPECT_EQ(lib.load("t/sounds/Hum")->samples, rendered(HUM));
    EXPECT_EQ(logged("sound cache: cannot write"), 1u);
}

TEST_F(SoundSampleCacheFixture, WorkersRenderInTheBackgroundAndPostWhenReady) {
    platform::MainThreadQueue queue;
    SoundLibrary lib(art());
    lib.useSampleCache(cacheDir());
    int ready = 0, brokenReady = 0;
    lib.whenReady("t/sounds/Hum", queue, [&] { ++ready; });
    lib.whenReady("t/sounds/Broken", queue, [&] { ++brokenReady; });
    drainUntil(queue, [&] { return ready && brokenReady; });
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(lib.isReady("t/sounds/Hum"));
    EXPECT_EQ(lib.load("t/sounds/Hum")->samples, rendered(HUM));
    // A recipe that fails in the background still calls back, and load() says why.
    EXPECT_EQ(brokenReady, 1);
    EXPECT_FALSE(lib.isReady("t/sounds/Broken"));
    EXPECT_THROW(lib.load("t/sounds/Broken"), SoundRecipeError);

    // A sound that is ready calls back too, through the queue, never at once.
    lib.whenReady("t/Hum", queue, [&] { ++ready; });
    EXPECT_EQ(ready, 1);
    queue.drain();
    EXPECT_EQ(ready, 2);
}

TEST_F(SoundSampleCacheFixture, PrefetchAllReachesEveryNamespace) {
    write("art/u/sounds/Tick.sound", "length 0.05\nlayer\n  wave noise\n");
    write("art/u/items/NotASound.svg", "<svg/>");
    platform::MainThreadQueue queue;
    SoundLibrary lib(art());
    lib.prefetchAll({"u"});
    drainUntil(queue, [&] { return lib.cachedCount() == 3; });  // all but the broken one
    for (const char* cls : {"t/sounds/Beep", "t/sounds/Hum", "u/sounds/Tick"}) EXPECT_TRUE(lib.isReady(cls)) << cls;
    EXPECT_FALSE(lib.isReady("t/sounds/Broken"));
}

TEST_F(SoundSampleCacheFixture, LoadDoesNotWaitForHeldWorkers) {
    SoundLibrary lib(art());
    lib.holdWorkers(true);  // as before the window's first frame
    lib.prefetchNamespace("t");
    EXPECT_EQ(lib.load("t/sounds/Beep")->samples, rendered(BEEP)) << "rendered on the caller's thread";
    lib.holdWorkers(false);
    EXPECT_EQ(lib.load("t/sounds/Hum")->samples, rendered(HUM));
}

// The game quits while the workers render: they are joined, a render under
// way is abandoned, callbacks not yet posted are dropped, and the sound can
// still be loaded whole later.
TEST_F(SoundSampleCacheFixture, QuittingWhileWorkersRenderJoinsThem) {
    std::ifstream in(fs::path(GLIM_ASSET_DIR) / "art/menuAssets/sounds/Music.sound", std::ios::binary);
    std::ostringstream music;
    music << in.rdbuf();
    write("art/t/sounds/Music.sound", music.str());
    platform::MainThreadQueue queue;
    int calls = 0;
    {
        SoundLibrary lib(art());
        lib.whenReady("t/sounds/Music", queue, [&] { ++calls; });
        lib.prefetchNamespace("t");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let a render begin
        lib.stopWorkers();
        queue.drain();
        EXPECT_LE(calls, 1);
        lib.whenReady("t/sounds/Music", queue, [&] { ++calls; });  // the workers start again
        lib.prefetchNamespace("t");
    }  // quitting mid-render: the destructor joins
    queue.drain();
    SoundLibrary again(art());
    EXPECT_EQ(again.load("t/sounds/Music")->samples, rendered(music.str()));
}
