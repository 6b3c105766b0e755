// Room 17, the mill cellar and the gate room, played through its own art: the
// pick of two halves on the rocks, the bucket let down, cut loose and filled,
// the mirror washed and the handles it shows, the winch that returns to the gate
// room and opens the gates 400 ms later, the brake that waits for the handles
// and then frees the exit, again 400 ms after the return.
#include "LevelTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <cairo.h>

#include "levels/Room17.h"
#include "runtime/Renderer.h"

using leveltest::LevelTest;
using leveltest::Ref;

namespace {

// These names are compared as whole strings with what soundsStarted() returns, so a path changed
// in the room has to change here too. SELECT, PICK_UP and COMBINE are the three that
// heardBesidesTheInventory() leaves out.
const std::string STONE_BREAK = "shared/sounds/SoundStoneBreak";
const std::string SWORD_INSERT = "room4/sounds/SoundSwordInsert";
const std::string WATER = "shared/sounds/SoundWater";
const std::string WOOD_PLACE = "shared/sounds/SoundWoodPlace";
const std::string OPEN_CEIL_DOORS = "shared/sounds/SoundOpenCeilDoors";
const std::string WOOD_LEVER = "room17/sounds/SoundWoodLever";
const std::string WOOD_BREAK = "shared/sounds/SoundWoodBreak";
const std::string SELECT = "shared/sounds/SoundSelect";
const std::string PICK_UP = "shared/sounds/SoundPickUpItem";
const std::string COMBINE = "shared/sounds/SoundItemCombination";
// Taken from the room itself, so the checks at DELAY - 1 and one millisecond later keep straddling
// the right moment if the constant is changed.
const double DELAY = Room17::OPENING_DELAY_MS;

// One pixel of a rendered stage, as 0xRRGGBB (the room's pixels are opaque).
uint32_t pixelAt(cairo_surface_t* surface, int x, int y) {
    // The stride counts bytes, so the row offset is added to the byte pointer before the cast;
    // after the cast, x counts whole 32-bit pixels. Nothing is range-checked: the caller keeps x
    // and y inside the surface.
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface) +
                                                       std::size_t(y) * cairo_image_surface_get_stride(surface));
    // Drops the top byte, so 0xffefe6d0 comes back as 0xefe6d0 and two colours can be compared
    // channel by channel.
    return row[x] & 0xffffff;
}
// The largest difference in any one channel, not the sum: 0x102030 against 0x122434 differs by 2,
// 4 and 4 and gives 4. Each channel becomes an int before the subtraction, since an unsigned
// difference would wrap round instead of going negative.
int colourDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {0, 8, 16}) d = std::max(d, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return d;
}

// How far the room has been played; each stage ends where its last step leaves the player.
enum class Stage {
    // The order is the order of play and playTo() relies on it: it compares stages with >=, so a
    // new stage belongs at the point where its step comes.
    Start,
    ToolAndKnifeHeld,  // the pick made, the knife taken; in the left room
    RocksBroken,       // in the culvert close-up
    BucketHeld,        // the rope cut; in the bucket close-up
    BucketFullHeld,    // in the cistern close-up
    HandlesHeld,       // the mirror washed; in the niche close-up
    HandsPlaced,       // the handles on the winch, the gates open; in the gate room
};

// Drives the room by scene class and child name. visit() and use() are the building blocks,
// playTo() strings them together up to a stage, and the tests check the step that follows.
// soundsStarted() hands over the sounds since it was last called, so a call whose result is
// dropped clears the list for the next check.
class Room17Test : public LevelTest<Room17> {
protected:
    void back() { press(room->backButton()); }
    // Does not move the player: the caller has to be in sceneClass already and to hold the item,
    // which is why most calls follow a visit().
    void use(const std::string& item, const std::string& sceneClass, const std::string& spot) {
        select(item);
        press(part(sceneClass, spot));
    }
    // From wherever the player is, to the room view of that side.
    void toLeftRoom() {
        while (activeScene() != "SceneLeftRoom") back();
    }
    // There are three cases: already in the gate room, in one of its close-ups (one step back), or
    // on the cellar side, where the way leads through the left room's own spot.
    void toRightRoom() {
        if (activeScene() == "SceneRightRoom") return;
        // rfind with position 0 is a prefix test: "SceneRightRoomWater" matches at 0, while
        // "SceneLeftRoomRocks" gives npos. The gate room itself has the same prefix, but it has
        // already returned above.
        if (room->backSceneOf(room->activeScene()) && activeScene().rfind("SceneRightRoom", 0) == 0) {
            back();
            return;
        }
        toLeftRoom();
        press(part("SceneLeftRoom", "rightRoom"));
    }
    // Returns to the room view first, then enters the close-up through its spot, as a player
    // would. So the spot must be awake by then: the niche, for one, can only be visited once the
    // mirror is washed.
    void visit(const std::string& sceneClass) {
        const bool right = sceneClass.rfind("SceneRightRoom", 0) == 0;
        // The side is read from the name's prefix, and the same flag later picks the room view in
        // which the spot is looked up.
        if (right) toRightRoom();
        else toLeftRoom();
        // Pairs each close-up with the spot in its room view that leads there. A close-up missing
        // from this table is never entered, and the assertion at the end then fails.
        static const std::pair<const char*, const char*> ways[] = {
            {"SceneLeftRoomBucket", "bucket"}, {"SceneLeftRoomHandles", "handles"}, {"SceneLeftRoomRocks", "rocks"},
            {"SceneRightRoomMechanism", "mechanism"}, {"SceneRightRoomWater", "water"},
            {"SceneRightRoomWheels", "wheels"}};
        for (auto& [target, spot] : ways)
            if (sceneClass == target) press(part(right ? "SceneRightRoom" : "SceneLeftRoom", spot));
        // A failed ASSERT leaves only this helper, not the test that called it; the test runs on
        // from the wrong scene, so the first failure reported is the one to read.
        ASSERT_EQ(activeScene(), sceneClass);
    }

