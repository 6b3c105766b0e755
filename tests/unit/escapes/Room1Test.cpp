// Room 1, the dungeon gate, played through its own art: the stone in the wall,
// the parchment behind it, the six drum locks and the gate.
#include "LevelTestSupport.h"

#include <algorithm>

#include "escapes/ModalManager.h"
#include "levels/Room1.h"

using escapes::ModalManager;
using leveltest::LevelTest;
using leveltest::Ref;

namespace {

const std::string BRICK_REMOVE = "room1/sounds/SoundBrickRemove";
const std::string DRUM_CLICK = "room1/sounds/SoundCeilDoorsButton";
const std::string GATE_OPENS = "shared/sounds/SoundOpenCeilDoors";

// Each lookup helper searches the current room again on every call, so the helpers stay usable
// after restart(). The action helpers expect the main scene on entry, and those that visit a side
// scene on the way return to it, so they can be chained.
class Room1Test : public LevelTest<Room1> {
protected:
    Ref main() const { return scene("SceneMain"); }
    std::shared_ptr<runtime::Clip> stone() const { return clip(scene("SceneLeftWall"), "stoneAnimation"); }

    void back() { press(room->backButton()); }
    // Two parts share the name "rocks": the one in the main scene is the way into SceneRocks, and
    // the one inside that scene is the item picked up.
    void takeRock() {
        press(part(main(), "rocks"));
        press(part("SceneRocks", "rocks"));
        back();
    }
    void takeBone() {
        press(part(main(), "bones"));
        press(part("SceneBones", "bone"));
        back();
    }
    // Expects an empty inventory at the start. The exact comparison at the end shows that
    // combining consumes both the rock and the bone, and it would fail if another item were
    // already held.
    void makeBrokenBone() {
        takeRock();
        takeBone();
        select("ItemRock");
        clickItem("ItemBone");
        ASSERT_EQ(heldNames(), std::vector<std::string>{"ItemBoneBroken"});
    }
    // The first press on the stone uses up the broken bone and moves the stone; the second takes
    // the parchment. Both are needed, and the order is fixed.
    void takeParchment() {
        makeBrokenBone();
        press(part(main(), "leftWall"));
        press(stone());
        press(stone());
        back();
        ASSERT_TRUE(held("ItemPergament"));
    }
    // The lock close-up, brought up by a click on the closed gate.
    Ref openLocks() {
        // Works only while the gate is shut: once the locks are solved, the same press finishes
        // the room instead of raising the close-up.
        press(part(main(), "gate"));
        Ref view = ModalManager::topView();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so
        // can't be used in a function that returns one.
        EXPECT_TRUE(view && view->shortClassName() == "SceneLockZoom");
        return view;
    }
    // The result is zero-based while the part names start at 1, so element 0 is "lock1".
    std::vector<std::shared_ptr<runtime::Clip>> locks(const Ref& view) const {
        std::vector<std::shared_ptr<runtime::Clip>> out;
        for (int i = 1; i <= 6; ++i) out.push_back(clip(view, "lock" + std::to_string(i)));
        return out;
    }
    // Steps the first `count` drums to their frames labelled "right"; with all
    // six, the last step opens the gate.
    void setLocksRight(const Ref& view, std::size_t count = 6) {
        // Holds its own references to the six clips, because the last press can close the close-up
        // while the loop still has to read that drum's label.
        auto all = locks(view);
        for (std::size_t i = 0; i < count; ++i)
            for (int n = 0; all[i]->currentFrameLabel() != "right"; ++n) {
                auto& lock = all[i];
                // Drums stop on their last frame, so one already past "right" would never reach it
                // and the loop would not end. Capping the presses at the frame count turns that
                // into a failure.
                ASSERT_LT(n, lock->totalFrames()) << lock->name() << " never shows right";
                press(lock);
            }
    }
};

TEST_F(Room1Test, StartsInTheChamberWithTheGateShutAndTheDrumsSet) {
    EXPECT_EQ(room->className(), "Room1");
    std::vector<std::string> scenes;
    for (const Ref& s : room->roomArea()->children()) scenes.push_back(s->shortClassName());
    EXPECT_EQ(scenes, (std::vector<std::string>{"SceneMain", "SceneRocks", "SceneLeftWall", "SceneBones"}));
    EXPECT_EQ(activeScene(), "SceneMain");
    EXPECT_FALSE(room->backButton()->visible());
    EXPECT_FALSE(part(main(), "_gateOpen")->visible());
    EXPECT_EQ(stone()->currentFrame(), 1);
    // The stone needs three distinct states: frame 1 in the wall, the last frame but one when
    // pulled out, and the last frame once the parchment is gone.
    EXPECT_GE(stone()->totalFrames(), 3);
    for (const char* way : {"rocks", "leftWall", "bones", "gate"}) EXPECT_TRUE(isClickable(part(main(), way))) << way;
    for (const char* sc : {"SceneRocks", "SceneLeftWall", "SceneBones"}) EXPECT_EQ(room->backSceneOf(scene(sc)), main());

    Ref view = openLocks();
    std::vector<int> frames;
    for (auto& lock : locks(view)) frames.push_back(lock->currentFrame());
    // These starting frames fix the number of presses the solution needs. With 2, 2, 1, 3, 1 and 2
    // steps the drums come to rest on frames 3, 6, 4, 5, 2 and 3.
    EXPECT_EQ(frames, (std::vector<int>{1, 4, 3, 2, 1, 1}));
}

TEST_F(Room1Test, GateBeforeTheLocksShowsTheCloseUpAndBackClosesItUnchanged) {
    auto before = snapshot();
    Ref view = openLocks();
    EXPECT_EQ(ModalManager::layerCount(), 1u);
    EXPECT_EQ(view->x(), 0);  // shown at its own place, not centred
    EXPECT_EQ(view->y(), 0);
    EXPECT_FALSE(isClickable(part(main(), "rocks"))) << "the close-up covers the chamber";
    press(ModalManager::topBackButton());
    EXPECT_EQ(ModalManager::layerCount(), 0u);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(finishedCount, 0);
    EXPECT_TRUE(soundsStarted().empty());

    // The drums keep whatever was done to them while the close-up was up.
    press(clip(openLocks(), "lock1"));
    press(ModalManager::topBackButton());
    // Frame 1 plus the single press made before closing gives 2; a close-up that reset its drums
    // would show 1 again.
    EXPECT_EQ(clip(openLocks(), "lock1")->currentFrame(), 2);
}

// What the stone does depends only on whether the broken bone is held.
TEST_F(Room1Test, TheStoneComesOutOnlyWhileTheBrokenBoneIsHeld) {
    struct Case {
        const char* holding;
        bool comesOut;
    };
    const Case cases[] = {
        {"nothing", false},
        {"rock and bone, not combined", false},
        {"the broken bone, not selected", true},
        {"the broken bone, selected", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holding);
        // Every case needs an untouched room, since the rock and bone are hidden once taken and
        // makeBrokenBone() accepts no other held items.
        restart();
        std::string holding = c.holding;
        // Matches only at the start of the text, which picks out the uncombined case. The case
        // names drive the setup here, so rewording one can change what it tests.
        if (holding.rfind("rock", 0) == 0) {
            takeRock();
            takeBone();
        } else if (holding != "nothing") {
            makeBrokenBone();
            if (holding.find("not selected") == std::string::npos) select("ItemBoneBroken");
        }
        press(part(main(), "leftWall"));
        // soundsStarted() hands back only what began since the previous call, so calling it and
        // dropping the result clears the pick-up and combination sounds before the click under
        // test.
        soundsStarted();
        // Taken after the walk to the wall, so that only the click on the stone can cause a
        // difference.
        auto before = snapshot();

        press(stone());
        if (c.comesOut) {
            EXPECT_EQ(stone()->currentFrame(), stone()->totalFrames() - 1);
            EXPECT_FALSE(held("ItemBoneBroken"));
            EXPECT_FALSE(held("ItemPergament")) << "the parchment waits for a second click";
            EXPECT_EQ(soundsStarted(), std::vector<std::string>{BRICK_REMOVE});
        } else {
            EXPECT_EQ(snapshot(), before);
            EXPECT_TRUE(soundsStarted().empty());
        }
    }
}

TEST_F(Room1Test, TheParchmentLiesBehindTheStoneAndIsTakenOnce) {
    makeBrokenBone();
    press(part(main(), "leftWall"));
    press(stone());
    soundsStarted();
    press(stone());
    EXPECT_EQ(stone()->currentFrame(), stone()->totalFrames());
    ASSERT_TRUE(held("ItemPergament"));
    Ref zoom = room->inventory().zoomViewOf(held("ItemPergament"));
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->shortClassName(), "ItemPergamentZoom");
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{"shared/sounds/SoundPickUpItem"});

    EXPECT_FALSE(isClickable(stone()));
    auto after = snapshot();
    // The stone is no longer clickable, so a further tap must neither change the room nor start a
    // sound.
    tap(stone());
    EXPECT_EQ(snapshot(), after);
    EXPECT_TRUE(soundsStarted().empty());
}

