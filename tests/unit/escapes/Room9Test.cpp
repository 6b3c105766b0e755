// Room 9, the star room, played through its own art: the four stars, the box
// of 24 stones, the key in the wall and the table's wheel lock.
#include "LevelTestSupport.h"

#include <algorithm>

#include "escapes/ModalManager.h"
#include "levels/Room9.h"

using leveltest::LevelTest;
using leveltest::Ref;

namespace {

const std::string STONE = "shared/sounds/SoundStoneButton";
const std::string DRAWER = "shared/sounds/SoundStoneDrawer";
const std::string STAR = "room9/sounds/SoundStarCollect";
const std::string MAGIC = "shared/sounds/SoundMagic";
const std::string UNLOCK = "shared/sounds/SoundPadlockUnlock";
const std::string WALL = "room9/sounds/SoundClosetMove";

class Room9Test : public LevelTest<Room9> {
protected:
    Ref main() const { return scene("SceneMain"); }
    void back() { press(room->backButton()); }

    // Goes through the close-up: the first press opens SceneBall, the second takes the ball there.
    // It ends with the back button, so callers go on from the main scene.
    void takeBall() {
        press(part(main(), "ball"));
        press(part("SceneBall", "ball"));
        back();
    }
    // Needs ItemBall in the inventory and the main scene active. It leaves the window open, so a
    // caller can press the stars again or must go back itself.
    void collectStars(int clicks) {
        press(part(main(), "window"));
        select("ItemBall");
        for (int i = 0; i < clicks; ++i) press(part("SceneWindow", "stars"));
    }
    // Star ball set, the box opened as a zoom view: returns the view.
    Ref openBox() {
        // The order matters: four clicks turn ItemBall into ItemBallStars, and that item must be
        // selected when the left shelf is pressed, because the box takes no clicks at the start of
        // the room.
        takeBall();
        collectStars(4);
        back();
        select("ItemBallStars");
        press(part(main(), "leftShelf"));
        press(part(main(), "box"));
        return escapes::ModalManager::topView();
    }
    Ref stone(const Ref& box, int number) const { return part(box, "p" + std::to_string(number)); }
};

TEST_F(Room9Test, StartStateDoorsAndBoxDoNotReact) {
    EXPECT_FALSE(isClickable(part(main(), "doors")));
    EXPECT_FALSE(isClickable(part(main(), "box")));
    EXPECT_FALSE(part(main(), "_wallOpen")->visible());
    EXPECT_FALSE(part(main(), "_ballLight")->visible());
    EXPECT_TRUE(room->inventory().items().empty());
}

TEST_F(Room9Test, StarsWantTheBallAndTheFourthGivesTheStarBall) {
    press(part(main(), "window"));
    press(part("SceneWindow", "stars"));
    // Without the ball selected, a click on the stars is silent and the first star stays in the
    // sky.
    EXPECT_TRUE(soundsStarted().empty());
    EXPECT_TRUE(part(part("SceneWindow", "stars"), "_s1")->visible());
    back();
    takeBall();
    EXPECT_FALSE(isClickable(part(main(), "ball")));
    collectStars(3);
    EXPECT_TRUE(held("ItemBall"));
    // After three clicks the fourth star is still there and the plain ball is still held, so the
    // exchange below belongs to the fourth click alone.
    EXPECT_TRUE(part(part("SceneWindow", "stars"), "_s4")->visible());
    // Called for its side effect: reading the list empties it, so the next read holds just the
    // sounds started by the fourth click.
    soundsStarted();
    press(part("SceneWindow", "stars"));
    // (the inventory's pick-up sound comes between them)
    std::vector<std::string> sounds = soundsStarted();
    // An assertion that stops the test, since front() and back() on an empty vector are undefined.
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds.front(), STAR);
    EXPECT_EQ(sounds.back(), MAGIC);
    EXPECT_FALSE(held("ItemBall"));
    EXPECT_TRUE(held("ItemBallStars"));
    EXPECT_FALSE(isClickable(part("SceneWindow", "stars")));
}

// Which stones are lit (numbers p1..p24) and whether the box opens.
struct BoxCase {
    std::vector<int> lit;
    bool opens;
};

// The cases cover the right six, the same six in reverse order, the six plus stone 1, five of the
// six, and six wrong ones. So the order of presses is free, but an extra or a missing stone keeps
// the box shut.
TEST_F(Room9Test, BoxOpensOnExactlyTheSixStones) {
    const std::vector<BoxCase> cases = {
        {{8, 11, 15, 16, 19, 24}, true},
        {{24, 19, 16, 15, 11, 8}, true},
        {{1, 8, 11, 15, 16, 19, 24}, false},
        {{8, 11, 15, 16, 19}, false},
        {{1, 2, 3, 4, 5, 6}, false},
    };
    for (const BoxCase& c : cases) {
        // Each case needs a fresh room, as stones lit by the previous case would count towards
        // this one.
        restart();
        Ref box = openBox();
        ASSERT_TRUE(box);
        for (int n : c.lit) press(stone(box, n));
        EXPECT_EQ(part(box, "key")->visible(), c.opens) << "case of " << c.lit.size() << " stones";
        EXPECT_EQ(part(box, "_chestOpen")->visible(), c.opens);
        escapes::ModalManager::hide();
    }
}