    // Plays the room up to `stage` (see Stage for where it ends).
    void playTo(Stage stage) {
        // The blocks add up: BucketHeld runs this one and the two after it, Start runs none.
        // Nothing remembers what was played before, so playTo() needs an untouched room with the
        // left room showing, from a new fixture or restart().
        if (stage >= Stage::ToolAndKnifeHeld) {
            press(part("SceneLeftRoom", "toolBottom"));
            visit("SceneRightRoomWheels");
            press(part("SceneRightRoomWheels", "knife"));
            back();
            press(part("SceneRightRoom", "topTool"));
            // The lower half is selected and the upper one clicked.
            // TheHalvesMakeThePickAndThePickBreaksTheRocks combines them the other way round, so
            // both orders are played.
            select("ItemBottomTool");
            clickItem("ItemTopTool");
            ASSERT_TRUE(held("ItemTool"));
            toLeftRoom();
        }
        if (stage >= Stage::RocksBroken) {
            visit("SceneLeftRoomRocks");
            use("ItemTool", "SceneLeftRoomRocks", "rocks");
        }
        if (stage >= Stage::BucketHeld) {
            visit("SceneLeftRoomBucket");
            use("ItemKnife", "SceneLeftRoomBucket", "cut");
            // The bucket reaches the inventory only when the sound of the cut has ended, so the
            // wait has to come before the check.
            settle();
            ASSERT_TRUE(held("ItemBucket"));
        }
        if (stage >= Stage::BucketFullHeld) {
            visit("SceneRightRoomWater");
            use("ItemBucket", "SceneRightRoomWater", "water");
            settle();
            ASSERT_TRUE(held("ItemBucketFull"));
        }
        if (stage >= Stage::HandlesHeld) {
            // The mirror hangs in the room view and not in a close-up, so toLeftRoom() is enough
            // here. Washing it wakes the "handles" spot that the next visit() presses.
            toLeftRoom();
            use("ItemBucketFull", "SceneLeftRoom", "mirror");
            visit("SceneLeftRoomHandles");
            press(part("SceneLeftRoomHandles", "handles"));
            ASSERT_TRUE(held("ItemHandles"));
        }
        if (stage >= Stage::HandsPlaced) {
            visit("SceneRightRoomMechanism");
            use("ItemHandles", "SceneRightRoomMechanism", "placeHands");
            // Lets two steps run out, the return to the gate room and then the delayed opening of
            // the gates; the two checks below cover one each.
            settle();
            ASSERT_EQ(activeScene(), "SceneRightRoom");
            ASSERT_TRUE(part("SceneRightRoom", "_gatesOpen")->visible());
        }
        // Throws away the sounds made on the way, so that the caller's next reading holds only
        // those of its own step.
        soundsStarted();
    }
    // Until the sound playing has ended and the room has turned back to the gate room.
    void waitForTheGateRoom() {
        // Steps one millisecond at a time so that the clock stands at the very moment of the
        // return; a coarser step would overshoot and eat into the delay that the callers measure
        // next. The limit of 5000 only ends the loop and reports nothing, so the callers check the
        // scene themselves.
        for (int ms = 0; ms < 5000 && activeScene() != "SceneRightRoom"; ++ms) timers.advanceBy(1);
    }
    // Empties the list of started sounds like soundsStarted() does, so the three sounds left out
    // here are gone for later checks as well. The others keep the order in which they started.
    std::vector<std::string> heardBesidesTheInventory() {
        auto heard = soundsStarted();
        std::erase_if(heard, [](const std::string& s) { return s == SELECT || s == PICK_UP || s == COMBINE; });
        return heard;
    }
};

