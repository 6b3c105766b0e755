// Every shipped sound renders to exactly the samples it always had (and is
// kept as those samples rounded to 16 bits): a change
// in the synthesiser that alters one bit of any sound shows up here, and
// SoundSynth's SYNTH_VERSION must then move so that cached renders are redone.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "art/SoundLibrary.h"
#include "art/SoundRecipe.h"
#include "art/SoundSynth.h"

namespace fs = std::filesystem;
using namespace art;

namespace {

// FNV-1a over the bit patterns of the samples, and their count.
uint64_t hashSamples(const std::vector<float>& samples) {
    // The recorded table depends on this starting value and on the multiplier below; changing
    // either one invalidates all its entries.
    uint64_t h = 1469598103934665603ull;
    // The running hash is captured by reference, so successive calls continue one hash instead of
    // starting anew.
    auto mixIn = [&h](const void* data, size_t n) {
        auto bytes = static_cast<const unsigned char*>(data);
        // Each byte is mixed in before the multiplication, so the order of the samples counts as
        // well as their values. The product wraps around at 64 bits, which is well defined for
        // unsigned numbers.
        for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    };
    // A fixed 64-bit count feeds in the same eight bytes whatever the platform's size_t is.
    uint64_t count = samples.size();
    mixIn(&count, sizeof count);
    // Works on raw bytes, not on float values: 0.0 and -0.0 compare equal as floats but hash
    // differently, and so does a change in the last bit. The result therefore also depends on the
    // machine's byte order. An empty vector adds nothing here and hashes as its count alone.
    mixIn(samples.data(), samples.size() * sizeof(float));
    return h;
}

// Recorded from the synthesiser before rendering moved to worker threads and the sample cache.
const std::map<std::string, uint64_t> EXPECTED = {
    {"menuAssets/sounds/Click", 0x87fbe0835d7c9a16ull},
    {"menuAssets/sounds/Music", 0x9b7c1d6f75e8eeddull},
    {"room1/sounds/SoundBrickRemove", 0xbf248e15b76e53f1ull},
    {"room1/sounds/SoundCeilDoorsButton", 0x2e81206728e10914ull},
    {"room11/sounds/SoundSulfurPut", 0x480de535fe0cac58ull},
    {"room12/sounds/SoundAppleThrow", 0x7943c67ea55c7b75ull},
    {"room12/sounds/SoundClockRepair", 0x2d5c13dff3f47ba3ull},
    {"room12/sounds/SoundClockTick", 0x3957807163c65aacull},
    {"room12/sounds/SoundScissors", 0x24c5cd9b7b7d8f54ull},
    {"room12/sounds/SoundWaterPourOut", 0x552c61431b7c5a8aull},
    {"room13/sounds/SoundDirtDrop", 0xd6489978096395f4ull},
    {"room13/sounds/SoundSpellBookRead", 0xae53d3242b633762ull},
    {"room13/sounds/SoundWoodBrickRemove", 0xec05db9394440e6bull},
    {"room14/sounds/SoundPowerDown", 0xb9e374b37a26dd3dull},
    {"room15/sounds/SoundFlag", 0x355e25524d416c30ull},
    {"room15/sounds/SoundLiftHeavyDoors", 0x6a4d89871fb96a8full},
    {"room15/sounds/SoundSpearStab", 0xed16a5d8281ea750ull},
    {"room16/sounds/SoundFish", 0x591a61133ae6918eull},
    {"room16/sounds/SoundFishPlace", 0xf7c66161fe7e747cull},
    {"room17/sounds/SoundWoodLever", 0x4d3557c36cd80697ull},
    {"room18/sounds/SoundFootstepHole", 0xd39739f9851b8d04ull},
    {"room18/sounds/SoundFootstepStone", 0x70827f4e10818c41ull},
    {"room18/sounds/SoundWoodBranchChop", 0x5a0e209086c8e7acull},
    {"room2/sounds/SoundHitMetal", 0x14001a78ca754634ull},
    {"room2/sounds/SoundShaftOpen", 0x7a0001056e21cd82ull},
    {"room3/sounds/SoundSpider", 0x7ddad5e2653c10f1ull},
    {"room4/sounds/SoundSwordInsert", 0xe55e889edbe80e58ull},
    {"room5/sounds/SoundBedLift", 0xbade2b7f82201708ull},
    {"room5/sounds/SoundGrateRemove", 0x571149d78a78cf7dull},
    {"room5/sounds/SoundMirrorBreak", 0x3317f5f4b8000c99ull},
    {"room5/sounds/SoundPadlock", 0xb4c821186c9a421bull},
    {"room6/sounds/SoundArrow", 0x90e0bad4b9682433ull},
    {"room6/sounds/SoundThrowSpear", 0xcfa742d33fc37f3aull},
    {"room6/sounds/SoundWallSmash", 0x42ecd7f194800017ull},
    {"room7/sounds/SoundSaw", 0xf4dbf04347ccce05ull},
    {"room8/sounds/SoundSafeOpen", 0xf4bd31120efff2a5ull},
    {"room9/sounds/SoundClosetMove", 0x3981537789af2d61ull},
    {"room9/sounds/SoundStarCollect", 0x7a05e3c1c3d6609eull},
    {"shared/sounds/SoundButton", 0x24fd67581db5c5abull},
    {"shared/sounds/SoundChestOpen", 0x837f6840d5857bb6ull},
    {"shared/sounds/SoundClosetOpen", 0x6eda25409f1c3e65ull},
    {"shared/sounds/SoundDoorsOpen", 0x1f6d1807fa99159dull},
    {"shared/sounds/SoundFireLit", 0x24b9607836940817ull},
    {"shared/sounds/SoundGlassBreak", 0x3e493bc6d910c92cull},
    {"shared/sounds/SoundItemCombination", 0x3e8d94bfbc5d0e63ull},
    {"shared/sounds/SoundLiquidPour", 0x1fea83b34fa553d3ull},
    {"shared/sounds/SoundMagic", 0xba0a27a29008845full},
    {"shared/sounds/SoundOldChestOpen", 0x68f9b6555f216041ull},
    {"shared/sounds/SoundOpenCeilDoors", 0xc0de48433aa17163ull},
    {"shared/sounds/SoundPadlockUnlock", 0xd7178245f4129409ull},
    {"shared/sounds/SoundPaintingRemove", 0xe3d1245e8ce85a38ull},
    {"shared/sounds/SoundPaper", 0xa83c630e47313212ull},
    {"shared/sounds/SoundPaperCut", 0x829da8c132a64f9cull},
    {"shared/sounds/SoundPickUpItem", 0xf30d2be7ac492cdbull},
    {"shared/sounds/SoundPillowMove", 0x1dbcb919e21f0bc8ull},
    {"shared/sounds/SoundPlant", 0xb4de12ad12a73f6bull},
    {"shared/sounds/SoundPortal", 0x581502139fd5fa69ull},
    {"shared/sounds/SoundPot", 0x8a26dfe2203b8adbull},
    {"shared/sounds/SoundPutGlassHeavy", 0x9579e03ac9515f52ull},
    {"shared/sounds/SoundSelect", 0x45f667416be13ff8ull},
    {"shared/sounds/SoundShovel", 0xdadddd84c2ee5c5aull},
    {"shared/sounds/SoundStoneBreak", 0xd994cc46d24a07cbull},
    {"shared/sounds/SoundStoneButton", 0xeaa9f7d79628991bull},
    {"shared/sounds/SoundStoneDrawer", 0xc07ade0e6d524310ull},
    {"shared/sounds/SoundWater", 0xaed287b6bbceabc8ull},
    {"shared/sounds/SoundWoodBreak", 0xdc6d64a8f87e568full},
    {"shared/sounds/SoundWoodOpen", 0xce564fccfa4b1d3ull},
    {"shared/sounds/SoundWoodPlace", 0x2e334376b9c1f12cull},
    {"shared/sounds/SoundWoodPlaceSoft", 0xb67f2b1daeee1607ull},
};

}  // namespace