TEST_F(Room9Test, BoxStaysLiveAndTheKeyIsNotAddedTwice) {
    Ref box = openBox();
    // Stone 1 is lit first, so all six right stones are lit and the box still stays shut because
    // seven are on.
    for (int n : {1, 8, 11, 15, 16, 19, 24}) press(stone(box, n));
    EXPECT_FALSE(part(box, "key")->visible());
    soundsStarted();
    press(stone(box, 1));
    // Alpha 0 is an unlit stone: a second press turns it off, which leaves exactly the right six
    // and opens the box.
    EXPECT_EQ(stone(box, 1)->alpha(), 0);
    EXPECT_TRUE(part(box, "key")->visible());
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{STONE}));
    timers.advanceBy(5000);
    // The drawer sound does not start with the press; it comes when the timers run on.
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{DRAWER}));
    press(part(box, "key"));
    // Off and on again: the right six are lit once more, so the box solves a second time and shows
    // the key although one was already taken.
    press(stone(box, 8));
    press(stone(box, 8));
    EXPECT_TRUE(part(box, "key")->visible());
    press(part(box, "key"));
    const std::vector<std::string> names = heldNames();
    // Taking the key picture again must leave a single ItemKey in the inventory.
    EXPECT_EQ(std::count(names.begin(), names.end(), "ItemKey"), 1);
}

TEST_F(Room9Test, KeyOpensTheWallWhenTheUnlockSoundEnds) {
    Ref box = openBox();
    for (int n : {8, 11, 15, 16, 19, 24}) press(stone(box, n));
    press(part(box, "key"));
    timers.advanceBy(5000);  // the box's drawer sound has played
    escapes::ModalManager::hide();
    press(part(main(), "keyhole"));
    select("ItemKey");
    // Empties the list, so the next check sees the sounds of the keyhole press and nothing
    // earlier.
    soundsStarted();
    press(part("SceneKeyhole", "keyhole"));
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{UNLOCK}));
    EXPECT_EQ(activeScene(), "SceneKeyhole");
    // The wall is already open in the main scene while the player still looks at the keyhole. The
    // return to SceneMain and the wall's own sound wait for the unlock sound to end.
    EXPECT_TRUE(part(main(), "_wallOpen")->visible());
    timers.advanceBy(5000);
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{WALL}));
    EXPECT_EQ(activeScene(), "SceneMain");
    // Opening the wall does not finish the room; the press on the doors does.
    EXPECT_EQ(finishedCount, 0);
    press(part(main(), "doors"));
    EXPECT_EQ(finishedCount, 1);
}

TEST_F(Room9Test, RoomDroppedWhileTheUnlockSoundPlaysIsFreed) {
    Ref box = openBox();
    for (int n : {8, 11, 15, 16, 19, 24}) press(stone(box, n));
    press(part(box, "key"));
    escapes::ModalManager::hide();
    press(part(main(), "keyhole"));
    select("ItemKey");
    press(part("SceneKeyhole", "keyhole"));
    // The test's own reference would keep the box view alive after the room has gone, so it is
    // dropped before the check.
    box.reset();
    expectRoomFreed();
    // Lets the sounds still pending come due with the room gone; their callbacks must not reach
    // it.
    timers.advanceBy(5000);
}

// The table, seen from above, shows the lock's wheels as its close view has
// turned them, and its drawer out with the parchment once the wheels are right.
TEST_F(Room9Test, TheTableShowsTheWheelsAsTurnedAndTheDrawerOut) {
    press(part(main(), "rightShelf"));
    press(part("SceneRightShelf", "shelf"));
    press(part("SceneRightShelf", "disk"));
    back();
    press(part(main(), "table"));
    select("ItemDisk");
    press(part("SceneTable", "hole"));
    EXPECT_TRUE(part("SceneTable", "_diskInHole")->visible());
    EXPECT_TRUE(part(main(), "_diskPlaced")->visible());
    const Ref chest = part("SceneTable", "chest");
    press(chest);
    const Ref lock = escapes::ModalManager::topView();
    // The frame each wheel must show. All wheels start at frame 1, so the first is pressed until
    // frame 3 and the second until frame 7.
    const int right[] = {3, 7, 2, 9, 5};
    for (int wheel = 1; wheel <= 5; ++wheel) {
        const auto number = clip(lock, "number" + std::to_string(wheel));
        const auto onTable = clip(chest, "_wheel" + std::to_string(wheel));
        EXPECT_EQ(onTable->currentFrame(), 1);
        // Checked before each wheel is turned, so the drawer must stay shut with one to four
        // wheels right and come out with the fifth.
        EXPECT_FALSE(part(chest, "_drawerOut")->visible());
        while (number->currentFrame() < right[wheel - 1]) {
            press(number);
            EXPECT_EQ(onTable->currentFrame(), number->currentFrame()) << "wheel " << wheel;
        }
    }
    EXPECT_TRUE(part(chest, "_drawerOut")->visible());
    const Ref paper = part(part(chest, "_drawerOut"), "_drawerParchment");
    EXPECT_TRUE(paper->visible());
    // Taking the parchment in the close view must also remove its picture from the drawer on the
    // table.
    press(part(lock, "parchment"));
    EXPECT_FALSE(paper->visible());
}

}  // namespace
