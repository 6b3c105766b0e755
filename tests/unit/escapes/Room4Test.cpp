// Room 4, the torch-lit cellar, played through its own art: the small chest's
// code lock, the painting's five stars, the torch chain and the door.
#include "LevelTestSupport.h"

#include "levels/Room4.h"

using leveltest::LevelTest;
using leveltest::Ref;

namespace {

const std::string FIRE_LIT = "shared/sounds/SoundFireLit";
// PADLOCK starts with the click on the chest and OLD_CHEST only after it has ended.
const std::string PADLOCK = "shared/sounds/SoundPadlockUnlock";
const std::string OLD_CHEST = "shared/sounds/SoundOldChestOpen";
const std::string DOORS_OPEN = "shared/sounds/SoundDoorsOpen";

// Fixture whose helpers build on each other: litTorch() is needed for holdKey(), which is needed
// for the big chest. Both start and end in the hall. openCodeLock() and touchSpots() instead stay
// in, or need, a close view, so their callers see to the way back.
class Room4Test : public LevelTest<Room4> {
protected:
    Ref main() const { return scene("SceneMain"); }
    void back() { press(room->backButton()); }
    void go(const std::string& spot) { press(part(main(), spot)); }
    // Ten seconds of test time, enough for the sounds whose end the room waits for before its next
    // step.
    void settle() { timers.advanceBy(10000); }

    // counts[k] is the number of presses on button k, not the digit wanted. The buttons are worked
    // from left to right, so with {2, 5, 9, 1} the code is complete only at the last of 17
    // presses.
    void pressButtons(const std::array<int, 4>& counts) {
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < counts[k]; ++i) press(part("SceneTablePuzzle", "button" + std::to_string(k)));
    }
    // The way leads over the table: its chest opens the view of the lock. Ends in that view, ready
    // for pressButtons().
    void openCodeLock() {
        go("desk");
        press(part("SceneTable", "chest"));
        ASSERT_EQ(activeScene(), "SceneTablePuzzle");
    }
    void litTorch() {
        // `torch` in the hall is the torch to pick up, and `leftTorch` leads to the burning one,
        // where it is lit.
        go("torch");
        go("leftTorch");
        select("ItemTorch");
        press(part("SceneLeftTorch", "torch"));
        // The lit torch reaches the inventory only after time has passed, so the check below would
        // fail without this.
        settle();
        ASSERT_TRUE(held("ItemTorchLit"));
        back();
    }
    void holdKey() {
        litTorch();
        go("hole");
        select("ItemTorchLit");
        // The flame clears the darkness that covers the key; only then can the next press reach
        // it.
        press(part("SceneHole", "darkness"));
        press(part("SceneHole", "key"));
        ASSERT_TRUE(held("ItemKey"));
        back();
    }
    void touchSpots(const std::vector<int>& order) {
        for (int i : order) press(part("ScenePainting", "glow" + std::to_string(i)));
    }
    // The five spots in order, 0 for dark and 0.8 for lit.
    std::vector<double> spotAlphas() const {
        std::vector<double> out;
        for (int i = 0; i < 5; ++i) out.push_back(part("ScenePainting", "glow" + std::to_string(i))->alpha());
        return out;
    }
};