TEST_F(Room17Test, StartsInTheMillCellarWithEverythingShut) {
    EXPECT_EQ(room->className(), "Room17");
    // Each scene is paired with the one its back button leads to. The left room has none, and the
    // gate room leads back to it, so a gate room close-up is two steps from the start.
    expectScenes({
        {"SceneLeftRoom", ""},
        {"SceneLeftRoomBucket", "SceneLeftRoom"},
        {"SceneLeftRoomHandles", "SceneLeftRoom"},
        {"SceneLeftRoomRocks", "SceneLeftRoom"},
        {"SceneRightRoom", "SceneLeftRoom"},
        {"SceneRightRoomMechanism", "SceneRightRoom"},
        {"SceneRightRoomWater", "SceneRightRoom"},
        {"SceneRightRoomWheels", "SceneRightRoom"},
    });
    EXPECT_EQ(activeScene(), "SceneLeftRoom");
    EXPECT_FALSE(room->backButton()->visible());

    // The last value says whether the picture shows at the start. Most of those listed as hidden
    // are revealed by a later step, and the tests below check each change against this state.
    expectPictures({
        {"SceneLeftRoom", "_mirrorBeam", false},       {"SceneLeftRoom", "_handles", false},
        {"SceneLeftRoom", "_bucketHigh", true},        {"SceneLeftRoom", "_ropeDown", false},
        {"SceneLeftRoom", "_bucketLow", false},        {"SceneLeftRoom", "_waterFlow", false},
        {"SceneLeftRoomBucket", "_bucket", false},     {"SceneLeftRoomBucket", "_ropePulled", false},
        {"SceneLeftRoomRocks", "_water", false},       {"SceneRightRoom", "_exit", false},
        {"SceneRightRoom", "_gatesOpen", false},       {"SceneRightRoom", "_handles", false},
        {"SceneRightRoom", "_knife", true},            {"SceneRightRoom", "_brake", true},
        {"SceneRightRoom", "_chockPin", true},         {"SceneRightRoomMechanism", "_handsPlaced", false},
        {"SceneRightRoomWheels", "_chockPin", true},    {"SceneRightRoom", "_brakeFree", false},
        {"SceneRightRoomWheels", "_brakeFree", false},
    });
    // Each of these is woken by a step elsewhere: the niche by the washed mirror, the rope by the
    // broken rocks, the brake by the handles on the winch, the exit by the brake.
    const std::pair<const char*, const char*> inert[] = {{"SceneLeftRoom", "handles"},
                                                          {"SceneLeftRoomBucket", "cut"},
                                                          {"SceneRightRoom", "exit"},
                                                          {"SceneRightRoomWheels", "brake"}};
    for (auto& [sc, child] : inert) EXPECT_FALSE(part(sc, child)->mouseEnabled()) << sc << "/" << child;
    EXPECT_TRUE(room->inventory().items().empty());
    EXPECT_TRUE(room->brokenInvariants().empty());

    const std::pair<const char*, const char*> ways[] = {
        {"bucket", "SceneLeftRoomBucket"}, {"rocks", "SceneLeftRoomRocks"}, {"rightRoom", "SceneRightRoom"}};
    // Goes in and out again each time, so both the spot and the back button of every scene in the
    // list are tried. The niche is not in the list because its spot is still asleep.
    for (auto& [spot, target] : ways) {
        press(part("SceneLeftRoom", spot));
        EXPECT_EQ(activeScene(), target);
        back();
        EXPECT_EQ(activeScene(), "SceneLeftRoom");
    }
    press(part("SceneLeftRoom", "rightRoom"));
    const std::pair<const char*, const char*> rightWays[] = {
        {"mechanism", "SceneRightRoomMechanism"}, {"water", "SceneRightRoomWater"}, {"wheels", "SceneRightRoomWheels"}};
    for (auto& [spot, target] : rightWays) {
        press(part("SceneRightRoom", spot));
        EXPECT_EQ(activeScene(), target);
        back();
        EXPECT_EQ(activeScene(), "SceneRightRoom");
    }
}

// A spot that wants one item ignores every other item and none.
TEST_F(Room17Test, SpotsIgnoreAWrongItemOrNone) {
    // A spot here is awake at its stage, or already used, and only the selection is wrong; spots
    // that are still asleep are in SpotsWaitForTheStepBefore.
    struct Case {
        Stage stage;
        const char* item;  // "" for none selected
        const char* scene;
        const char* spot;
    };
    // The near misses matter most: the full bucket held to the water again, the empty bucket held
    // to the mirror, and the winch clicked with nothing once its handles are on.
    const Case cases[] = {
        {Stage::Start, "", "SceneLeftRoomRocks", "rocks"},
        {Stage::Start, "ItemBottomTool", "SceneLeftRoomRocks", "rocks"},
        {Stage::Start, "ItemTopTool", "SceneLeftRoomRocks", "rocks"},
        {Stage::ToolAndKnifeHeld, "ItemKnife", "SceneLeftRoomRocks", "rocks"},
        {Stage::RocksBroken, "", "SceneLeftRoomBucket", "cut"},
        {Stage::RocksBroken, "ItemTopTool", "SceneLeftRoomBucket", "cut"},
        {Stage::BucketHeld, "", "SceneRightRoomWater", "water"},
        {Stage::BucketHeld, "ItemKnife", "SceneRightRoomWater", "water"},
        {Stage::BucketFullHeld, "ItemBucketFull", "SceneRightRoomWater", "water"},
        {Stage::BucketHeld, "ItemBucket", "SceneLeftRoom", "mirror"},
        {Stage::BucketFullHeld, "", "SceneLeftRoom", "mirror"},
        {Stage::HandlesHeld, "", "SceneRightRoomMechanism", "placeHands"},
        {Stage::HandlesHeld, "ItemKnife", "SceneRightRoomMechanism", "placeHands"},
        {Stage::HandsPlaced, "", "SceneRightRoomMechanism", "placeHands"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + "/" + c.spot + " with " + (*c.item ? c.item : "nothing") + " selected");
        // playTo() counts on a room at its start, so each case gets a new one.
        restart();
        playTo(c.stage);
        expectIgnored(c.item, c.scene, c.spot, 2000);
    }
}

