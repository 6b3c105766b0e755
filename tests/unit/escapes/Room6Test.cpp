// Room 6, the armoury, played through its own art: the spear and the bow, the
// barrel, the bricks and the hammer stick, the wall and its eight targets.
#include "LevelTestSupport.h"

#include "escapes/SoundManager.h"
#include "levels/Room6.h"

using leveltest::LevelTest;
using leveltest::Ref;

namespace {

const std::string THROW = "room6/sounds/SoundThrowSpear";
const std::string SMASH = "room6/sounds/SoundWallSmash";
const std::string ARROW = "room6/sounds/SoundArrow";
const std::string SHOVEL = "shared/sounds/SoundShovel";
const std::string DOORS = "shared/sounds/SoundDoorsOpen";

class Room6Test : public LevelTest<Room6> {
protected:
    Ref main() const { return scene("SceneMain"); }
    // The plain name is the target that takes the click, the name with the underscore is the arrow
    // shown sticking in it.
    Ref target(int n) const { return part("SceneWall", "d" + std::to_string(n)); }
    Ref arrowIn(int n) const { return part("SceneWall", "_d" + std::to_string(n)); }
    void back() { press(room->backButton()); }
    void go(const std::string& spot) { press(part(main(), spot)); }

    // Runs from the main view and back to it. On the way it also picks up the hammer head and the
    // shovel, which makeHammer needs, so it has to be called first.
    void takeBowAndArrows() {
        go("spears");
        press(part("SceneSpears", "spear"));
        back();
        select("ItemSpear");
        press(part(main(), "bow"));
        // The bow reaches the inventory only when the throw has ended.
        settle();
        go("swords");
        press(part("SceneSwords", "sword"));
        press(part("SceneSwords", "hammerHead"));
        back();
        go("barrel");
        press(part("SceneBarrel", "shovel"));
        select("ItemSword");
        press(part("SceneBarrel", "barrelTop"));
        press(part("SceneBarrel", "arrows"));
        back();
        // Two items are joined by selecting one and clicking the other in the inventory.
        select("ItemArrow");
        clickItem("ItemBow");
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and fails further down.
        ASSERT_TRUE(held("ItemBowArrow"));
    }
    void makeHammer() {
        go("bricks");
        // The digging goes on until the room takes the shovel away, so the helper does not depend
        // on the number of frames in the art.
        select("ItemShovel");
        while (held("ItemShovel")) press(part("SceneBricks", "bricks"));
        press(part("SceneBricks", "hammerStick"));
        back();
        select("ItemHammerHead");
        clickItem("ItemHammerStick");
        ASSERT_TRUE(held("ItemHammerAll"));
    }
    // Everything gathered, the wall broken, the view on the targets.
    void breakWall() {
        takeBowAndArrows();
        makeHammer();
        go("wall");
        select("ItemHammerAll");
        while (held("ItemHammerAll")) press(part("SceneWall", "wall"));
        select("ItemBowArrow");
        // Throws away the sounds of the preparation, so a test's first check hears only its own
        // shots.
        soundsStarted();
    }
};

TEST_F(Room6Test, SpotsIgnoreNoItemAndWrongItemsSilently) {
    struct Spot { std::string scene, child; };
    const std::vector<Spot> spots = {
        {"SceneMain", "bow"}, {"SceneBarrel", "barrelTop"}, {"SceneBricks", "bricks"}, {"SceneWall", "wall"}};
    go("swords");
    // The hammer head serves as the wrong item for all four spots. None of them uses it up, so one
    // selection lasts through the whole second round.
    press(part("SceneSwords", "hammerHead"));
    back();
    for (bool withWrongItem : {false, true}) {
        if (withWrongItem) select("ItemHammerHead");
        for (const Spot& spot : spots) {
            SCOPED_TRACE(spot.child + (withWrongItem ? " with the hammer head" : " with nothing"));
            // Goes straight to the scene, without a walk through the main view that could add
            // sounds or changes of its own.
            room->setActiveScene(scene(spot.scene));
            auto before = snapshot();
            soundsStarted();
            press(part(spot.scene, spot.child));
            // Runs out any pending wait, so an effect that comes late would be caught as well.
            settle();
            EXPECT_TRUE(soundsStarted().empty());
            EXPECT_EQ(snapshot(), before);
        }
    }
}

TEST_F(Room6Test, BowFallsOnlyWhenTheThrowHasBeenHeard) {
    go("spears");
    press(part("SceneSpears", "spear"));
    back();
    select("ItemSpear");
    soundsStarted();
    press(part(main(), "bow"));
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{THROW});
    // The spear is gone as soon as it is thrown, while the bow still hangs on the wall and is not
    // yet held.
    EXPECT_FALSE(held("ItemSpear"));
    EXPECT_FALSE(held("ItemBow"));
    EXPECT_TRUE(part(main(), "bow")->visible());
    settle();
    EXPECT_TRUE(held("ItemBow"));
    EXPECT_FALSE(part(main(), "bow")->visible());
}