TEST_F(Room1Test, TheRockIsHiddenOnceTaken) {
    press(part(main(), "rocks"));
    Ref rock = part("SceneRocks", "rocks");
    press(rock);
    EXPECT_FALSE(rock->visible());
    EXPECT_FALSE(isClickable(rock));
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemRock"});

    // The bone goes with its shadow.
    back();
    press(part(main(), "bones"));
    press(part("SceneBones", "bone"));
    EXPECT_FALSE(part("SceneBones", "bone")->visible());
    EXPECT_FALSE(part("SceneBones", "_bone")->visible());
    EXPECT_EQ(heldNames(), (std::vector<std::string>{"ItemRock", "ItemBone"}));
}

TEST_F(Room1Test, DrumsTurnOneWayAndStopOnTheirLastSymbol) {
    auto lock1 = clip(openLocks(), "lock1");
    // From frame 1 it takes totalFrames() - 1 presses to reach the end, so the last three land on
    // a drum that can't turn further. Those still click.
    for (int i = 0; i < lock1->totalFrames() + 2; ++i) {
        press(lock1);
        EXPECT_EQ(soundsStarted(), std::vector<std::string>{DRUM_CLICK});
    }
    EXPECT_EQ(lock1->currentFrame(), lock1->totalFrames());
    EXPECT_NE(lock1->currentFrameLabel(), "right");
    // The drum passed its "right" frame on the way, but one correct drum among six must not open
    // the gate.
    EXPECT_EQ(ModalManager::layerCount(), 1u);
}