// The rope, the niche and the brake take no click until their step has come, whatever is selected.
TEST_F(Room17Test, SpotsWaitForTheStepBefore) {
    struct Case {
        Stage stage;  // the last stage before the spot wakes
        const char* item;
        const char* scene;
        const char* spot;
    };
    // Several cases select the very item that the spot wants or that was just gained. The knife
    // does not cut the rope before the rocks are broken, for example, so it is the missing step
    // and not the item that holds the spot back.
    const Case cases[] = {
        {Stage::ToolAndKnifeHeld, "ItemKnife", "SceneLeftRoomBucket", "cut"},
        {Stage::BucketFullHeld, "", "SceneLeftRoom", "handles"},
        {Stage::BucketFullHeld, "ItemBucketFull", "SceneLeftRoom", "handles"},
        {Stage::Start, "", "SceneRightRoomWheels", "brake"},
        {Stage::HandlesHeld, "", "SceneRightRoomWheels", "brake"},
        {Stage::HandlesHeld, "ItemHandles", "SceneRightRoomWheels", "brake"},
        {Stage::HandlesHeld, "", "SceneRightRoom", "exit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + "/" + c.spot + " with " + (*c.item ? c.item : "nothing") + " selected");
        restart();
        playTo(c.stage);
        // Brings the scene on show directly, without a click on the way that could change the
        // state being compared.
        room->setActiveScene(scene(c.scene));
        if (*c.item) select(c.item);
        // Clears the sound of the selection, so that any sound found after the tap comes from the
        // tap.
        soundsStarted();
        Ref spot = part(c.scene, c.spot);
        EXPECT_FALSE(isClickable(spot));
        // Taken after the selection, so the selected item is part of the state that must stay as
        // it is.
        auto before = snapshot();
        tap(spot);
        // Much longer than the 400 ms delay, so a step that the tap had only scheduled would show
        // up in the snapshot too.
        timers.advanceBy(2000);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(soundsStarted().empty());
        EXPECT_EQ(finishedCount, 0);
    }
}

TEST_F(Room17Test, TheHalvesMakeThePickAndThePickBreaksTheRocks) {
    press(part("SceneLeftRoom", "toolBottom"));
    EXPECT_FALSE(part("SceneLeftRoom", "toolBottom")->visible());
    press(part("SceneLeftRoom", "rightRoom"));
    press(part("SceneRightRoom", "topTool"));
    EXPECT_FALSE(part("SceneRightRoom", "topTool")->visible());
    EXPECT_FALSE(isClickable(part("SceneRightRoom", "topTool")));
    // The reverse of the order in playTo(): here the upper half is selected and the lower one
    // clicked.
    select("ItemTopTool");
    soundsStarted();
    clickItem("ItemBottomTool");
    auto heard = soundsStarted();
    // Only the pick-up sound is left out. A selection sound would still fail the check, so the
    // click on the second half has to combine and not merely change the selection.
    std::erase(heard, PICK_UP);
    EXPECT_EQ(heard, std::vector<std::string>{COMBINE});
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemTool"});
    EXPECT_TRUE(room->brokenInvariants().empty());

    // One step back is enough: the halves were combined in the gate room, and its back button
    // leads to the left room.
    back();
    press(part("SceneLeftRoom", "rocks"));
    use("ItemTool", "SceneLeftRoomRocks", "rocks");
    EXPECT_EQ(heardBesidesTheInventory(), std::vector<std::string>{STONE_BREAK});
    // The pick is used up by the rocks, and the knife was never taken in this test, so the
    // inventory is empty.
    EXPECT_TRUE(room->inventory().items().empty());
    // The water pours, the wheel lets the bucket down: in the close-ups and in the room view.
    EXPECT_TRUE(part("SceneLeftRoomRocks", "_water")->visible());
    for (const char* shown : {"_bucket", "_ropePulled"}) EXPECT_TRUE(part("SceneLeftRoomBucket", shown)->visible());
    for (const char* shown : {"_ropeDown", "_bucketLow", "_waterFlow"})
        EXPECT_TRUE(part("SceneLeftRoom", shown)->visible()) << shown;
    EXPECT_FALSE(part("SceneLeftRoom", "_bucketHigh")->visible());
    EXPECT_TRUE(part("SceneLeftRoomBucket", "cut")->mouseEnabled());
    EXPECT_TRUE(room->brokenInvariants().empty());
}

// Let down, the bucket hangs on a long rope from the pulley: the knife works
// on the rope anywhere along it, not only at the knot.
TEST_F(Room17Test, TheKnifeCutsTheRopeAnywhereAlongIt) {
    const double ropeX = 367;  // the bucket's strand, in the close-up (the room area's origin is the stage's)
    // Runs from high on the rope down to 236, with a new room for each height because the knife is
    // used up by the first cut.
    for (double y : {80.0, 120.0, 160.0, 200.0, 236.0}) {
        SCOPED_TRACE("rope at y " + std::to_string(y));
        restart();
        playTo(Stage::RocksBroken);
        visit("SceneLeftRoomBucket");
        select("ItemKnife");
        // The point is given in the close-up's own coordinates, while pick() and clickAt() take
        // stage coordinates.
        const runtime::Point onRope = scene("SceneLeftRoomBucket")->localToGlobal(runtime::Point{ropeX, y});
        // Asks first what a click would hit, so that something lying over the rope is told apart
        // from a cut that does not work.
        runtime::DisplayNode* hit = stage->pick(onRope);
        ASSERT_TRUE(hit && part("SceneLeftRoomBucket", "cut")->isAncestorOf(hit));
        stage->clickAt(onRope);
        // The knife goes at the click itself; only the bucket waits for the sound.
        EXPECT_FALSE(held("ItemKnife"));
        EXPECT_EQ(heardBesidesTheInventory(), std::vector<std::string>{SWORD_INSERT});
    }
}

// Hauled down, the close-up paints its whole wall again without the high
// bucket: a patch over only where it hung (x 315 to 419) showed its edges as a
// thin frame in a window of a size that scales the stage by a fraction. A seam
// is a pixel on the patch's edge unlike the wall both sides of it.
TEST_F(Room17Test, TheHauledDownBucketLeavesNoFrameOnTheWall) {
    playTo(Stage::RocksBroken);
    visit("SceneLeftRoomBucket");
    stage->setScaleMode("showAll");
    // Both widths give a fractional scale: 1000 / 800 is 1.25 and 1366 / 800 is 1.7075. The edge
    // at 315 then falls at 393.75 or 537.86, between two pixels, which is where a seam would
    // appear.
    for (int width : {1000, 1366}) {
        // Keeps the stage's 800 by 405 shape, cut to whole pixels: 506 high for 1000 wide, 691 for
        // 1366.
        const int height = width * 405 / 800;
        const double k = width / 800.0;
        runtime::Renderer renderer;
        renderer.render(*stage, width, height);
        cairo_surface_t* surface = renderer.surface();
        // Cairo asks for a flush before the pixels of a surface are read directly, so that pending
        // drawing has reached them.
        cairo_surface_flush(surface);
        for (double edge : {315.0, 419.0}) {
            int seamRows = 0;
            const int xe = int(edge * k);
            // Covers stage rows 80 to 200, which at 1.25 are pixel rows 100 to 249. Three columns
            // are tried because the scaled edge can land on either side of the truncated position.
            for (int y = int(80 * k); y < int(200 * k); ++y)
                for (int x = xe - 1; x <= xe + 1; ++x) {
                    const uint32_t p = pixelAt(surface, x, y);
                    // Both sides have to differ, so a place where the wall itself changes tone
                    // does not count: there the pixel matches one neighbour. At 1000 wide, the
                    // edge at 315 becomes column 393, and the pixels compared lie from 389 to 397.
                    if (colourDistance(p, pixelAt(surface, x - 3, y)) > 3 && colourDistance(p, pixelAt(surface, x + 3, y)) > 3) {
                        ++seamRows;
                        // One odd pixel is enough for the row, so seamRows counts rows and not
                        // pixels.
                        break;
                    }
                }
            EXPECT_EQ(seamRows, 0) << "window " << width << " wide, edge at x " << edge;
        }
    }
}

// The items that follow a sound come when it has ended, at once without sound.
TEST_F(Room17Test, TheBucketComesFreeAndFullWhenTheSoundHasEnded) {
    for (bool soundsOn : {true, false}) {
        SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
        // Set before restart(), so the new room is played with this setting from its first step.
        // The setting belongs to SoundManager and not to the room, so it outlives the test and is
        // switched back on at the end.
        escapes::SoundManager::setSoundsEnabled(soundsOn);
        restart();
        playTo(Stage::RocksBroken);
        visit("SceneLeftRoomBucket");
        use("ItemKnife", "SceneLeftRoomBucket", "cut");
        EXPECT_FALSE(held("ItemKnife"));
        if (soundsOn) {
            EXPECT_EQ(heardBesidesTheInventory(), std::vector<std::string>{SWORD_INSERT});
            // Shortly after the cut the sound is still playing: the knife is gone, the bucket is
            // not yet held and still hangs in both views. The room must not take this gap for a
            // lost item.
            timers.advanceBy(50);
            EXPECT_FALSE(held("ItemBucket"));
            EXPECT_TRUE(part("SceneLeftRoomBucket", "_bucket")->visible());
            EXPECT_TRUE(part("SceneLeftRoom", "_bucketLow")->visible());
            EXPECT_TRUE(room->checkSolvable().empty()) << "the bucket is on its way";
            settle();
        }
        // Without sound this holds straight after the click, as no settle() ran in that case.
        EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemBucket"});
        EXPECT_FALSE(part("SceneLeftRoomBucket", "_bucket")->visible());
        EXPECT_FALSE(part("SceneLeftRoom", "_bucketLow")->visible());
        EXPECT_TRUE(part("SceneLeftRoomBucket", "_ropePulled")->visible()) << "the frayed end stays";
        EXPECT_TRUE(part("SceneLeftRoom", "_ropeDown")->visible());

        visit("SceneRightRoomWater");
        use("ItemBucket", "SceneRightRoomWater", "water");
        EXPECT_FALSE(held("ItemBucket"));
        if (soundsOn) {
            EXPECT_EQ(heardBesidesTheInventory(), std::vector<std::string>{WATER});
            timers.advanceBy(50);
            // The empty bucket is gone and the full one has not come yet, so nothing at all is
            // held while the water runs.
            EXPECT_TRUE(room->inventory().items().empty());
            settle();
        }
        EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemBucketFull"});
        EXPECT_TRUE(room->brokenInvariants().empty());
    }
    escapes::SoundManager::setSoundsEnabled(true);
}

TEST_F(Room17Test, TheWashedMirrorShowsTheHandlesInTheNiche) {
    playTo(Stage::BucketFullHeld);
    // After BucketFullHeld the player is in the cistern close-up, on the other side; the mirror is
    // in the left room view.
    toLeftRoom();
    use("ItemBucketFull", "SceneLeftRoom", "mirror");
    EXPECT_EQ(heardBesidesTheInventory(), std::vector<std::string>{WATER});
    EXPECT_TRUE(room->inventory().items().empty());
    EXPECT_TRUE(part("SceneLeftRoom", "_mirrorBeam")->visible());
    // This picture shows the handles in the room view; taking them in the close-up has to clear it
    // here too, which is checked below.
    EXPECT_TRUE(part("SceneLeftRoom", "_handles")->visible());
    press(part("SceneLeftRoom", "handles"));
    EXPECT_EQ(activeScene(), "SceneLeftRoomHandles");
    press(part("SceneLeftRoomHandles", "handles"));
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemHandles"});
    EXPECT_FALSE(part("SceneLeftRoom", "_handles")->visible());
    EXPECT_TRUE(part("SceneLeftRoom", "_mirrorBeam")->visible()) << "the niche stays lit";
    EXPECT_FALSE(isClickable(part("SceneLeftRoomHandles", "handles")));
    back();
    press(part("SceneLeftRoom", "handles"));
    EXPECT_EQ(activeScene(), "SceneLeftRoomHandles") << "the empty niche can still be looked into";
}

// The handles on the winch: the gate room comes back when the wood's sound has
// ended (at once without sound), and the gates open 400 ms after that.
TEST_F(Room17Test, TheWinchReturnsToTheGateRoomAndOpensTheGatesLater) {
    // Without sound, use() has already brought the gate room back, so the delay runs from the
    // click; with sound it runs from the end of the wood's sound.
    for (bool soundsOn : {true, false}) {
        SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
        escapes::SoundManager::setSoundsEnabled(soundsOn);
        restart();
        playTo(Stage::HandlesHeld);
        visit("SceneRightRoomMechanism");
        use("ItemHandles", "SceneRightRoomMechanism", "placeHands");
        EXPECT_TRUE(room->inventory().items().empty());
        EXPECT_TRUE(part("SceneRightRoomMechanism", "_handsPlaced")->visible());
        EXPECT_TRUE(part("SceneRightRoom", "_handles")->visible());
        // The brake wakes as soon as the handles are on, before the return and before the gates
        // open. TheBrakeCanBePulledBeforeTheGatesOpen builds on this.
        EXPECT_TRUE(part("SceneRightRoomWheels", "brake")->mouseEnabled());
        EXPECT_FALSE(part("SceneRightRoomWheels", "_chockPin")->visible()) << "the winch draws the chock's pin";
        EXPECT_FALSE(part("SceneRightRoom", "_chockPin")->visible());
        for (const char* view : {"SceneRightRoom", "SceneRightRoomWheels"})
            EXPECT_TRUE(part(view, "_brakeFree")->visible()) << view << ": the freed lever shows it is to be pulled";
        if (soundsOn) {
            EXPECT_EQ(heardBesidesTheInventory(), std::vector<std::string>{WOOD_PLACE});
            timers.advanceBy(50);
            EXPECT_EQ(activeScene(), "SceneRightRoomMechanism");
            // The player need not wait for the sound: the back button is still there to leave by.
            EXPECT_TRUE(room->backButton()->visible());
            waitForTheGateRoom();
        }
        EXPECT_EQ(activeScene(), "SceneRightRoom");
        EXPECT_FALSE(part("SceneRightRoom", "_gatesOpen")->visible());
        // Stops one millisecond short of the delay, 399 of 400 ms, where the gates must still be
        // shut; the single step after that has to open them. This works only because
        // waitForTheGateRoom() stopped right at the return.
        timers.advanceBy(DELAY - 1);
        EXPECT_FALSE(part("SceneRightRoom", "_gatesOpen")->visible());
        EXPECT_TRUE(soundsStarted().empty());
        timers.advanceBy(1);
        EXPECT_TRUE(part("SceneRightRoom", "_gatesOpen")->visible());
        EXPECT_EQ(soundsStarted(), soundsOn ? std::vector<std::string>{OPEN_CEIL_DOORS} : std::vector<std::string>{});
        // The gates alone are not the way out: the exit needs the brake as well.
        EXPECT_FALSE(part("SceneRightRoom", "_exit")->visible()) << "the door still stands";
        EXPECT_FALSE(part("SceneRightRoom", "exit")->mouseEnabled());
        EXPECT_TRUE(room->brokenInvariants().empty());
    }
    escapes::SoundManager::setSoundsEnabled(true);
}

// The painted outline of the handles on the winch lies where the handles stop
// on the shaft, a little inside them: put on, they hide it. The outline's
// cream (#efe6d0, three quarters opaque on the oak) is counted on the winch.
TEST_F(Room17Test, ThePlacedHandlesCoverTheirPaintedOutline) {
    playTo(Stage::HandlesHeld);
    visit("SceneRightRoomMechanism");
    // Renders the stage anew on each call, so the same count can be taken before and after the
    // handles go on.
    auto creamOnTheWinch = [this] {
        runtime::Renderer renderer;
        renderer.render(*stage, 800, 405);
        cairo_surface_t* surface = renderer.surface();
        cairo_surface_flush(surface);
        // At 800 by 405 one stage unit is one pixel, so the bounds serve as pixel coordinates.
        // They are clamped because a pixel outside the image must not be read.
        const runtime::Rect winch = part("SceneRightRoomMechanism", "placeHands")->drawnStageBounds();
        int cream = 0;
        for (int y = std::max(0, int(winch.y)); y < std::min(405, int(winch.y + winch.h)); ++y)
            for (int x = std::max(0, int(winch.x)); x < std::min(690, int(winch.x + winch.w)); ++x) {
                const uint32_t p = pixelAt(surface, x, y);
                const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
                // Adds 1 for each pixel that passes. The pure cream, 239, 230, 208, passes with
                // room to spare, as the oak below tints it; a neutral white fails because its blue
                // is not at least 13 below its red.
                cream += r > 200 && g > 185 && b > 150 && b < r - 12;
            }
        return cream;
    };
    // Proves that the count finds the outline at all; without it, the zero below could also come
    // from looking in the wrong place.
    ASSERT_GT(creamOnTheWinch(), 500) << "the outline shows while the shaft is bare";
    use("ItemHandles", "SceneRightRoomMechanism", "placeHands");
    // Counted without a settle(), while the wood's sound still plays and the close-up is still on
    // show.
    EXPECT_EQ(creamOnTheWinch(), 0);
}

// The brake, once the handles are on: any selection, one pull, the wheels'
// close-up closed behind it, the exit 400 ms after the return.
TEST_F(Room17Test, TheBrakeFreesTheExitAfterTheReturn) {
    for (bool soundsOn : {true, false})
        for (const char* item : {"", "ItemKnife"}) {
            SCOPED_TRACE(std::string(soundsOn ? "sounds on" : "sounds off") + ", " + (*item ? item : "nothing"));
            escapes::SoundManager::setSoundsEnabled(soundsOn);
            restart();
            playTo(Stage::HandsPlaced);
            visit("SceneRightRoomWheels");
            if (*item) {
                // The knife was used up on the rope long before this stage, so it has to be put
                // into the inventory again before it can be selected.
                holdStray(item);
                select(item);
            }
            soundsStarted();
            press(part("SceneRightRoomWheels", "brake"));
            if (*item) {
                EXPECT_TRUE(held(item)) << "the selected item is not used up";
            }
            EXPECT_FALSE(part("SceneRightRoomWheels", "brake")->visible());
            EXPECT_FALSE(part("SceneRightRoom", "_brake")->visible());
            for (const char* view : {"SceneRightRoom", "SceneRightRoomWheels"})
                EXPECT_FALSE(part(view, "_brakeFree")->visible()) << view << ": the cue goes with the lever";
            // The close-up closes for good: with the brake pulled, the room view no longer leads
            // there.
            EXPECT_FALSE(part("SceneRightRoom", "wheels")->mouseEnabled());
            if (soundsOn) {
                EXPECT_EQ(soundsStarted(), std::vector<std::string>{WOOD_LEVER});
                timers.advanceBy(50);
                EXPECT_EQ(activeScene(), "SceneRightRoomWheels");
                waitForTheGateRoom();
            }
            EXPECT_EQ(activeScene(), "SceneRightRoom");
            Ref exit = part("SceneRightRoom", "exit");
            // The return alone does not open the exit; it stays asleep for the whole delay.
            EXPECT_FALSE(isClickable(exit));
            // The wheels no longer lead anywhere.
            tap(part("SceneRightRoom", "wheels"));
            EXPECT_EQ(activeScene(), "SceneRightRoom");
            timers.advanceBy(DELAY - 1);
            // Tapped at 399 ms after the return, when the exit must still do nothing; the press
            // after one more millisecond has to finish the room.
            tap(exit);
            EXPECT_EQ(finishedCount, 0) << "the exit is not open yet";
            EXPECT_FALSE(part("SceneRightRoom", "_exit")->visible());
            EXPECT_TRUE(soundsStarted().empty());
            timers.advanceBy(1);
            EXPECT_TRUE(part("SceneRightRoom", "_exit")->visible());
            EXPECT_EQ(soundsStarted(), soundsOn ? std::vector<std::string>{WOOD_BREAK} : std::vector<std::string>{});
            press(exit);
            EXPECT_EQ(finishedCount, 1);
        }
    escapes::SoundManager::setSoundsEnabled(true);
}

// With the handles just on, the brake can be pulled before the gates have
// opened; the gates still open on time, then the exit; the brake pulls once.
TEST_F(Room17Test, TheBrakeCanBePulledBeforeTheGatesOpen) {
    playTo(Stage::HandlesHeld);
    visit("SceneRightRoomMechanism");
    use("ItemHandles", "SceneRightRoomMechanism", "placeHands");
    soundsStarted();
    // Leaves by hand while the wood's sound is still playing, so the room's own return and the
    // gates' delay are still to come when the brake is pulled.
    back();
    press(part("SceneRightRoom", "wheels"));
    press(part("SceneRightRoomWheels", "brake"));
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{WOOD_LEVER});
    EXPECT_FALSE(part("SceneRightRoom", "_gatesOpen")->visible());
    EXPECT_FALSE(part("SceneRightRoomWheels", "brake")->visible()) << "the brake pulls once";
    EXPECT_FALSE(isClickable(part("SceneRightRoomWheels", "brake")));
    settle();
    // Gates first, then the exit, although the brake was pulled before either. The extra
    // parentheses keep the preprocessor from splitting the braces at their comma into two macro
    // arguments.
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{OPEN_CEIL_DOORS, WOOD_BREAK}));
    EXPECT_TRUE(part("SceneRightRoom", "_gatesOpen")->visible());
    EXPECT_TRUE(part("SceneRightRoom", "_exit")->visible());
    // Both the winch and the brake send the player back to the gate room; after both have run,
    // that is still where the player stands.
    EXPECT_EQ(activeScene(), "SceneRightRoom");
    press(part("SceneRightRoom", "exit"));
    EXPECT_EQ(finishedCount, 1);
}