TEST_F(Room4Test, StartsWithZerosDarkSpotsAndAnEmptyInventory) {
    EXPECT_EQ(activeScene(), "SceneMain");
    EXPECT_EQ(room->code(), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(spotAlphas(), std::vector<double>(5, 0.0));
    EXPECT_TRUE(heldNames().empty());
    // The pictures are named n, column, digit, from n00 to n39. One per column shows, and none
    // takes the mouse, so they cannot catch a click meant for something else.
    for (int k = 0; k < 4; ++k)
        for (int d = 0; d < 10; ++d) {
            Ref digit = part("SceneTablePuzzle", "n" + std::to_string(k) + std::to_string(d));
            EXPECT_EQ(digit->visible(), d == 0) << digit->name();
            EXPECT_FALSE(digit->mouseEnabled()) << digit->name();
        }
    for (const char* overlay : {"_pictureMoved", "_swordInWall", "_lit"}) EXPECT_FALSE(part(main(), overlay)->visible());
}

// Presses per button, the digits then shown, and whether the lock opens. A digit shown is the
// count modulo 10.
struct CodeCase {
    std::array<int, 4> presses;
    std::array<int, 4> shown;
    bool opens;
};

class Room4CodeTest : public Room4Test, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(Room4CodeTest, ButtonsStepTheirDigitAndWrapPastNine) {
    const CodeCase& c = GetParam();
    openCodeLock();
    // With {2, 5, 19, 1} the third digit passes 9, goes on through 0 and stands at 9 again after
    // 19 presses. The single press of the fourth button then completes 2591 and opens the lock.
    pressButtons(c.presses);
    EXPECT_EQ(room->code(), c.shown);
    for (int k = 0; k < 4; ++k)
        EXPECT_TRUE(part("SceneTablePuzzle", "n" + std::to_string(k) + std::to_string(c.shown[k]))->visible());
    EXPECT_EQ(part("SceneTable", "doorKey")->visible(), c.opens);
    // Solving the lock takes the player back to the table without a back(); otherwise the view
    // stays.
    EXPECT_EQ(activeScene(), c.opens ? "SceneTable" : "SceneTablePuzzle");
}

// Ten presses return a digit to 0, and twelve leave it at 2. The last case has the right digits in
// reverse order, which must not open the lock.
INSTANTIATE_TEST_SUITE_P(Presses, Room4CodeTest,
                         ::testing::Values(CodeCase{{2, 5, 9, 1}, {2, 5, 9, 1}, true},
                                           CodeCase{{2, 5, 19, 1}, {2, 5, 9, 1}, true},  // stops at the first 9
                                           CodeCase{{0, 0, 10, 0}, {0, 0, 0, 0}, false},
                                           CodeCase{{12, 5, 9, 0}, {2, 5, 9, 0}, false},
                                           CodeCase{{1, 9, 5, 2}, {1, 9, 5, 2}, false}));

TEST_F(Room4Test, SolvedLockStaysOpenAndCannotBeEnteredAgain) {
    openCodeLock();
    pressButtons({2, 5, 9, 1});
    EXPECT_EQ(activeScene(), "SceneTable");
    EXPECT_TRUE(part("SceneTable", "_openChest")->visible());
    EXPECT_FALSE(part("SceneTable", "chest")->visible());
    // The buttons disappear, so the code cannot be changed after the lock has opened.
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(part("SceneTablePuzzle", "button" + std::to_string(k))->visible());
    // A click on the open chest beside the key (the key takes clicks inside its ring) does nothing.
    const runtime::Rect chest = part("SceneTable", "_openChest")->drawnStageBounds();
    // A point 15% from the left and 75% down the open chest, given as a share of its bounds so
    // that it follows the art.
    clickAt(chest.x + chest.w * 0.15, chest.y + chest.h * 0.75);
    EXPECT_EQ(activeScene(), "SceneTable");
    EXPECT_FALSE(held("ItemKeyDoor"));
    press(part("SceneTable", "doorKey"));
    EXPECT_TRUE(held("ItemKeyDoor"));
}

// The spots touched, in order, and the alpha of all five afterwards.
struct SpotCase {
    std::vector<int> touches;
    std::vector<double> alphas;
};

class Room4SpotTest : public Room4Test, public ::testing::WithParamInterface<SpotCase> {};

TEST_P(Room4SpotTest, SpotsLightOnlyInOrder) {
    go("painting");
    touchSpots(GetParam().touches);
    EXPECT_EQ(spotAlphas(), GetParam().alphas);
    // None of the cases lights all five, so the painting must not have moved.
    EXPECT_FALSE(part("ScenePainting", "hole")->visible());
}

// A spot out of turn darkens all of them: after 0 and 1, touching 3 leaves five zeros. Touching a
// spot that is already lit changes nothing, so 0, 0, 1 leaves the first two lit.
INSTANTIATE_TEST_SUITE_P(Touches, Room4SpotTest,
                         ::testing::Values(SpotCase{{1}, {0, 0, 0, 0, 0}}, SpotCase{{0, 1, 3}, {0, 0, 0, 0, 0}},
                                           SpotCase{{0, 0, 1}, {0.8, 0.8, 0, 0, 0}},
                                           SpotCase{{0, 1, 2, 3}, {0.8, 0.8, 0.8, 0.8, 0}},
                                           SpotCase{{0, 2}, {0, 0, 0, 0, 0}}));

TEST_F(Room4Test, FifthSpotInOrderMovesThePainting) {
    go("painting");
    touchSpots({0, 1, 2, 3, 4});
    EXPECT_TRUE(part("ScenePainting", "_moved")->visible());
    EXPECT_TRUE(part("ScenePainting", "hole")->visible());
    EXPECT_TRUE(part(main(), "_pictureMoved")->visible());
    press(part("ScenePainting", "hole"));
    EXPECT_EQ(activeScene(), "ScenePaintingZoom");
}

TEST_F(Room4Test, KeyIsOutOfReachUnderTheDarkness) {
    go("hole");
    EXPECT_FALSE(isClickable(part("SceneHole", "key")));
    // Without the lit torch selected the darkness stays, and the key under it stays out of reach.
    tap(part("SceneHole", "darkness"));
    EXPECT_TRUE(part("SceneHole", "darkness")->visible());
    EXPECT_FALSE(held("ItemKey"));
}

TEST_F(Room4Test, LitTorchIsKeptAndTheRightTorchLightsOnce) {
    holdKey();
    go("rightTorch");
    // Still selected from the darkness: the flame was not used up there.
    ASSERT_EQ(room->inventory().selectedItem(), held("ItemTorchLit"));
    // Drops the sounds made on the way here, because lighting this torch is expected to be silent.
    soundsStarted();
    press(part("SceneRightTorch", "torch"));
    EXPECT_TRUE(soundsStarted().empty());
    EXPECT_FALSE(part("SceneRightTorch", "torch")->visible());
    EXPECT_TRUE(part("SceneRightTorch", "_lit")->visible());
    EXPECT_TRUE(part(main(), "_lit")->visible());
    EXPECT_TRUE(held("ItemTorchLit"));
    EXPECT_FALSE(isClickable(part("SceneRightTorch", "torch")));
}

TEST_F(Room4Test, ChestOpensWhenThePadlockHasTurned) {
    holdKey();
    go("chest");
    select("ItemKey");
    soundsStarted();
    press(part("SceneChest", "chest"));
    press(part("SceneChest", "chest"));  // a second click while it turns changes nothing
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{PADLOCK});
    // The key stays in the inventory while the padlock turns and goes only when the chest opens.
    EXPECT_TRUE(held("ItemKey"));
    EXPECT_FALSE(part("SceneChest", "blade")->visible());
    // Ends the padlock's sound, which is what opens the chest and starts the second sound.
    settle();
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{OLD_CHEST});
    EXPECT_FALSE(held("ItemKey"));
    EXPECT_TRUE(part("SceneChest", "_open")->visible());
    press(part("SceneChest", "blade"));
    EXPECT_TRUE(held("ItemBlade"));
}