TEST_F(Room1Test, LocksSetRightWithoutTheParchmentOpenTheGate) {
    setLocksRight(openLocks());
    EXPECT_TRUE(part(main(), "_gateOpen")->visible());
    EXPECT_EQ(ModalManager::layerCount(), 0u);
    // The parchment is only a hint for the player: the gate checks the drums, not the inventory.
    EXPECT_TRUE(room->inventory().items().empty());
    EXPECT_EQ(finishedCount, 0);
    // From now on the gate is the way out, and the close-up is out of reach.
    press(part(main(), "gate"));
    EXPECT_EQ(ModalManager::layerCount(), 0u);
    EXPECT_EQ(finishedCount, 1);
    EXPECT_EQ(room->parent(), nullptr);
}

TEST_F(Room1Test, TheLastRightDrumClosesTheCloseUpAtOnce) {
    Ref view = openLocks();
    auto all = locks(view);
    // Leaves the sixth drum alone. The loop below then looks one frame ahead and stops just short
    // of "right": from frame 1, with "right" on 3, it presses once and rests on 2.
    setLocksRight(view, 5);
    auto& last = all.back();
    while (last->frame(last->currentFrame() + 1).label != "right") press(last);
    EXPECT_EQ(ModalManager::layerCount(), 1u);
    EXPECT_FALSE(part(main(), "_gateOpen")->visible());
    soundsStarted();
    press(last);
    // Within the click, while the drum's own click is still sounding.
    EXPECT_EQ(ModalManager::layerCount(), 0u);
    EXPECT_TRUE(part(main(), "_gateOpen")->visible());
    // The order matters: the drum's click starts first, then the gate, both from the same press.
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{DRUM_CLICK, GATE_OPENS}));
}

TEST_F(Room1Test, TheParchmentCanBeReadOverTheCloseUp) {
    takeParchment();
    openLocks();
    clickItem("ItemPergament");
    // The item's zoom view stacks on top of the lock close-up instead of replacing it, so going
    // back removes one layer and uncovers the drums.
    ASSERT_EQ(ModalManager::layerCount(), 2u);
    EXPECT_EQ(ModalManager::topView()->shortClassName(), "ItemPergamentZoom");
    press(ModalManager::topBackButton());
    EXPECT_EQ(ModalManager::layerCount(), 1u);
    EXPECT_EQ(ModalManager::topView()->shortClassName(), "SceneLockZoom");
    EXPECT_EQ(room->inventory().selectedItem(), nullptr);
}

class Room1Solution : public Room1Test, public ::testing::WithParamInterface<bool> {};

TEST_P(Room1Solution, FromTheFirstClickToTheOpenGate) {
    const bool soundsOn = GetParam();
    escapes::SoundManager::setSoundsEnabled(soundsOn);
    std::vector<std::string> heard;
    // Gathers the sounds in stages, since each soundsStarted() call empties the list it returns.
    auto listen = [&] {
        for (auto& s : soundsStarted()) heard.push_back(s);
    };

    takeParchment();
    listen();
    Ref view = openLocks();
    setLocksRight(view);
    listen();
    EXPECT_FALSE(held("ItemPergament")) << "the parchment is used up when the gate opens";
    // Nothing is left over: the rock and bone went into the broken bone, that was spent on the
    // stone, and the gate took the parchment.
    EXPECT_TRUE(room->inventory().items().empty());
    EXPECT_EQ(finishedCount, 0);
    press(part(main(), "gate"));
    EXPECT_EQ(finishedCount, 1);
    EXPECT_EQ(room->parent(), nullptr);

    if (soundsOn) {
        auto count = [&](const std::string& s) { return std::count(heard.begin(), heard.end(), s); };
        EXPECT_EQ(count(BRICK_REMOVE), 1);
        EXPECT_EQ(count("shared/sounds/SoundItemCombination"), 1);
        EXPECT_EQ(count(DRUM_CLICK), 11);  // 2 + 2 + 1 + 3 + 1 + 2 steps
        EXPECT_EQ(count(GATE_OPENS), 1);
        // Holds because the last listen() comes before the click that leaves through the gate;
        // anything started by that click is not in the list.
        EXPECT_EQ(heard.back(), GATE_OPENS);
    } else {
        EXPECT_TRUE(heard.empty());
    }

    // A finished room is freed with everything it made.
    settle();
    // This reference to the close-up would keep part of the room alive and spoil the check that
    // follows.
    view.reset();
    expectRoomFreed();
}

// Runs the whole solution with sounds off and on, which shows that progress through the room
// doesn't depend on sound being played.
INSTANTIATE_TEST_SUITE_P(Sounds, Room1Solution, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SoundsOn" : "SoundsOff"; });

}  // namespace