// Every item leaves its place once: the spot it came from is gone, a click
// where it lay brings nothing.
TEST_F(Room17Test, EveryItemIsTakenOnce) {
    struct Spot {
        const char* scene;
        const char* spot;
        runtime::Rect where;
    };
    std::vector<Spot> spots = {{"SceneLeftRoom", "toolBottom", {}},
                               {"SceneRightRoom", "topTool", {}},
                               {"SceneRightRoomWheels", "knife", {}},
                               {"SceneLeftRoomHandles", "handles", {}}};
    // Measured before anything is taken, while the items still lie in their places; the clicks
    // later go to these points because the items themselves are gone by then.
    for (Spot& s : spots) {
        room->setActiveScene(scene(s.scene));
        s.where = part(s.scene, s.spot)->drawnStageBounds();
    }
    // playTo() begins by pressing the lower half in the left room, so that scene must be showing
    // again after the measuring.
    room->setActiveScene(scene("SceneLeftRoom"));
    playTo(Stage::HandsPlaced);
    for (const Spot& s : spots) {
        SCOPED_TRACE(std::string(s.scene) + "/" + s.spot);
        room->setActiveScene(scene(s.scene));
        EXPECT_FALSE(isClickable(part(s.scene, s.spot)));
        // Clicks the middle of the old place, to catch anything there that would still give the
        // item or lead elsewhere.
        clickAt(s.where.x + s.where.w / 2, s.where.y + s.where.h / 2);
        EXPECT_TRUE(room->inventory().items().empty());
        EXPECT_EQ(activeScene(), s.scene);
    }
    // The rope cut and the bucket filled: a click on either with nothing selected brings nothing.
    for (auto [sc, spot] : {std::pair{"SceneLeftRoomBucket", "cut"}, std::pair{"SceneRightRoomWater", "water"}}) {
        room->setActiveScene(scene(sc));
        press(part(sc, spot));
        // A second bucket would arrive only after a sound, so the wait comes before the check.
        settle();
        EXPECT_TRUE(room->inventory().items().empty()) << sc;
    }
}

