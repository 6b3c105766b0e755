// Room 3, the spider's cellar, played through its own art: the wall of 32 stone
// slots and its drawer, the torch and the spider, the bottle, the key and the doors.
#include "LevelTestSupport.h"

#include "escapes/SoundManager.h"
#include "levels/Room3.h"

using leveltest::LevelTest;
using leveltest::Ref;

namespace {

// The button sounds when a stone is set; the drawer's sound follows once the last button sound has
// ended.
const std::string STONE_BUTTON = "shared/sounds/SoundStoneButton";
const std::string STONE_DRAWER = "shared/sounds/SoundStoneDrawer";

// Fixture for the wall of slots and the things around it. takeStones() collects the three rocks
// and ends in front of the wall, where setStone() and slot() work directly. Slots 3, 15 and 26
// open the drawer, whichever rock lies in which of them.
class Room3Test : public LevelTest<Room3> {
protected:
    // Tests here switch the effects off; the next test starts with them on.
    void TearDown() override {
        // The setting is static and outlives the room, so without this the next test would inherit
        // it.
        escapes::SoundManager::setSoundsEnabled(true);
        LevelTest::TearDown();
    }
    Ref main() const { return scene("SceneMain"); }
    // Takes the number as it stands in the art, starting at 1.
    Ref slot(int number) const { return part("ScenePuzzle", "p" + std::to_string(number)); }
    void back() { press(room->backButton()); }
    void go(const std::string& spot) { press(part(main(), spot)); }