// Goes from recipe text straight to the renderer and takes nothing but the file extension from the
// sound library, so what gets hashed is a fresh render and not a sound kept by the library. The
// table and the folder are checked against each other in both directions: a file without an entry
// fails inside the loop, an entry without a file fails at the final count.
TEST(ShippedSounds, RenderBitForBitAsRecorded) {
    fs::path art = fs::path(GLIM_ASSET_DIR) / "art";
    size_t seen = 0;
    // The walk's order is unspecified, which does no harm because each sound is looked up by name.
    for (auto& entry : fs::recursive_directory_iterator(art)) {
        if (entry.path().extension() != SoundLibrary::EXTENSION) continue;
        auto rel = fs::relative(entry.path(), art);
        // Must give the same spelling as the table's keys: folder and stem joined by forward
        // slashes, without the extension, as in room1/sounds/SoundBrickRemove.
        std::string cls = (rel.parent_path() / rel.stem()).generic_string();
        // Binary mode hands the parser the file's bytes as they are, with no newline translation.
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // The path goes along so that a parse error names the recipe at fault.
        auto recipe = SoundRecipe::parse(text.str(), entry.path().string());
        // The float samples are kept because they are needed twice: for the hash, and for the
        // comparison with the 16-bit render.
        auto floats = renderRecipe(recipe).samples;
        uint64_t h = hashSamples(floats);
        // What the game keeps is those floats, rounded to 16 bits.
        EXPECT_EQ(renderPcm16(recipe), toPcm16(floats)) << cls;
        auto it = EXPECTED.find(cls);
        // Counted before the table is consulted, so files without an entry are included in the
        // total.
        ++seen;
        if (it == EXPECTED.end()) {
            // Prints a line in the table's own form, ready to be added once the new sound is
            // final. Hexadecimal output drops leading zeros, so an entry can be shorter than 16
            // digits, as SoundWoodOpen's is. The failure doesn't stop the loop, so one run lists
            // all unrecorded sounds.
            ADD_FAILURE() << "no recorded render for " << cls << ": {\"" << cls << "\", 0x" << std::hex << h << "ull},";
            // There is no entry to compare with, and reading through the end iterator below would
            // be undefined.
            continue;
        }
        // On a mismatch the test framework prints both numbers in decimal, while the table holds
        // them in hexadecimal.
        EXPECT_EQ(it->second, h) << cls;
    }
    // Catches a recorded sound whose file was removed or renamed, which the loop can't see. If one
    // file vanishes while another appears, the counts agree again, but the new one has already
    // failed above for want of an entry.
    EXPECT_EQ(seen, EXPECTED.size());
}