// An item that leaves the inventory without being used is reported, at each stage it matters.
TEST_F(Room17Test, ALostItemIsReported) {
    struct Case {
        Stage stage;
        const char* item;
    };
    const Case cases[] = {
        {Stage::ToolAndKnifeHeld, "ItemTool"},   {Stage::ToolAndKnifeHeld, "ItemKnife"},
        {Stage::BucketHeld, "ItemBucket"},       {Stage::BucketFullHeld, "ItemBucketFull"},
        {Stage::HandlesHeld, "ItemHandles"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        restart();
        playTo(c.stage);
        EXPECT_TRUE(room->brokenInvariants().empty());
        // Takes the item out behind the room's back, without any spot having used it, which is the
        // case the invariant has to notice.
        room->inventory().removeItem(held(c.item));
        const auto broken = room->brokenInvariants();
        // Compared letter for letter with the room's own report, so a change of wording there has
        // to be made here too. Other lines may stand beside it.
        const std::string line = std::string(c.item) + " is lost: not held, not in the room, not used";
        EXPECT_NE(std::find(broken.begin(), broken.end(), line), broken.end()) << broken.size() << " lines";
    }
    // The halves, before they are combined.
    restart();
    press(part("SceneLeftRoom", "toolBottom"));
    press(part("SceneLeftRoom", "rightRoom"));
    press(part("SceneRightRoom", "topTool"));
    room->inventory().removeItem(held("ItemBottomTool"));
    room->inventory().removeItem(held("ItemTopTool"));
    // Three lines for two items: with a half gone the pick can no longer be made, so it counts as
    // lost as well.
    EXPECT_EQ(room->brokenInvariants().size(), 3u) << "both halves, and the pick they make";
}

TEST_F(Room17Test, PendingStepsAreHarmlessAfterTheRoomIsGone) {
    playTo(Stage::HandlesHeld);
    visit("SceneRightRoomMechanism");
    use("ItemHandles", "SceneRightRoomMechanism", "placeHands");
    timers.advanceBy(1000);  // back in the gate room, the gates' timer still to come
    // Within the gates' delay the player is already off to the wheels, so the brake adds its own
    // steps to those still pending.
    visit("SceneRightRoomWheels");
    press(part("SceneRightRoomWheels", "brake"));
    EXPECT_TRUE(room->checkSolvable().empty());
    expectRoomFreed();
    // Lets the timers run on after the room has been freed; a pending step that still reached into
    // the room would do so here.
    settle();
}

// Plays the whole room once with sound and once without; the parameter is true for sound on. It
// uses the fixture's helpers but not playTo(), so that every step is an explicit click.
class Room17Solution : public Room17Test, public ::testing::WithParamInterface<bool> {};

TEST_P(Room17Solution, FromThePickOutOfTheGate) {
    const bool soundsOn = GetParam();
    escapes::SoundManager::setSoundsEnabled(soundsOn);
    std::vector<std::string> heard;
    // Adds to the list in the order heard, without the inventory's sounds. It is called once,
    // after the exit, and so gathers everything since the soundsStarted() below.
    auto listen = [&] {
        for (auto& s : heardBesidesTheInventory()) heard.push_back(s);
    };
    soundsStarted();
    press(part("SceneLeftRoom", "toolBottom"));
    press(part("SceneLeftRoom", "rightRoom"));
    press(part("SceneRightRoom", "topTool"));
    select("ItemBottomTool");
    clickItem("ItemTopTool");
    press(part("SceneRightRoom", "wheels"));
    press(part("SceneRightRoomWheels", "knife"));
    // Two steps, from the wheels to the gate room and from there to the left room.
    back();
    back();
    press(part("SceneLeftRoom", "rocks"));
    use("ItemTool", "SceneLeftRoomRocks", "rocks");
    back();
    press(part("SceneLeftRoom", "bucket"));
    use("ItemKnife", "SceneLeftRoomBucket", "cut");
    settle();
    back();
    press(part("SceneLeftRoom", "rightRoom"));
    press(part("SceneRightRoom", "water"));
    use("ItemBucket", "SceneRightRoomWater", "water");
    settle();
    back();
    back();
    use("ItemBucketFull", "SceneLeftRoom", "mirror");
    press(part("SceneLeftRoom", "handles"));
    press(part("SceneLeftRoomHandles", "handles"));
    back();
    press(part("SceneLeftRoom", "rightRoom"));
    press(part("SceneRightRoom", "mechanism"));
    use("ItemHandles", "SceneRightRoomMechanism", "placeHands");
    // The exit is reached only through the brake, but waiting here lets the gates open first,
    // which fixes the order of the sounds expected below.
    settle();
    EXPECT_EQ(activeScene(), "SceneRightRoom");
    press(part("SceneRightRoom", "wheels"));
    press(part("SceneRightRoomWheels", "brake"));
    settle();
    EXPECT_EQ(activeScene(), "SceneRightRoom");
    press(part("SceneRightRoom", "exit"));
    listen();
    EXPECT_EQ(finishedCount, 1);
    // A finished room has been taken off its parent, and with it off the display.
    EXPECT_EQ(room->parent(), nullptr);

    std::vector<std::string> expected;
    // Water is heard twice, once when the bucket is filled and once when the mirror is washed.
    // Without sound the list stays empty.
    if (soundsOn)
        expected = {STONE_BREAK, SWORD_INSERT, WATER, WATER, WOOD_PLACE, OPEN_CEIL_DOORS, WOOD_LEVER, WOOD_BREAK};
    EXPECT_EQ(heard, expected);

    settle();
    expectRoomFreed();
    escapes::SoundManager::setSoundsEnabled(true);
}

// Bool() supplies false and true. The names replace the plain index in the test's name, which then
// ends in /SoundsOff or /SoundsOn.
INSTANTIATE_TEST_SUITE_P(Sounds, Room17Solution, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SoundsOn" : "SoundsOff"; });

}  // namespace