TEST_F(Room6Test, ThrowOutlivedByNothingWhenTheRoomGoesFirst) {
    go("spears");
    press(part("SceneSpears", "spear"));
    back();
    select("ItemSpear");
    press(part(main(), "bow"));
    expectRoomFreed();
    settle();  // the throw ends after the room is gone: nothing may run
}

TEST_F(Room6Test, DiggingStopsOnTheSecondToLastFrameAndTheStickTakesTheLast) {
    takeBowAndArrows();
    go("bricks");
    select("ItemShovel");
    auto bricks = clip(scene("SceneBricks"), "_bricks");
    Ref stick = part("SceneBricks", "hammerStick");
    const int frames = bricks->totalFrames();
    soundsStarted();
    // The clip starts on frame 1 and each dig moves it on by one. With 6 frames, for example, 4
    // digs reach frame 5, and taking the stick shows frame 6.
    for (int dig = 1; dig <= frames - 2; ++dig) {
        // Checked before each dig, the last one included, so the stick cannot come free a dig too
        // early.
        EXPECT_FALSE(isClickable(stick)) << "before dig " << dig;
        press(part("SceneBricks", "bricks"));
        EXPECT_EQ(soundsStarted(), std::vector<std::string>{SHOVEL});
        EXPECT_EQ(bricks->currentFrame(), dig + 1);
    }
    EXPECT_FALSE(held("ItemShovel"));
    EXPECT_FALSE(part(main(), "_bricks")->visible());
    EXPECT_FALSE(part("SceneBricks", "bricks")->mouseEnabled());
    press(stick);
    EXPECT_EQ(bricks->currentFrame(), frames);
    EXPECT_TRUE(held("ItemHammerStick"));
    EXPECT_FALSE(stick->mouseEnabled());
}

TEST_F(Room6Test, TargetsWaitForTheWall) {
    takeBowAndArrows();
    makeHammer();
    go("wall");
    // With the right item selected, the standing wall is the only reason left for the targets to
    // ignore the clicks.
    select("ItemBowArrow");
    for (int n = 1; n <= 8; ++n) {
        tap(target(n));
        EXPECT_FALSE(arrowIn(n)->visible()) << n;
    }
    select("ItemHammerAll");
    auto wall = clip(scene("SceneWall"), "wall");
    // A wall of n frames falls after n - 1 blows, since it starts on frame 1; the blow that
    // reaches the last frame also uses up the hammer.
    for (int blow = 1; blow < wall->totalFrames(); ++blow) {
        press(part("SceneWall", "wall"));
        EXPECT_EQ(wall->currentFrame(), blow + 1);
    }
    EXPECT_FALSE(held("ItemHammerAll"));
    EXPECT_FALSE(part(main(), "_wall")->visible());
    for (int n = 1; n <= 8; ++n) EXPECT_TRUE(isClickable(target(n))) << n;
}

TEST_F(Room6Test, OnlyAShotThatLeavesThreeFourFiveOpensTheDoor) {
    breakWall();
    // The arrows now stand in 1, 3, 4 and 5. The three right ones are there, but the extra one
    // keeps the door shut.
    for (int n : {1, 3, 4, 5}) press(target(n));
    EXPECT_FALSE(part(main(), "_doorOpen")->visible());
    EXPECT_TRUE(held("ItemBowArrow"));
    // Pulling the stray arrow out, bow and arrow still selected, leaves 3, 4, 5: not a shot.
    press(target(1));
    EXPECT_FALSE(arrowIn(1)->visible());
    // Four shots and one pull: taking an arrow out plays the pick-up sound, not the arrow's.
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{ARROW, ARROW, ARROW, ARROW, enginetest::PICK_UP}));
    EXPECT_FALSE(part(main(), "_doorOpen")->visible());
    EXPECT_FALSE(isClickable(part(main(), "door")));
    // A click on a hit target pulls its arrow, a click on an empty one shoots. So the first press
    // leaves 3 and 5, and the second makes it 3, 4, 5 by a shot, which opens the door.
    press(target(4));
    press(target(4));
    EXPECT_TRUE(part(main(), "_doorOpen")->visible());
    EXPECT_FALSE(held("ItemBowArrow"));
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{enginetest::PICK_UP, ARROW}));
    // The door already shows open, but its sound starts only after the arrow's has ended.
    settle();
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{DOORS});
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(isClickable(target(n))) << n;
    back();
    EXPECT_EQ(finishedCount, 0);
    press(part(main(), "door"));
    EXPECT_EQ(finishedCount, 1);
}

}  // namespace
