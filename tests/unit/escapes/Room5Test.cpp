// Room 5, the bedchamber, played through its own art: the three key chains
// (pillow, bucket and shaft, mirror shard, grate and chest wheels), the three
// padlocks and the waits on the mirror, the bucket and a tugged padlock.
#include "LevelTestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "escapes/ModalManager.h"
#include "escapes/SoundManager.h"
#include "levels/Room5.h"

using escapes::ModalManager;
using leveltest::LevelTest;
using leveltest::Ref;

namespace {

const std::string PADLOCK = "room5/sounds/SoundPadlock";
const std::string UNLOCK = "shared/sounds/SoundPadlockUnlock";
const std::string DOORS_OPEN = "shared/sounds/SoundDoorsOpen";
// Clicks that turn a wheel standing at 0 to the combination, small1, big1, ... big4.
const std::array<int, 8> WHEEL_CLICKS = {7, 7, 6, 2, 6, 3, 4, 4};
// Index i here goes with index i in WHEEL_CLICKS, so the two arrays have to be reordered or
// changed together.
const std::array<const char*, 8> WHEELS = {"small1", "big1", "small2", "big2", "small3", "big3", "small4", "big4"};

class Room5Test : public LevelTest<Room5> {
protected:
    Ref main() const { return scene("SceneMain"); }
    void back() { press(room->backButton()); }
    void go(const std::string& spot) { press(part(main(), spot)); }
    // Two flags count, the room's own and the one for its children; a wait has ended only when
    // both are true again.
    bool roomTakesClicks() const { return room->mouseEnabled() && room->childrenMouseEnabled(); }