TEST_F(Room4Test, DoorNeedsTheDoorKeyAndFinishesOnce) {
    tap(part(main(), "door"));
    // Gives a finish that was wrongly started by the bare click time to show before it is ruled
    // out.
    settle();
    EXPECT_EQ(activeScene(), "SceneMain");
    EXPECT_EQ(finishedCount, 0);
    openCodeLock();
    pressButtons({2, 5, 9, 1});
    press(part("SceneTable", "doorKey"));
    back();
    select("ItemKeyDoor");
    soundsStarted();
    press(part(main(), "door"));
    // The second click falls while the door is opening. It must start neither a second sound nor a
    // second finish.
    press(part(main(), "door"));
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{DOORS_OPEN});
    EXPECT_EQ(finishedCount, 0);
    // The room finishes after the door's sound, not with the click.
    settle();
    EXPECT_EQ(finishedCount, 1);
}

TEST_F(Room4Test, PaintingLeadsToTheZoomOnceTheSwordIsIn) {
    holdKey();
    go("chest");
    select("ItemKey");
    press(part("SceneChest", "chest"));
    settle();
    press(part("SceneChest", "blade"));
    back();
    go("desk");
    press(part("SceneTable", "handle"));
    // The hall's picture of the sword goes when its handle is taken from the table.
    EXPECT_FALSE(part(main(), "_sword")->visible());
    back();
    // Clicking the grip and then the blade joins them into ItemSword.
    clickItem("ItemGrip");
    clickItem("ItemBlade");
    ASSERT_TRUE(held("ItemSword"));
    go("painting");
    EXPECT_EQ(activeScene(), "ScenePainting");
    touchSpots({0, 1, 2, 3, 4});
    press(part("ScenePainting", "hole"));
    back();
    EXPECT_EQ(activeScene(), "ScenePainting");
    back();
    // The moved painting alone does not change the way: the hall still leads to the painting
    // first, and the zoom is reached through its hole.
    go("painting");
    EXPECT_EQ(activeScene(), "ScenePainting");
    press(part("ScenePainting", "hole"));
    select("ItemSword");
    press(part("ScenePaintingZoom", "hole"));
    EXPECT_FALSE(held("ItemSword"));
    EXPECT_TRUE(part("ScenePaintingZoom", "_liquid")->visible());
    EXPECT_TRUE(part(main(), "_swordInWall")->visible());
    // With the sword in the wall, one back() from the zoom leads straight to the hall, where
    // before it led to the painting.
    back();
    EXPECT_EQ(activeScene(), "SceneMain");
    go("painting");
    EXPECT_EQ(activeScene(), "ScenePaintingZoom");
}

TEST_F(Room4Test, RoomIsFreedWithASoundStillPlaying) {
    go("torch");
    go("leftTorch");
    select("ItemTorch");
    press(part("SceneLeftTorch", "torch"));
    // The fire's sound is still running here, as no time has passed since the press. The room must
    // be freed all the same.
    expectRoomFreed();
    settle();  // the fire's end finds no room
}

}  // namespace
