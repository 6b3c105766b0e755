// Room 18, the blocked cave mouth, played through its own art: the axe and the
// branch (the branches come only when the chop has sounded), the rocks in the
// left hall's gap, the right hall's floor of stones and holes, the shield's
// dials, the altar, the hammer and the way out.
#include <algorithm>
#include <filesystem>
#include <random>
#include <set>

#include "LevelTestSupport.h"
#include "art/SoundLibrary.h"
#include "art/SoundSynth.h"
#include "escapes/SoundManager.h"
#include "levels/Room18.h"

using leveltest::LevelTest;
using leveltest::Ref;

namespace {

const std::string FOOTSTEP_HOLE = "room18/sounds/SoundFootstepHole";
const std::string FOOTSTEP_STONE = "room18/sounds/SoundFootstepStone";
const std::string BRANCH_CHOP = "room18/sounds/SoundWoodBranchChop";
const std::string STONE_BREAK = "shared/sounds/SoundStoneBreak";
const std::string WOOD_PLACE_SOFT = "shared/sounds/SoundWoodPlaceSoft";
const std::string STONE_BUTTON = "shared/sounds/SoundStoneButton";
const std::string STONE_DRAWER = "shared/sounds/SoundStoneDrawer";
const std::string COMBINATION = "shared/sounds/SoundItemCombination";

// The dials as the wall is painted: tree, moon, fish, star (of sun, moon, star, tree, fish).
const std::vector<int> SHIELD_COMBINATION = {4, 2, 5, 3};
const std::vector<std::string> SAFE_WAY = {"a1", "a2", "a3", "a4", "b4", "c4", "c5", "c6"};
const std::set<std::string> FRONT_ROW = {"a1", "b1", "c1", "d1", "e1"};

enum class Stage { Start, AxeHeld, MouthDone, RocksLaid, FloorCrossed, ShieldHeld, Combined, HammerHeld, ExitOpen };

class Room18Test : public LevelTest<Room18> {
protected:
    Ref main() const { return scene("SceneMain"); }
    Ref brick(const std::string& name) const { return part("SceneRightHall", name); }
    std::vector<std::shared_ptr<runtime::Clip>> dials() const {
        std::vector<std::shared_ptr<runtime::Clip>> out;
        for (const Ref& c : part("SceneShieldZoom", "shieldPuzzle")->children())
            out.push_back(std::dynamic_pointer_cast<runtime::Clip>(c));
        return out;
    }
    std::vector<std::string> allBricks() const {
        std::vector<std::string> out;
        for (const auto& row : Room18::FLOOR)
            for (const char* name : row) out.push_back(name);
        return out;
    }
    // The bricks a click can reach now.
    std::set<std::string> openBricks() const {
        std::set<std::string> out;
        for (const std::string& n : allBricks())
            if (isClickable(brick(n))) out.insert(n);
        return out;
    }
    std::set<std::string> litBricks() const {
        std::set<std::string> out;
        for (const std::string& n : allBricks())
            if (brick(n)->alpha() == 1) out.insert(n);
        return out;
    }
    // The sounds of the last steps, without the inventory's own pick-up and select.
    std::vector<std::string> heard() {
        std::vector<std::string> out;
        for (const std::string& s : soundsStarted())
            if (s != "shared/sounds/SoundSelect" && s != "shared/sounds/SoundPickUpItem") out.push_back(s);
        return out;
    }
    double lengthOf(const std::string& sound) const { return art::SoundLibrary::shared().load(sound)->lengthMs(); }

    void back() { press(room->backButton()); }
    void go(const std::string& spot) { press(part(main(), spot)); }
    void use(const std::string& item, const std::string& sceneClass, const std::string& spot) {
        select(item);
        press(part(sceneClass, spot));
    }
    void step(const std::vector<std::string>& way) {
        for (const std::string& b : way) press(brick(b));
    }
    void dial(const std::vector<int>& combination) {
        auto ds = dials();
        ASSERT_EQ(ds.size(), combination.size());
        for (std::size_t i = 0; i < ds.size(); ++i)
            for (int n = 0; n < 10 && ds[i]->currentFrame() != combination[i]; ++n) press(ds[i]);
    }