    void takeBronze() {
        go("bed");
        press(part("SceneBed", "pillow"));
        press(part("SceneBed", "key"));
        back();
    }
    // Starts and ends in the main view. The bucket from there becomes ItemBucketFill at the water,
    // and only the full one brings up the key in the shaft. The settle runs the filling to its end
    // before the helper leaves the corner.
    void takeSilver() {
        press(part(main(), "bucket"));
        go("cornerBucket");
        select("ItemBucket");
        press(part("SceneCornerBucket", "water"));
        settle();
        back();
        go("shaft");
        select("ItemBucketFill");
        press(part("SceneShaft", "shaft"));
        press(part("SceneShaft", "key"));
        back();
    }
    // Can be called again, from the main view or from the grill. It looks at _grateRemoved: while
    // the grate is in place it goes back out for the mirror shard and uses it on the grate,
    // otherwise it skips straight to the chest. The room is left in SceneGrill under the open
    // chest.
    Ref openChest() {
        if (activeScene() != "SceneGrill") go("grill");
        if (!part("SceneGrill", "_grateRemoved")->visible()) {
            back();
            go("mirror");
            press(part("SceneMirror", "mirror"));
            settle();
            back();
            go("grill");
            select("ItemGlass");
            press(part("SceneGrill", "grate"));
        }
        // The press with the shard only takes the grate away; this second one opens the chest,
        // which then is the top modal view.
        press(part("SceneGrill", "grate"));
        return ModalManager::topView();
    }
    // Needs a chest whose wheels still stand at 0, because WHEEL_CLICKS holds numbers of clicks,
    // not positions, and the chest remembers earlier turns.
    void takeGold() {
        Ref chest = openChest();
        for (std::size_t i = 0; i < WHEELS.size(); ++i)
            for (int n = 0; n < WHEEL_CLICKS[i]; ++n) press(part(chest, WHEELS[i]));
        press(part(chest, "key"));
        // The chest lies over the grill scene, so leaving takes two steps: its own back button
        // closes it, then the room's returns to the main view.
        press(ModalManager::topBackButton());
        back();
    }
    void takeAllKeys() {
        takeBronze();
        takeSilver();
        takeGold();
    }
    Ref padlock(const std::string& name) const { return part("SceneDoors", name); }
};

TEST_F(Room5Test, EachKeyOpensOnlyItsOwnPadlockAndAWrongTugBlocksTheRoomUntilTheRattleEnds) {
    takeAllKeys();
    go("doors");
    ASSERT_EQ(activeScene(), "SceneDoors");
    const std::array<const char*, 3> locks = {"bronze", "silver", "gold"};
    const std::array<const char*, 3> keys = {"ItemKeyBronze", "ItemKeySilver", "ItemKeyGold"};
    // The inner loop runs one past the last key, and that extra index 3 means no item selected.
    // With the matching key skipped, each padlock gets three wrong tugs, nine in all.
    for (std::size_t lock = 0; lock < locks.size(); ++lock)
        for (std::size_t key = 0; key <= keys.size(); ++key) {
            if (key == lock) continue;
            SCOPED_TRACE(std::string(locks[lock]) + " with " + (key < keys.size() ? keys[key] : "no item"));
            if (key < keys.size()) select(keys[key]);
            // Called for its side effect: it hands over the sounds started since the last call, so
            // the check below hears only the tug and not the selection.
            soundsStarted();
            press(padlock(locks[lock]));
            EXPECT_EQ(soundsStarted(), std::vector<std::string>{PADLOCK});
            EXPECT_TRUE(padlock(locks[lock])->visible());
            EXPECT_FALSE(roomTakesClicks());
            EXPECT_FALSE(isClickable(room->backButton()));
            settle();
            EXPECT_TRUE(roomTakesClicks());
            if (key < keys.size()) {
                // A wrong key is not used up, which is why all three are still held after the nine
                // tugs.
                EXPECT_NE(held(keys[key]), nullptr);
                // The selection stays for the next try; clear it.
                clickItem(keys[key]);
            }
        }
    EXPECT_EQ(heldNames().size(), 3u);
}

TEST_F(Room5Test, PadlocksOpenInAnyOrderAndTheThirdReturnsToTheOpenDoors) {
    // Must start in ascending order: next_permutation then goes through all six orders and returns
    // false after the last, which ends the loop.
    std::array<int, 3> order = {0, 1, 2};
    const std::array<const char*, 3> locks = {"bronze", "silver", "gold"};
    const std::array<const char*, 3> keys = {"ItemKeyBronze", "ItemKeySilver", "ItemKeyGold"};
    const std::array<const char*, 3> mainLocks = {"_lock1", "_lock2", "_lock3"};
    do {
        SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
        restart();
        takeAllKeys();
        go("doors");
        for (int step = 0; step < 3; ++step) {
            int i = order[step];
            // The first two padlocks leave the player at the doors. Only the third moves the view
            // to SceneMain, after the last pass of this loop.
            ASSERT_EQ(activeScene(), "SceneDoors");
            select(keys[i]);
            soundsStarted();
            press(padlock(locks[i]));
            EXPECT_FALSE(padlock(locks[i])->visible());
            EXPECT_FALSE(part(main(), mainLocks[i])->visible());
            EXPECT_EQ(held(keys[i]), nullptr);
            std::vector<std::string> expected = {UNLOCK};
            if (step == 2) expected.push_back(DOORS_OPEN);
            EXPECT_EQ(soundsStarted(), expected);
            EXPECT_EQ(part(main(), "_doorsOpen")->visible(), step == 2);
        }
        EXPECT_EQ(activeScene(), "SceneMain");
        EXPECT_EQ(finishedCount, 0);
        // Opening the last padlock does not finish the room; it takes one more click on the open
        // doors.
        go("doors");
        EXPECT_EQ(finishedCount, 1);
    } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(Room5Test, TheMirrorBreaksOnceAndTheShardArrivesOnlyWhenTheSoundEnds) {
    go("mirror");
    press(part("SceneMirror", "mirror"));
    EXPECT_TRUE(part(main(), "_mirrorBroken")->visible());
    EXPECT_FALSE(roomTakesClicks());
    EXPECT_EQ(held("ItemGlass"), nullptr);
    // Leaving during the wait has to fail, so the mirror scene is still the active one after this
    // click.
    tap(room->backButton());
    EXPECT_EQ(activeScene(), "SceneMirror");
    settle();
    EXPECT_TRUE(roomTakesClicks());
    EXPECT_NE(held("ItemGlass"), nullptr);
    EXPECT_FALSE(isClickable(part("SceneMirror", "mirror")));
}

TEST_F(Room5Test, SoundsOffEndTheWaitsAtOnce) {
    escapes::SoundManager::setSoundsEnabled(false);
    go("mirror");
    press(part("SceneMirror", "mirror"));
    EXPECT_TRUE(roomTakesClicks());
    EXPECT_NE(held("ItemGlass"), nullptr);
    // The setting belongs to SoundManager and not to this room, so the test puts it back itself.
    escapes::SoundManager::setSoundsEnabled(true);
}

TEST_F(Room5Test, SolvedWheelsStopTurningAndTheChestKeepsItsWheelsBetweenVisits) {
    Ref chest = openChest();
    for (int n = 0; n < 3; ++n) press(part(chest, "small1"));
    press(ModalManager::topBackButton());
    chest = openChest();
    // One click turns a wheel by 45 degrees, so the three clicks before the chest was closed read
    // 3 * 45 = 135. The angle is a floating-point number and is rounded before comparing.
    EXPECT_EQ(static_cast<int>(std::lround(part(chest, "small1")->rotation())), 135);
    // Eight clicks bring a wheel back round.
    for (int n = 0; n < 8; ++n) press(part(chest, "big1"));
    // Eight clicks make 8 * 45 = 360; the remainder lets the wheel report either 360 or 0.
    EXPECT_EQ(static_cast<int>(std::lround(part(chest, "big1")->rotation())) % 360, 0);
    // small1 already has three of its seven clicks, so four are left. big1 is back at its start
    // and gets its full count in the next loop, which therefore begins at index 1.
    for (int n = 3; n < WHEEL_CLICKS[0]; ++n) press(part(chest, "small1"));
    for (std::size_t i = 1; i < WHEELS.size(); ++i)
        for (int n = 0; n < WHEEL_CLICKS[i]; ++n) press(part(chest, WHEELS[i]));
    EXPECT_TRUE(part(chest, "_drawer")->visible());
    EXPECT_TRUE(part(chest, "key")->visible());
    for (const char* wheel : WHEELS) EXPECT_FALSE(isClickable(part(chest, wheel))) << wheel;
    press(ModalManager::topBackButton());
    // The key was left in the drawer on purpose: a solved chest must still offer it when opened
    // again.
    chest = openChest();
    EXPECT_TRUE(part(chest, "key")->visible());
}

TEST_F(Room5Test, ARoomLeftDuringAWaitIsFreedAndTheLateSoundEndDoesNothing) {
    go("mirror");
    press(part("SceneMirror", "mirror"));
    expectRoomFreed();
    // The sound ends here with no room left to receive the shard; the test passes if nothing goes
    // wrong.
    settle();
}

}  // namespace