    // Two stones lie in the hall and the third in a close view of its own. Stays in the puzzle
    // view at the end, so a test can set stones at once but needs back() to do anything in the
    // hall.
    void takeStones() {
        press(part(main(), "stone1"));
        press(part(main(), "stone2"));
        go("stone");
        press(part("SceneStone", "stone"));
        back();
        go("puzzle");
    }
    void setStone(const std::string& rock, int number) {
        select(rock);
        press(slot(number));
    }
    // The sounds started since the last call, without the inventory's own.
    std::vector<std::string> roomSounds() {
        // Reads through soundsStarted() and so empties the record as well: a second call returns
        // only newer sounds.
        std::vector<std::string> out;
        for (auto& s : soundsStarted())
            if (s != enginetest::SELECT && s != enginetest::PICK_UP) out.push_back(s);
        return out;
    }
    bool holds(const std::string& itemClass) const {
        for (const auto& name : heldNames())
            if (name == itemClass) return true;
        return false;
    }
};

// A slot does not give back the rock that was put into it. The room hands out the lowest-numbered
// rock not in the inventory at that moment.
TEST_F(Room3Test, ATakenOutStoneIsTheLowestRockTheInventoryLacks) {
    struct Case {
        std::vector<std::pair<const char*, int>> set;  // rock into slot, in order
        int takeOut;
        const char* givenBack;
    };
    // In the second case Rock2 goes into p5 and Rock1 into p6, so only Rock3 is held; taking out
    // p5 gives Rock1, the lowest one lacking, though Rock2 was set there. In the last case all
    // three are set, and Rock1 comes back from the slot of Rock3.
    const Case cases[] = {
        {{{"ItemRock3", 5}}, 5, "ItemRock3"},
        {{{"ItemRock2", 5}, {"ItemRock1", 6}}, 5, "ItemRock1"},
        {{{"ItemRock1", 5}, {"ItemRock3", 6}}, 6, "ItemRock1"},
        {{{"ItemRock3", 3}, {"ItemRock2", 15}}, 3, "ItemRock2"},
        {{{"ItemRock1", 1}, {"ItemRock2", 2}, {"ItemRock3", 32}}, 32, "ItemRock1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("taking out p" + std::to_string(c.takeOut));
        restart();
        takeStones();
        for (auto& [rock, number] : c.set) {
            setStone(rock, number);
            EXPECT_EQ(slot(number)->alpha(), 1);
            EXPECT_FALSE(holds(rock));
        }
        press(slot(c.takeOut));
        EXPECT_EQ(slot(c.takeOut)->alpha(), 0);
        EXPECT_TRUE(holds(c.givenBack));
        // The drawer must stay shut in every case, also in the fourth, where two of its three
        // slots were filled.
        EXPECT_FALSE(scene("ScenePuzzle")->childByName("_drawer")->visible());
    }
}

TEST_F(Room3Test, ASetStoneComesBackWhateverIsSelected) {
    takeStones();
    setStone("ItemRock1", 9);
    select("ItemRock2");
    // With Rock2 selected the filled slot is emptied and not refilled: Rock1 comes back and Rock2
    // stays in the inventory.
    press(slot(9));
    EXPECT_EQ(slot(9)->alpha(), 0);
    EXPECT_TRUE(holds("ItemRock1"));
    EXPECT_TRUE(holds("ItemRock2"));
}

TEST_F(Room3Test, AnEmptySlotWithoutAStoneDoesNothing) {
    // Gives ItemTorchFire, an item that is no stone, for the second round of the loop.
    press(part(main(), "torch"));
    go("puzzle");
    for (const char* item : {"", "ItemTorchFire"}) {
        SCOPED_TRACE(std::string("selected: ") + item);
        if (*item) select(item);
        soundsStarted();
        auto before = snapshot();
        press(slot(3));
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(soundsStarted().empty());
    }
}

// The stones are in hand here, so p8 refuses clicks even when there is something to set, while all
// other slots accept them.
TEST_F(Room3Test, TheCrumbledSlotNeverShowsNorTakesAStone) {
    takeStones();
    EXPECT_FALSE(slot(8)->visible());
    EXPECT_FALSE(isClickable(slot(8)));
    for (int n = 1; n <= Room3::PUZZLE_BUTTON_COUNT; ++n)
        if (n != 8) EXPECT_TRUE(isClickable(slot(n))) << "p" << n;
}

TEST_F(Room3Test, TheDrawerOpensWhenTheLastStoneHasSettledWhateverHappensMeanwhile) {
    escapes::SoundManager::setSoundsEnabled(true);
    takeStones();
    setStone("ItemRock1", 3);
    setStone("ItemRock2", 26);
    soundsStarted();
    // Fills the last of the three slots. Only the stone's own sound has started so far; the drawer
    // waits for its end.
    setStone("ItemRock3", 15);
    EXPECT_EQ(roomSounds(), std::vector<std::string>{STONE_BUTTON});
    Ref drawer = part("ScenePuzzle", "_drawer");
    Ref bottomTool = part("ScenePuzzle", "bottomTool");
    EXPECT_FALSE(drawer->visible());
    // Still reacting while the sound plays: a stone comes out again.
    press(slot(26));
    // The solution is broken again before the sound ends, yet the drawer still opens below: the
    // third stone decided it, and taking one out does not call it off.
    EXPECT_EQ(slot(26)->alpha(), 0);
    settle();
    EXPECT_TRUE(drawer->visible());
    EXPECT_TRUE(bottomTool->visible());
    EXPECT_EQ(roomSounds(), std::vector<std::string>{STONE_DRAWER});
    // Afterwards the wall is dead and the set stones stay.
    for (int n = 1; n <= Room3::PUZZLE_BUTTON_COUNT; ++n) EXPECT_FALSE(isClickable(slot(n))) << "p" << n;
    // Only these two are checked, because the stone of p26 was taken out above.
    EXPECT_EQ(slot(3)->alpha(), 1);
    EXPECT_EQ(slot(15)->alpha(), 1);
}

// With no sound to wait for, the last stone opens the drawer within its own press, so there is no
// settle() here. The rocks also lie differently from the test above, since any rock fits any of
// the three slots.
TEST_F(Room3Test, TheDrawerOpensAtOnceWithTheSoundsOff) {
    escapes::SoundManager::setSoundsEnabled(false);
    takeStones();
    setStone("ItemRock3", 26);
    setStone("ItemRock1", 15);
    setStone("ItemRock2", 3);
    EXPECT_TRUE(part("ScenePuzzle", "bottomTool")->visible());
    EXPECT_FALSE(isClickable(slot(1)));
}

TEST_F(Room3Test, TheLastStoneSoundIsHarmlessAfterTheRoomIsGone) {
    escapes::SoundManager::setSoundsEnabled(true);
    takeStones();
    setStone("ItemRock1", 3);
    setStone("ItemRock2", 15);
    setStone("ItemRock3", 26);
    soundsStarted();
    // The room has a sound running whose end it waits for. Once the stage and the fixture let go,
    // that waiting must not be what still owns the room.
    std::weak_ptr<Room3> weak = room;
    room->removeFromParent();
    room.reset();
    EXPECT_TRUE(weak.expired()) << "a playing sound must not keep the room alive";
    // Lets the sound end after the room is destroyed; the drawer's sound must not follow.
    settle();
    EXPECT_TRUE(soundsStarted().empty());
}

TEST_F(Room3Test, SpiderAndLockIgnoreAWrongItemOrNone) {
    // These two clicks supply ItemRock1 and ItemTorchFire, the wrong items tried below.
    press(part(main(), "stone1"));
    press(part(main(), "torch"));
    struct Case {
        const char* way;
        const char* scene;
        const char* spot;
        const char* item;
    };
    const Case cases[] = {
        {"spider", "SceneSpider", "spider", ""},
        {"spider", "SceneSpider", "spider", "ItemRock1"},
        {"doors", "SceneDoors", "lock", ""},
        {"doors", "SceneDoors", "lock", "ItemTorchFire"},
        {"doors", "SceneDoors", "lock", "ItemRock1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.spot) + " with " + (*c.item ? c.item : "nothing"));
        go(c.way);
        ASSERT_EQ(activeScene(), c.scene);
        if (*c.item) select(c.item);
        soundsStarted();
        auto before = snapshot();
        press(part(c.scene, c.spot));
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(soundsStarted().empty());
        EXPECT_EQ(finishedCount, 0);
        // The cases share one room, so the item is clicked again to drop the selection. Otherwise
        // the third case, which wants nothing selected, would still have ItemRock1 selected from
        // the second.
        if (*c.item) clickItem(c.item);
        back();
    }
    // The tool cannot be reached as long as the spider has not been driven off with the torch.
    EXPECT_FALSE(isClickable(part("SceneSpider", "tool")));
}

// Empties three close views in one go and checks that the hall no longer leads into them. The
// things arrive under other names: the spider's tool as ItemTopTool, the stone as ItemRock3, the
// bottle as ItemPaper.
TEST_F(Room3Test, TakenThingsCloseTheirWaysIn) {
    press(part(main(), "torch"));
    go("spider");
    select("ItemTorchFire");
    press(part("SceneSpider", "spider"));
    press(part("SceneSpider", "tool"));
    back();
    go("stone");
    press(part("SceneStone", "stone"));
    back();
    go("bottle");
    press(part("SceneBottle", "bottle"));
    back();
    for (const char* way : {"spider", "stone", "bottle"}) EXPECT_FALSE(isClickable(part(main(), way))) << way;
    EXPECT_TRUE(holds("ItemTopTool"));
    EXPECT_TRUE(holds("ItemRock3"));
    EXPECT_TRUE(holds("ItemPaper"));
}

TEST_F(Room3Test, TheKeysBowTakesAClickInsideItsRing) {
    // The bow is a brass ring round a small boss: a click in the gap between
    // them is still a click on the bow.
    const runtime::Point insideTheRing[] = {{400, 234}, {386, 220}, {414, 220}};
    // The three points lie 14 units from (400, 220), each in a different direction.
    for (const runtime::Point& at : insideTheRing) {
        SCOPED_TRACE("at " + std::to_string(at.x) + ", " + std::to_string(at.y));
        // A click that works takes the key away, so each point needs a fresh room.
        restart();
        press(part(main(), "torch"));
        go("spider");
        select("ItemTorchFire");
        press(part("SceneSpider", "spider"));
        // The points are in the scene's own coordinates and are converted for the stage. Clicking
        // the stage and not the node means the picture's hit area decides who gets the click.
        stage->clickAt(scene("SceneSpider")->localToGlobal(at));
        EXPECT_TRUE(holds("ItemTopTool"));
    }
}

}  // namespace