    // Plays the room up to `stage`, ending in the main view with nothing
    // selected (FloorCrossed ends in the right cave, as the floor leaves it).
    void playTo(Stage stage) {
        if (stage >= Stage::AxeHeld) go("axe");
        if (stage >= Stage::MouthDone) {
            go("exit");
            press(part("SceneMainZoom", "rocks"));
            use("ItemAxe", "SceneMainZoom", "branch");
            settle();
            back();
        }
        if (stage >= Stage::RocksLaid) {
            go("leftHall");
            use("ItemRocks", "SceneLeftHall", "rocksHotspot");
            back();
        }
        if (stage >= Stage::FloorCrossed) {
            go("rightHall");
            step(SAFE_WAY);
        }
        if (stage >= Stage::ShieldHeld) {
            press(part("SceneRightCave", "shieldZoom"));
            dial(SHIELD_COMBINATION);
            settle();
            press(part("SceneShieldZoom", "shield"));
            back();
            back();
            back();
        }
        if (stage >= Stage::Combined) {
            select("ItemBranches");
            clickItem("ItemShield");
        }
        if (stage >= Stage::HammerHeld) {
            go("leftHall");
            press(part("SceneLeftHall", "leftCave"));
            use("ItemShieldBranches", "SceneLeftCave", "shieldCover");
            press(part("SceneLeftCave", "hammer"));
            back();
            back();
        }
        if (stage >= Stage::ExitOpen) {
            go("exit");
            use("ItemHammer", "SceneMainZoom", "rocksToCrush");
            settle();
        }
    }
};

TEST_F(Room18Test, StartsAtTheBlockedMouthWithEverythingShut) {
    EXPECT_EQ(room->className(), "Room18");
    std::vector<std::string> scenes;
    for (const Ref& s : room->roomArea()->children()) scenes.push_back(s->shortClassName());
    EXPECT_EQ(scenes, (std::vector<std::string>{"SceneMain", "SceneMainZoom", "SceneLeftHall", "SceneLeftCave",
                                                "SceneRightHall", "SceneRightCave", "SceneShieldZoom"}));
    const std::pair<const char*, const char*> backs[] = {
        {"SceneMainZoom", "SceneMain"},  {"SceneLeftHall", "SceneMain"},       {"SceneLeftCave", "SceneLeftHall"},
        {"SceneRightHall", "SceneMain"}, {"SceneRightCave", "SceneRightHall"}, {"SceneShieldZoom", "SceneRightCave"}};
    for (auto& [view, behind] : backs) EXPECT_EQ(room->backSceneOf(scene(view)), scene(behind)) << view;
    EXPECT_EQ(activeScene(), "SceneMain");
    EXPECT_FALSE(room->backButton()->visible());
    EXPECT_TRUE(room->inventory().items().empty());

    expectPictures({
        {"SceneMain", "_exit", false},           {"SceneMain", "_looseRocks", true},
        {"SceneMain", "_branch", true},          {"SceneMain", "axe", true},
        {"SceneMainZoom", "rocks", true},        {"SceneMainZoom", "branch", true},
        {"SceneLeftHall", "_rocks", false},      {"SceneLeftCave", "_shieldPlaced", false},
        {"SceneLeftCave", "hammer", false},      {"SceneRightCave", "_shield", false},
        {"SceneRightCave", "_unlocked", false},  {"SceneShieldZoom", "shield", false},
        {"SceneShieldZoom", "_unlocked", false}, {"SceneMainZoom", "_mouthOpen", false},
    });
    EXPECT_FALSE(part("SceneLeftHall", "leftCave")->mouseEnabled());
    EXPECT_FALSE(part("SceneRightHall", "rightCave")->mouseEnabled());

    // The floor: 30 dark bricks, the front row open to the first step.
    ASSERT_EQ(allBricks().size(), 30u);
    for (const std::string& n : allBricks()) {
        EXPECT_EQ(brick(n)->alpha(), 0) << n;
        EXPECT_EQ(brick(n)->mouseEnabled(), FRONT_ROW.count(n) == 1) << n;
    }
    go("rightHall");
    EXPECT_EQ(openBricks(), FRONT_ROW);
    for (auto& d : dials()) EXPECT_EQ(d->currentFrame(), 1) << d->name();
}

// The combination the painting gives is exactly the frames the art labels "right".
TEST_F(Room18Test, TheDialsAreRightOnlyOnThePaintedSigns) {
    auto ds = dials();
    ASSERT_EQ(ds.size(), SHIELD_COMBINATION.size());
    for (std::size_t i = 0; i < ds.size(); ++i) {
        ASSERT_EQ(ds[i]->totalFrames(), 5) << ds[i]->name();
        for (int f = 1; f <= 5; ++f) {
            ds[i]->gotoAndStop(f);
            EXPECT_EQ(ds[i]->currentFrameLabel() == "right", f == SHIELD_COMBINATION[i])
                << "dial " << i << " frame " << f;
        }
        ds[i]->gotoAndStop(1);
    }
}

// The cave draws the dials of its alcove small, on the sign each dial of the
// close view shows: at start, after every turn, and once the lock is solved.
// They are pictures only: a click on one still goes to the alcove.
TEST_F(Room18Test, TheCaveShowsEachDialOnTheSignItIsTurnedTo) {
    auto ds = dials();
    std::vector<std::shared_ptr<runtime::Clip>> small;
    for (int i = 1; i <= 4; ++i) small.push_back(clip(scene("SceneRightCave"), "_dial" + std::to_string(i)));
    auto expectInStep = [&](const std::string& when) {
        for (std::size_t i = 0; i < ds.size(); ++i) {
            ASSERT_TRUE(small[i]) << "no _dial" << i + 1 << " in the cave";
            EXPECT_EQ(small[i]->totalFrames(), ds[i]->totalFrames()) << i;
            EXPECT_EQ(small[i]->currentFrame(), ds[i]->currentFrame()) << "dial " << i + 1 << " " << when;
        }
    };
    expectInStep("at start");
    playTo(Stage::FloorCrossed);
    tap(small[0]);
    EXPECT_EQ(activeScene(), "SceneShieldZoom") << "a small dial is part of the alcove's click area";
    for (std::size_t i = 0; i < ds.size(); ++i)
        for (int n = 0; n < 6; ++n) {
            press(ds[i]);
            expectInStep("after " + std::to_string(n + 1) + " turns of dial " + std::to_string(i + 1));
        }
    dial(SHIELD_COMBINATION);
    settle();
    ASSERT_TRUE(part("SceneRightCave", "_unlocked")->visible());
    for (std::size_t i = 0; i < small.size(); ++i) EXPECT_EQ(small[i]->currentFrame(), SHIELD_COMBINATION[i]) << i;
}

// The rocks fill the whole hole in the left hall's path, so no part of the
// spot that took them is left open beside the heap.
TEST_F(Room18Test, TheRocksFillTheWholeHoleInThePath) {
    playTo(Stage::RocksLaid);
    go("leftHall");
    const runtime::Rect hole = part("SceneLeftHall", "rocksHotspot")->drawnStageBounds();
    const runtime::Rect heap = part("SceneLeftHall", "_rocks")->drawnStageBounds();
    ASSERT_FALSE(hole.empty());
    EXPECT_TRUE(heap.x <= hole.x && heap.y <= hole.y && heap.right() >= hole.right() && heap.bottom() >= hole.bottom())
        << "heap " << heap.x << "," << heap.y << " " << heap.w << "x" << heap.h << " hole " << hole.x << "," << hole.y
        << " " << hole.w << "x" << hole.h;
}

// A safe step lights the stone and opens exactly its dark neighbours inside
// the floor; at the edges the missing neighbours open nothing.
TEST_F(Room18Test, AStoneOpensItsDarkNeighboursInsideTheFloor) {
    struct Case {
        std::vector<std::string> way;
        std::set<std::string> open;  // after the way
    };
    const Case cases[] = {
        {{"a1"}, {"b1", "c1", "d1", "e1", "a2"}},
        {{"e1"}, {"a1", "b1", "c1", "d1", "e2"}},
        {{"c1"}, {"a1", "b1", "d1", "e1", "c2Stop"}},
        // Up the left edge: each step opens the right and the next stone; the way back stays lit.
        {{"a1", "a2", "a3"}, {"b1", "c1", "d1", "e1", "b2", "b3Stop", "a4"}},
        {{"e1", "e2", "e3", "e4"}, {"a1", "b1", "c1", "d1", "d2", "d3Stop", "d4", "e5Stop"}},
        // c4 is reached from b4: its lit neighbour b4 stays shut.
        {{"a1", "a2", "a3", "a4", "b4", "c4"},
         {"b1", "c1", "d1", "e1", "b2", "b3Stop", "a5Stop", "b5Stop", "c3", "c5", "d4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("way ending on " + c.way.back());
        restart();
        go("rightHall");
        soundsStarted();
        step(c.way);
        EXPECT_EQ(heard(), std::vector<std::string>(c.way.size(), FOOTSTEP_STONE));
        EXPECT_EQ(litBricks(), std::set<std::string>(c.way.begin(), c.way.end()));
        EXPECT_EQ(openBricks(), c.open);
        EXPECT_TRUE(room->brokenInvariants().empty());
    }
}

// A fall darkens every lit stone and opens the front row again; the holes
// found stay lit and shut, and a dark hole opened before stays open.
TEST_F(Room18Test, AHoleDarkensTheWayAndReopensTheFrontRow) {
    go("rightHall");
    step({"a1", "a2", "b2"});
    ASSERT_TRUE(openBricks().count("b3Stop"));
    soundsStarted();
    press(brick("c2Stop"));
    EXPECT_EQ(heard(), std::vector<std::string>{FOOTSTEP_HOLE});
    EXPECT_EQ(litBricks(), std::set<std::string>{"c2Stop"});
    std::set<std::string> open = FRONT_ROW;
    open.insert("b3Stop");
    EXPECT_EQ(openBricks(), open);

    press(brick("b3Stop"));
    EXPECT_EQ(heard(), std::vector<std::string>{FOOTSTEP_HOLE});
    EXPECT_EQ(litBricks(), (std::set<std::string>{"c2Stop", "b3Stop"}));
    EXPECT_EQ(openBricks(), FRONT_ROW);

    // The same ground again: the holes found are never offered again.
    step({"b1", "b2"});
    EXPECT_EQ(openBricks(), (std::set<std::string>{"a1", "c1", "d1", "e1", "a2"}));
    // A fall from far along the way darkens the whole way.
    step({"a2", "a3", "a4"});
    press(brick("a5Stop"));
    EXPECT_EQ(litBricks(), (std::set<std::string>{"c2Stop", "b3Stop", "a5Stop"}));
    EXPECT_EQ(openBricks(), FRONT_ROW);
    EXPECT_EQ(activeScene(), "SceneRightHall");
    EXPECT_FALSE(part("SceneRightHall", "rightCave")->mouseEnabled());
}

TEST_F(Room18Test, ReachingC6EndsTheFloorAndOpensTheCave) {
    go("rightHall");
    step({"a1", "c1"});
    press(brick("c2Stop"));
    std::vector<std::string> way = SAFE_WAY;
    way.pop_back();
    step(way);
    soundsStarted();
    press(brick("c6"));
    EXPECT_EQ(heard(), std::vector<std::string>{FOOTSTEP_STONE});
    EXPECT_EQ(activeScene(), "SceneRightCave");
    back();
    for (const std::string& n : allBricks()) EXPECT_FALSE(brick(n)->mouseEnabled()) << n;
    std::set<std::string> lit(SAFE_WAY.begin(), SAFE_WAY.end());
    lit.insert("c2Stop");
    EXPECT_EQ(litBricks(), lit);
    // The floor keeps its last look, whatever is tapped.
    auto before = snapshot();
    for (const std::string& n : allBricks()) tap(brick(n));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(heard().empty());
    press(part("SceneRightHall", "rightCave"));
    EXPECT_EQ(activeScene(), "SceneRightCave");
}

// However the floor is walked, some brick takes a step until c6 is reached,
// and c6 is reached in the end.
TEST_F(Room18Test, RandomWalksOnTheFloorAlwaysKeepAWayOpen) {
    escapes::SoundManager::setSoundsEnabled(false);
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        restart();
        go("rightHall");
        std::mt19937 rng(seed);
        int steps = 0;
        while (activeScene() == "SceneRightHall" && steps < 3000) {
            std::vector<std::string> open;
            for (const std::string& n : allBricks())
                if (brick(n)->mouseEnabled()) open.push_back(n);
            ASSERT_FALSE(open.empty()) << "no brick takes a step after " << steps << " steps";
            press(brick(open[rng() % open.size()]));
            ++steps;
            ASSERT_TRUE(room->brokenInvariants().empty());
        }
        EXPECT_EQ(activeScene(), "SceneRightCave") << "c6 not reached in " << steps << " steps";
    }
}

// A spot that wants one item selected ignores every other item and none.
TEST_F(Room18Test, SpotsIgnoreAWrongItemOrNone) {
    struct Case {
        Stage stage;
        const char* item;              // "" for none selected
        std::vector<const char*> way;  // clicks from the main view to the spot's scene
        const char* scene;
        const char* spot;
    };
    const Case cases[] = {
        {Stage::Start, "", {"exit"}, "SceneMainZoom", "branch"},
        {Stage::Start, "", {"exit"}, "SceneMainZoom", "rocksToCrush"},
        {Stage::AxeHeld, "ItemAxe", {"exit"}, "SceneMainZoom", "rocksToCrush"},
        {Stage::MouthDone, "ItemRocks", {"exit"}, "SceneMainZoom", "rocksToCrush"},
        {Stage::MouthDone, "ItemBranches", {"exit"}, "SceneMainZoom", "rocksToCrush"},
        {Stage::Start, "", {"leftHall"}, "SceneLeftHall", "rocksHotspot"},
        {Stage::AxeHeld, "ItemAxe", {"leftHall"}, "SceneLeftHall", "rocksHotspot"},
        {Stage::MouthDone, "ItemBranches", {"leftHall"}, "SceneLeftHall", "rocksHotspot"},
        {Stage::Start, "", {"leftHall"}, "SceneLeftHall", "leftCave"},
        {Stage::Start, "", {"rightHall"}, "SceneRightHall", "rightCave"},
        {Stage::Start, "", {"rightHall"}, "SceneRightHall", "c6"},
        {Stage::Start, "", {"rightHall"}, "SceneRightHall", "a2"},
        {Stage::RocksLaid, "", {"leftHall", "leftCave"}, "SceneLeftCave", "shieldCover"},
        {Stage::RocksLaid, "ItemBranches", {"leftHall", "leftCave"}, "SceneLeftCave", "shieldCover"},
        {Stage::ShieldHeld, "ItemShield", {"leftHall", "leftCave"}, "SceneLeftCave", "shieldCover"},
        {Stage::ShieldHeld, "ItemBranches", {"leftHall", "leftCave"}, "SceneLeftCave", "shieldCover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + "/" + c.spot + " with " + (*c.item ? c.item : "nothing") + " selected");
        restart();
        playTo(c.stage);
        press(part(main(), c.way[0]));
        for (std::size_t i = 1; i < c.way.size(); ++i) press(part(room->activeScene(), c.way[i]));
        ASSERT_EQ(activeScene(), c.scene);
        if (*c.item) select(c.item);
        soundsStarted();
        auto before = snapshot();
        tap(part(c.scene, c.spot));
        settle();
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(soundsStarted().empty());
        EXPECT_EQ(finishedCount, 0);
    }
}

class Room18Sounds : public Room18Test, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Room18Test::SetUp();
        escapes::SoundManager::setSoundsEnabled(GetParam());
        restart();
    }
    bool on() const { return GetParam(); }
};

// The axe goes at once; the branch falls, in both views, and the branches come
// only when the chop has been heard: a second click meanwhile does nothing.
TEST_P(Room18Sounds, TheBranchFallsWhenTheChopHasSounded) {
    playTo(Stage::AxeHeld);
    go("exit");
    use("ItemAxe", "SceneMainZoom", "branch");
    EXPECT_FALSE(held("ItemAxe"));
    EXPECT_EQ(heard(), on() ? std::vector<std::string>{BRANCH_CHOP} : std::vector<std::string>{});
    if (on()) {
        const double chop = lengthOf(BRANCH_CHOP);
        timers.advanceBy(chop / 2);
        auto before = snapshot();
        press(part("SceneMainZoom", "branch"));
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(heard().empty());
        timers.advanceBy(chop / 2 - 1);
        EXPECT_FALSE(held("ItemBranches"));
        EXPECT_TRUE(part("SceneMainZoom", "branch")->visible());
        EXPECT_TRUE(part(main(), "_branch")->visible());
        timers.advanceBy(1);
    }
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemBranches"});
    EXPECT_FALSE(part("SceneMainZoom", "branch")->visible());
    EXPECT_FALSE(part(main(), "_branch")->visible());
    EXPECT_TRUE(part(main(), "_looseRocks")->visible()) << "the loose rocks are still at the mouth";
    press(part("SceneMainZoom", "rocks"));
    EXPECT_FALSE(part(main(), "_looseRocks")->visible());
}

// Every click on the mouth shows its close view until the boulders have
// broken; then the room view comes back by itself, open, and the next click
// on the mouth finishes the room.
TEST_P(Room18Sounds, TheMouthOpensWhenTheBouldersHaveBroken) {
    playTo(Stage::HammerHeld);
    for (int i = 0; i < 2; ++i) {
        go("exit");
        EXPECT_EQ(activeScene(), "SceneMainZoom");
        back();
    }
    go("exit");
    soundsStarted();
    use("ItemHammer", "SceneMainZoom", "rocksToCrush");
    EXPECT_FALSE(held("ItemHammer"));
    EXPECT_EQ(heard(), on() ? std::vector<std::string>{STONE_BREAK} : std::vector<std::string>{});
    if (on()) {
        timers.advanceBy(lengthOf(STONE_BREAK) - 1);
        EXPECT_EQ(activeScene(), "SceneMainZoom");
        EXPECT_FALSE(part(main(), "_exit")->visible());
        EXPECT_FALSE(part("SceneMainZoom", "_mouthOpen")->visible());
        back();
        go("exit");
        EXPECT_EQ(activeScene(), "SceneMainZoom") << "still blocked while the boulders break";
        timers.advanceBy(1);
    }
    EXPECT_EQ(activeScene(), "SceneMain");
    EXPECT_TRUE(part(main(), "_exit")->visible());
    EXPECT_TRUE(part("SceneMainZoom", "_mouthOpen")->visible()) << "the close view shows the mouth cleared too";
    EXPECT_EQ(finishedCount, 0);
    go("exit");
    EXPECT_EQ(finishedCount, 1);
}

TEST_P(Room18Sounds, FromTheAxeThroughTheOpenMouth) {
    playTo(Stage::ExitOpen);
    std::vector<std::string> expected;
    if (on()) {
        expected = {BRANCH_CHOP, STONE_BREAK};
        expected.insert(expected.end(), SAFE_WAY.size(), FOOTSTEP_STONE);
        expected.insert(expected.end(), 10, STONE_BUTTON);  // 3 + 1 + 4 + 2 clicks
        expected.insert(expected.end(), {STONE_DRAWER, COMBINATION, WOOD_PLACE_SOFT, STONE_BREAK});
    }
    EXPECT_EQ(heard(), expected);
    EXPECT_TRUE(room->inventory().items().empty());
    EXPECT_TRUE(room->brokenInvariants().empty());
    EXPECT_TRUE(part("SceneLeftCave", "_shieldPlaced")->visible());
    EXPECT_TRUE(part("SceneRightCave", "_unlocked")->visible());
    EXPECT_FALSE(part("SceneRightCave", "_shield")->visible());
    go("exit");
    EXPECT_EQ(finishedCount, 1);
    EXPECT_EQ(room->parent(), nullptr);
    settle();
    expectRoomFreed();
}

// The dials wrap after the fifth sign; the slab opens only when the last
// right click has sounded; a solved lock no longer turns; the shield is taken once.
TEST_P(Room18Sounds, TheShieldLockOpensOnceAndTheShieldIsTakenOnce) {
    playTo(Stage::FloorCrossed);
    press(part("SceneRightCave", "shieldZoom"));
    auto ds = dials();
    for (int i = 0; i < 5; ++i) press(ds[0]);
    EXPECT_EQ(ds[0]->currentFrame(), 1);
    soundsStarted();
    dial(SHIELD_COMBINATION);
    if (on()) {
        EXPECT_FALSE(part("SceneShieldZoom", "shield")->visible());
        settle();
    }
    auto sounds = heard();
    EXPECT_EQ(sounds.empty() ? "" : sounds.back(), on() ? STONE_DRAWER : "");
    for (const char* scene : {"SceneShieldZoom", "SceneRightCave"})
        EXPECT_TRUE(part(scene, "_unlocked")->visible()) << scene;
    EXPECT_TRUE(part("SceneRightCave", "_shield")->visible());
    auto before = snapshot();
    for (auto& d : ds) tap(d);
    settle();
    EXPECT_EQ(snapshot(), before);
    press(part("SceneShieldZoom", "shield"));
    EXPECT_EQ(heldNames(), (std::vector<std::string>{"ItemBranches", "ItemShield"}));
    EXPECT_FALSE(part("SceneShieldZoom", "shield")->visible());
    EXPECT_FALSE(part("SceneRightCave", "_shield")->visible());
    EXPECT_FALSE(isClickable(part("SceneShieldZoom", "shield")));
}

INSTANTIATE_TEST_SUITE_P(SoundsOnAndOff, Room18Sounds, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SoundsOn" : "SoundsOff"; });

// Each item the way out needs is missed as soon as it is neither held, nor in
// the room, nor used; and the floor is missed when no brick takes a step.
TEST_F(Room18Test, BrokenInvariantsNameWhatWasLost) {
    struct Case {
        Stage stage;
        const char* item;
    };
    const Case cases[] = {
        {Stage::AxeHeld, "ItemAxe"},       {Stage::MouthDone, "ItemRocks"},         {Stage::MouthDone, "ItemBranches"},
        {Stage::ShieldHeld, "ItemShield"}, {Stage::Combined, "ItemShieldBranches"}, {Stage::HammerHeld, "ItemHammer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        restart();
        playTo(c.stage);
        ASSERT_TRUE(room->brokenInvariants().empty());
        room->inventory().removeItem(held(c.item));
        auto broken = room->brokenInvariants();
        ASSERT_FALSE(broken.empty());
        EXPECT_TRUE(std::any_of(broken.begin(), broken.end(),
                                [](const std::string& line) { return line.find("lost") != std::string::npos; }));
    }

    restart();
    go("rightHall");
    for (const std::string& n : allBricks()) brick(n)->setMouseEnabled(false);
    auto broken = room->brokenInvariants();
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_NE(broken[0].find("floor"), std::string::npos);
}

TEST_F(Room18Test, PendingStepsAreHarmlessAfterTheRoomIsGone) {
    playTo(Stage::AxeHeld);
    go("exit");
    use("ItemAxe", "SceneMainZoom", "branch");
    EXPECT_TRUE(room->checkSolvable().empty()) << "the branches are on their way";
    expectRoomFreed();
    settle();
}

// The room's own sounds, as their recipes say.
TEST(Room18SoundsShipped, RenderWithinTheirLimits) {
    struct Case {
        const std::string* sound;
        double lengthMs;
        double peakDb;
    };
    const Case cases[] = {{&FOOTSTEP_STONE, 360, -5}, {&FOOTSTEP_HOLE, 1200, -3}, {&BRANCH_CHOP, 1100, -3}};
    art::SoundLibrary lib(std::filesystem::path(GLIM_ASSET_DIR) / "art");
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.sound);
        auto pcm = lib.load(*c.sound);
        EXPECT_NEAR(pcm->lengthMs(), c.lengthMs, 0.05);
        auto levels = art::measureLevels(pcm->samples);
        EXPECT_NEAR(levels.peakDb, c.peakDb, 0.05);
        EXPECT_GT(levels.rmsDb, -40.0);
        EXPECT_EQ(pcm->samples.front(), 0.0f);
        EXPECT_EQ(pcm->samples.back(), 0.0f);
    }
}

}  // namespace
