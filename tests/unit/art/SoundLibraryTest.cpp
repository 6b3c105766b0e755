/*
 * Checks the sound library from two sides: its lookup, caching and error reports on a throwaway
 * directory, and the loudness and length of the sounds in the game's art folder. The fixture
 * writes one good and one broken recipe under a temporary root, and its tests each build a fresh
 * library on that root, so no cache carries over between them. The shipped-sounds test instead
 * walks the real art folder, turns file paths back into class names and loads them through one
 * library. It ends with a list of required names, since a walk alone can't notice a file that is
 * gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "art/SoundLibrary.h"
#include "art/SoundRecipe.h"
#include "art/SoundSynth.h"

namespace fs = std::filesystem;
using namespace art;

namespace {

class SoundLibraryFixture : public ::testing::Test {
protected:
    // The process id keeps two test runs on one machine apart. Tests within a run share the path,
    // so leftovers are removed first.
    void SetUp() override {
        _root = fs::temp_directory_path() / ("glim-soundlib-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        write("t/sounds/Beep.sound", "length 0.1\nlayer\n  wave sine\n  freq 880\n");
        // The bad value sits on the fourth line of the text, and the broken-recipe test expects
        // exactly that line number, so adding a line above it would break that test.
        write("t/sounds/Broken.sound", "length 0.1\nlayer\n  wave sine\n  freq loud\n");
    }
    void TearDown() override { fs::remove_all(_root); }
    void write(const std::string& rel, const std::string& text) {
        // An output stream doesn't create missing directories; without this the write would fail
        // silently and the recipe would not exist.
        fs::create_directories((_root / rel).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test loads it.
        std::ofstream(_root / rel) << text;
    }
    fs::path _root;
};

}  // namespace

TEST_F(SoundLibraryFixture, LoadsRendersAndCaches) {
    SoundLibrary lib(_root);
    auto a = lib.load("t/sounds/Beep");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->className, "t/sounds/Beep");
    // 0.1 s at 44100 samples a second is 4410 samples, which is 100 ms again on the way back.
    EXPECT_EQ(a->samples.size(), 4410u);
    EXPECT_DOUBLE_EQ(a->lengthMs(), 100.0);
    // Both short spellings must resolve to t/sounds/Beep before the cache is consulted; otherwise
    // the count below would exceed one.
    EXPECT_EQ(lib.load("t", "Beep"), a);  // the same cached sound
    EXPECT_EQ(lib.load("t/Beep"), a);
    EXPECT_EQ(lib.cachedCount(), 1u);
}

TEST_F(SoundLibraryFixture, UnknownSoundNamesClassAndFile) {
    SoundLibrary lib(_root);
    try {
        lib.load("t/sounds/SoundNothing");
        // FAIL returns from the test rather than throwing, so the handler below can't swallow it.
        FAIL() << "no error";
    } catch (const SoundLibraryError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("t/sounds/SoundNothing"), std::string::npos) << m;
        EXPECT_NE(m.find((_root / "t" / "sounds" / "SoundNothing.sound").string()), std::string::npos) << m;
    }
}

TEST_F(SoundLibraryFixture, BrokenRecipeNamesFileAndLine) {
    SoundLibrary lib(_root);
    try {
        lib.load("t/sounds/Broken");
        FAIL() << "no error";
    } catch (const SoundRecipeError& e) {
        EXPECT_EQ(e.file(), (_root / "t" / "sounds" / "Broken.sound").string());
        EXPECT_EQ(e.line(), 4);
    }
    // A recipe that fails to parse must leave no entry behind in the cache.
    EXPECT_EQ(lib.cachedCount(), 0u);
}

TEST_F(SoundLibraryFixture, MalformedClassNamesAreRefused) {
    SoundLibrary lib(_root);
    // In order: empty, no folder, a folder other than sounds, climbing out of the root, climbing
    // inside it, a space, one part too many, and an empty middle part.
    for (const char* name : {"", "Beep", "t/items/Beep", "../t/sounds/Beep", "t/sounds/../Beep", "t/sounds/Be ep",
                             "t/sounds/Beep/x", "t//Beep"})
        EXPECT_THROW(lib.load(name), SoundLibraryError) << name;
}

// Every sound the game ships: present, renders, and keeps to the house rules
// (peak near -3 dBFS and never above, silent ends, short effects, a long loop).
TEST(ShippedSounds, AllRenderWithinLimits) {
    fs::path art = fs::path(GLIM_ASSET_DIR) / "art";
    SoundLibrary lib(art);
    std::set<std::string> found;
    for (auto& entry : fs::recursive_directory_iterator(art)) {
        if (entry.path().extension() != SoundLibrary::EXTENSION) continue;
        auto rel = fs::relative(entry.path(), art);
        // The generic form uses forward slashes on any platform, as class names do:
        // shared/sounds/SoundPot.sound under the art folder becomes shared/sounds/SoundPot.
        std::string cls = (rel.parent_path() / rel.stem()).generic_string();
        SCOPED_TRACE(cls);
        auto pcm = lib.load(cls);
        found.insert(cls);
        // Stops here on an empty sound, because front and back below are undefined on an empty
        // vector.
        ASSERT_FALSE(pcm->samples.empty());
        auto levels = measureLevels(pcm->samples);
        // The limit leaves 0.01 dB of room above -3 dB, which is about 0.708 of full scale.
        EXPECT_LE(levels.peakDb, -2.99);
        EXPECT_GE(levels.peakDb, -12.0);
        // The peak alone would accept one click in near silence; the RMS floor of -40 dB, 0.01 of
        // full scale, asks for sound throughout.
        EXPECT_GT(levels.rmsDb, -40.0);
        EXPECT_EQ(pcm->samples.front(), 0.0f);
        EXPECT_EQ(pcm->samples.back(), 0.0f);
        double ms = pcm->lengthMs();
        if (cls == "menuAssets/sounds/Music") {
            EXPECT_GE(ms, 30000.0);
            EXPECT_LE(ms, 60000.0);
        } else if (cls == "menuAssets/sounds/Click") {
            EXPECT_LT(ms, 100.0);
        } else {
            EXPECT_LE(ms, 2500.0);
        }
    }
    const char* required[] = {
        "menuAssets/sounds/Music", "menuAssets/sounds/Click",
        "shared/sounds/SoundPickUpItem", "shared/sounds/SoundSelect", "shared/sounds/SoundItemCombination",
        "shared/sounds/SoundButton", "shared/sounds/SoundChestOpen", "shared/sounds/SoundOldChestOpen",
        "shared/sounds/SoundDoorsOpen", "shared/sounds/SoundOpenCeilDoors", "shared/sounds/SoundWoodBreak",
        "shared/sounds/SoundFireLit", "shared/sounds/SoundStoneButton", "shared/sounds/SoundStoneDrawer",
        "shared/sounds/SoundStoneBreak", "shared/sounds/SoundPaper", "shared/sounds/SoundPaperCut",
        "shared/sounds/SoundPadlockUnlock", "shared/sounds/SoundPaintingRemove", "shared/sounds/SoundWater",
        "shared/sounds/SoundLiquidPour", "shared/sounds/SoundPillowMove", "shared/sounds/SoundShovel",
        "shared/sounds/SoundWoodPlace", "shared/sounds/SoundWoodPlaceSoft", "shared/sounds/SoundWoodOpen",
        "shared/sounds/SoundPot", "shared/sounds/SoundPutGlassHeavy", "shared/sounds/SoundGlassBreak",
        "shared/sounds/SoundMagic", "shared/sounds/SoundClosetOpen", "shared/sounds/SoundPlant",
        "shared/sounds/SoundPortal",
    };
    for (const char* cls : required) EXPECT_TRUE(found.count(cls)) << "missing sound " << cls;
}
