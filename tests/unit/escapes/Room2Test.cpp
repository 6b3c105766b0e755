// Room 2, the hall of the cell, played through its own art: the drawer's
// sixteen buttons, the key in the cell door (and its 150 ms turn), the chains,
// the bay, the chest and the manhole.
#include "LevelTestSupport.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "levels/Room2.h"

using leveltest::LevelTest;
using leveltest::Ref;

namespace {

// Names in the form soundsStarted() reports them. The tests compare whole lists of them, so an
// extra sound, a lacking one or a changed order fails as well as a wrong one.
const std::string BUTTON = "shared/sounds/SoundButton";
const std::string DRAWER_OPENS = "shared/sounds/SoundChestOpen";
const std::string CELL_OPENS = "shared/sounds/SoundOpenCeilDoors";
const std::string WOOD_BREAK = "shared/sounds/SoundWoodBreak";
const std::string HIT_METAL = "room2/sounds/SoundHitMetal";
const std::string SHAFT_OPEN = "room2/sounds/SoundShaftOpen";
// Zero-based, while the art counts from one: button(i) adds 1, so these are p1, p3, p6, p8, p9,
// p11, p14 and p16. The drawer opens when these and no others are lit.
const std::vector<int> RIGHT_BUTTONS = {0, 2, 5, 7, 8, 10, 13, 15};

// How far the room has been played.
enum class Stage { Start, KeyHeld, KeyUsed, ChainsHeld, SwordHeld, HookHeld, CoverMoved };

// Fixture whose helpers play the room by clicking its art. playTo() brings a fresh room to a given
// Stage and leaves the player in the hall, from where go() enters a close view and back() leaves
// it. soundsStarted() hands over the sounds since its last call, so a bare call to it throws away
// what the preparation made.
class Room2Test : public LevelTest<Room2> {
protected:
    Ref main() const { return scene("SceneMain"); }
    // Index 0 is "p1" and index 15 is "p16".
    Ref button(int index) const { return part("SceneDrawer", "p" + std::to_string(index + 1)); }

    void back() { press(room->backButton()); }
    // Looks the spot up in the hall, so the helpers come back() to the hall between two visits.
    void go(const std::string& spot) { press(part(main(), spot)); }
    // The spot of the hall that leads to a close view.
    static std::string wayTo(const std::string& view) {
        // "SceneCellDoors" loses its five-letter prefix and becomes "CellDoors", then "cellDoors".
        // The name must have at least one letter after "Scene".
        std::string way = view.substr(std::string("Scene").size());
        // std::tolower is undefined for a negative char, hence the step through unsigned char.
        way[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(way[0])));
        return way;
    }

    // Ends in the drawer's view with the key visible but not taken. Callers that want to go on
    // from the hall must take the key and call back() themselves.
    void openDrawer() {
        go("drawer");
        for (int i : RIGHT_BUTTONS) press(button(i));
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller
        // still runs on after the failure is recorded.
        ASSERT_TRUE(part("SceneDrawer", "key")->visible());
    }
    // Plays the room up to `stage`, ending in the main view.
    void playTo(Stage stage) {
        // Stages add up: each block runs when `stage` is at or past its own, so ChainsHeld runs
        // the first three blocks and Start runs none. This rests on the order of the enumerators.
        // The blocks also assume a room that has not been played yet, since they never ask what is
        // already done.
        if (stage >= Stage::KeyHeld) {
            openDrawer();
            press(part("SceneDrawer", "key"));
            back();
        }
        if (stage >= Stage::KeyUsed) {
            go("cellDoors");
            select("ItemKey");
            press(part("SceneCellDoors", "keyhole"));
            // Runs the delayed step of the key, which brings the hall back by itself. That is why
            // this block, unlike the others, has no back().
            timers.advanceBy(150);
            ASSERT_EQ(activeScene(), "SceneMain");
        }
        if (stage >= Stage::ChainsHeld) {
            go("chains");
            press(part("SceneChains", "chains"));
            back();
        }
        if (stage >= Stage::SwordHeld) {
            go("bay");
            select("ItemChains");
            // The first press uses the chains to break the bay open, and only then can the second
            // one reach the sword.
            press(part("SceneBay", "bay"));
            press(part("SceneBay", "sword"));
            back();
        }
        if (stage >= Stage::HookHeld) {
            go("chest");
            select("ItemSword");
            // Same pattern as the bay: the sword opens the chest, then the hook inside is taken.
            press(part("SceneChest", "chest"));
            press(part("SceneChest", "hook"));
            back();
        }
        if (stage >= Stage::CoverMoved) {
            go("manhole");
            select("ItemHook");
            // Uncovers the exit but does not press it, so the room is still unfinished at the last
            // stage.
            press(part("SceneManhole", "holeCover"));
            back();
        }
    }
};

TEST_F(Room2Test, StartsInTheHallWithEverythingShut) {
    EXPECT_EQ(room->className(), "Room2");
    std::vector<std::string> scenes;
    // Checks two things in one pass: the order of the scenes among the children, and that every
    // scene but the hall has the hall as its way back.
    for (const Ref& s : room->roomArea()->children()) {
        scenes.push_back(s->shortClassName());
        if (s != main()) {
            EXPECT_EQ(room->backSceneOf(s), main()) << s->shortClassName();
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"SceneMain", "SceneShield", "SceneManhole", "SceneDrawer",
                                                "SceneChest", "SceneChains", "SceneCellDoors", "SceneBay"}));
    EXPECT_EQ(activeScene(), "SceneMain");

    // Each row is scene, node and expected visibility. Only the hall's picture of the chains shows
    // from the start; the other rows are results of later steps or things still to be uncovered.
    expectPictures({
        {"SceneMain", "_cellDoorsOpened", false}, {"SceneMain", "_bayDoorsBroken", false},
        {"SceneMain", "_manholeOpened", false},   {"SceneMain", "_chains", true},
        {"SceneManhole", "_holeCoverMoved", false}, {"SceneManhole", "hookZoom", false},
        {"SceneDrawer", "key", false},            {"SceneDrawer", "_drawerOpened", false},
        {"SceneChest", "_chestOpened", false},    {"SceneChest", "hook", false},
        {"SceneCellDoors", "_key", false},        {"SceneBay", "sword", false},
        {"SceneBay", "_bayZoomBroken", false},
    });
    // A button shows its state by alpha, 1 for lit and 0 for unlit. At alpha 0 it still takes
    // clicks, which is how openDrawer() can press it.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(button(i)->alpha(), 0) << "p" << i + 1;
    // The picture `_chains` is visible while the spot `chains` cannot be clicked, so the chains
    // are also left out of the ways tried below.
    EXPECT_FALSE(isClickable(part(main(), "chains"))) << "the chains lie behind the bars";
    EXPECT_FALSE(part("SceneManhole", "exit")->mouseEnabled());

    // Each way of the hall leads to its close view, and back.
    const std::pair<const char*, const char*> ways[] = {{"shield", "SceneShield"}, {"manhole", "SceneManhole"},
                                                        {"drawer", "SceneDrawer"}, {"chest", "SceneChest"},
                                                        {"cellDoors", "SceneCellDoors"}, {"bay", "SceneBay"}};
    for (auto& [spot, target] : ways) {
        go(spot);
        EXPECT_EQ(activeScene(), target);
        back();
        EXPECT_EQ(activeScene(), "SceneMain");
    }
}

// A spot that wants one item selected ignores every other item and none.
TEST_F(Room2Test, SpotsIgnoreAWrongItemOrNone) {
    // One wrong attempt: how far to play, what to select, and which spot of which close view to
    // press.
    struct Case {
        Stage stage;
        const char* item;  // "" for none selected
        const char* scene;
        const char* spot;
    };
    // Each item is tried on spots that come later than its own, and each spot is tried with
    // nothing selected, also at the stage where the right item is already held: holding it is not
    // enough.
    const Case cases[] = {
        {Stage::Start, "", "SceneCellDoors", "keyhole"},
        {Stage::KeyHeld, "", "SceneCellDoors", "keyhole"},
        {Stage::KeyHeld, "", "SceneBay", "bay"},
        {Stage::KeyHeld, "ItemKey", "SceneBay", "bay"},
        {Stage::KeyHeld, "", "SceneChest", "chest"},
        {Stage::KeyHeld, "ItemKey", "SceneChest", "chest"},
        {Stage::KeyHeld, "", "SceneManhole", "holeCover"},
        {Stage::KeyHeld, "ItemKey", "SceneManhole", "holeCover"},
        {Stage::ChainsHeld, "", "SceneBay", "bay"},
        {Stage::ChainsHeld, "ItemChains", "SceneChest", "chest"},
        {Stage::ChainsHeld, "ItemChains", "SceneManhole", "holeCover"},
        {Stage::SwordHeld, "", "SceneChest", "chest"},
        {Stage::SwordHeld, "ItemSword", "SceneManhole", "holeCover"},
        {Stage::HookHeld, "", "SceneManhole", "holeCover"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.spot) + " with " + (*c.item ? c.item : "nothing") + " selected, stage " +
                     std::to_string(static_cast<int>(c.stage)));
        // playTo() starts from an unplayed room, so each case needs a new one.
        restart();
        playTo(c.stage);
        go(wayTo(c.scene));
        ASSERT_EQ(activeScene(), c.scene);
        // `*c.item` is the first character, which is the terminating zero for "", so nothing is
        // selected then.
        if (*c.item) select(c.item);
        // Drops the sounds of the preparation, the selecting included, so that the check below
        // sees only what the press starts.
        soundsStarted();
        auto before = snapshot();
        press(part(c.scene, c.spot));
        // Far beyond the 150 ms of the key's turn, so a delayed step started by mistake would show
        // up in the checks that follow.
        timers.advanceBy(1000);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(soundsStarted().empty());
        EXPECT_EQ(finishedCount, 0);
    }
}

TEST_F(Room2Test, AnExtraLitButtonKeepsTheDrawerShutUntilItIsSwitchedOff) {
    for (int extra = 0; extra < 16; ++extra) {
        // Skips the right buttons, which leaves eight extras to try: 1, 3, 4, 6, 9, 11, 12 and 14.
        if (std::find(RIGHT_BUTTONS.begin(), RIGHT_BUTTONS.end(), extra) != RIGHT_BUTTONS.end()) continue;
        SCOPED_TRACE("extra p" + std::to_string(extra + 1));
        restart();
        go("drawer");
        press(button(extra));
        EXPECT_EQ(button(extra)->alpha(), 1);
        for (int i : RIGHT_BUTTONS) press(button(i));
        EXPECT_FALSE(part("SceneDrawer", "key")->visible());
        EXPECT_FALSE(part("SceneDrawer", "_drawerOpened")->visible());
        // One extra and eight right presses make nine button sounds, with no drawer sound among
        // them.
        EXPECT_EQ(soundsStarted(), std::vector<std::string>(9, BUTTON));

        // A second press switches the button off. What stays lit is exactly the right set, so this
        // press opens the drawer too, and its own click sounds before the drawer.
        press(button(extra));
        EXPECT_EQ(button(extra)->alpha(), 0);
        EXPECT_TRUE(part("SceneDrawer", "key")->visible());
        EXPECT_TRUE(part("SceneDrawer", "_drawerOpened")->visible());
        EXPECT_EQ(soundsStarted(), (std::vector<std::string>{BUTTON, DRAWER_OPENS}));
    }
}

TEST_F(Room2Test, TheButtonsAreDeadOnceTheDrawerIsOpen) {
    openDrawer();
    soundsStarted();
    auto before = snapshot();
    for (int i = 0; i < 16; ++i) {
        EXPECT_FALSE(isClickable(button(i))) << "p" << i + 1;
        tap(button(i));
        // Not even a click delivered to the button itself reaches a handler.
        runtime::MouseEvent click;
        // Hands the event straight to the node, so it would reach a handler even where the button
        // no longer takes the pointer.
        button(i)->dispatchEvent(click);
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(soundsStarted().empty());

    // The dead buttons must not take the key with them: it can still be picked up afterwards.
    press(part("SceneDrawer", "key"));
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemKey"});
    EXPECT_FALSE(part("SceneDrawer", "key")->visible());
}

TEST_F(Room2Test, AfterTheKeyTheCellIsOpenAndOnlyTheChainsLeadOn) {
    playTo(Stage::KeyUsed);
    // The key is used up by the lock and from then on exists only as the picture `_key` in the
    // door.
    EXPECT_FALSE(held("ItemKey"));
    EXPECT_TRUE(part("SceneCellDoors", "_key")->visible());
    EXPECT_FALSE(isClickable(part("SceneCellDoors", "keyhole")));
    EXPECT_FALSE(isClickable(part(main(), "cellDoors")));
    EXPECT_TRUE(part(main(), "_cellDoorsOpened")->visible());

    // The chains lead into the cell as often as the player likes, until taken.
    for (int i = 0; i < 2; ++i) {
        // Looks at the chains without taking them, twice, to show that a visit alone does not
        // close the way.
        go("chains");
        EXPECT_EQ(activeScene(), "SceneChains");
        back();
    }
    go("chains");
    press(part("SceneChains", "chains"));
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemChains"});
    EXPECT_FALSE(part("SceneChains", "chains")->visible());
    EXPECT_FALSE(part(main(), "_chains")->visible());
    // Taking the chains also hides the opened cell doors in the hall. With both `chains` and
    // `cellDoors` closed below, nothing leads back to the cell.
    EXPECT_FALSE(part(main(), "_cellDoorsOpened")->visible());
    back();
    EXPECT_FALSE(isClickable(part(main(), "chains")));
    EXPECT_FALSE(isClickable(part(main(), "cellDoors")));
    auto before = snapshot();
    tap(part(main(), "cellDoors"));
    EXPECT_EQ(snapshot(), before);
}

// The key turns for 150 ms; the hall comes back then, wherever the player went meanwhile.
TEST_F(Room2Test, TheCellDoorsOpen150MsAfterTheKeyEvenIfThePlayerLeft) {
    // Runs with the sounds on and off because the opening hangs on a timer, not on the end of a
    // sound: the 150 ms must hold in both cases.
    for (bool soundsOn : {true, false}) {
        SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
        escapes::SoundManager::setSoundsEnabled(soundsOn);
        restart();
        playTo(Stage::KeyHeld);
        go("cellDoors");
        select("ItemKey");
        soundsStarted();
        press(part("SceneCellDoors", "keyhole"));
        // The press itself neither changes the view nor makes a sound; both come with the delayed
        // step.
        EXPECT_EQ(activeScene(), "SceneCellDoors");
        EXPECT_TRUE(soundsStarted().empty());
        back();
        // Moves to another close view, so that the return to the hall below can only come from the
        // timer.
        go("drawer");
        // Stops 1 ms short of the 150 ms, and the next step of 1 ms reaches it exactly, which pins
        // the delay from both sides.
        timers.advanceBy(149);
        EXPECT_EQ(activeScene(), "SceneDrawer");
        EXPECT_TRUE(soundsStarted().empty());
        timers.advanceBy(1);
        EXPECT_EQ(activeScene(), "SceneMain");
        EXPECT_EQ(soundsStarted(), soundsOn ? std::vector<std::string>{CELL_OPENS} : std::vector<std::string>{});
        timers.advanceBy(1000);
        EXPECT_TRUE(soundsStarted().empty()) << "the delayed step runs once";
    }
}

TEST_F(Room2Test, TheDelayedStepIsHarmlessAfterTheRoomIsGone) {
    playTo(Stage::KeyHeld);
    go("cellDoors");
    select("ItemKey");
    press(part("SceneCellDoors", "keyhole"));
    soundsStarted();
    // Watches the room without owning it, so that expired() tells whether anything else still
    // does.
    std::weak_ptr<Room2> weak = room;
    // Must come before the reset, which gives up the pointer needed to detach the room from the
    // stage.
    room->removeFromParent();
    room.reset();
    EXPECT_TRUE(weak.expired()) << "a pending timer must not keep the room alive";
    // Passes the moment at which the key's step was due, now with no room left for it to work on.
    timers.advanceBy(1000);
    EXPECT_TRUE(soundsStarted().empty());
}

TEST_F(Room2Test, TheBayTheChestAndTheCoverOpenWithTheirItems) {
    playTo(Stage::ChainsHeld);
    go("bay");
    select("ItemChains");
    soundsStarted();
    press(part("SceneBay", "bay"));
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{WOOD_BREAK});
    // The chains are used up and the sword is not taken yet, so the inventory is empty for a
    // moment.
    EXPECT_TRUE(room->inventory().items().empty());
    EXPECT_FALSE(part("SceneBay", "bay")->visible());
    EXPECT_TRUE(part("SceneBay", "_bayZoomBroken")->visible());
    EXPECT_TRUE(part(main(), "_bayDoorsBroken")->visible());
    press(part("SceneBay", "sword"));
    EXPECT_FALSE(part("SceneBay", "sword")->visible());
    back();
    EXPECT_TRUE(isClickable(part(main(), "bay"))) << "the broken doors still lead to the bay";

    go("chest");
    select("ItemSword");
    soundsStarted();
    press(part("SceneChest", "chest"));
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{HIT_METAL});
    // The chest stays in place but stops taking clicks, while the bay's doors above are hidden
    // altogether.
    EXPECT_FALSE(part("SceneChest", "chest")->mouseEnabled());
    EXPECT_TRUE(part("SceneChest", "_chestOpened")->visible());
    press(part("SceneChest", "hook"));
    // The whole list is compared, so this also shows that the sword is gone from the inventory.
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemHook"});
    EXPECT_FALSE(part("SceneChest", "hook")->visible());
    back();

    go("manhole");
    // Looked up once and kept, since the same node is checked before and after the cover moves.
    Ref exit = part("SceneManhole", "exit");
    EXPECT_FALSE(isClickable(exit));
    tap(exit);
    EXPECT_EQ(finishedCount, 0) << "the exit is shut under the cover";
    select("ItemHook");
    soundsStarted();
    press(part("SceneManhole", "holeCover"));
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{SHAFT_OPEN});
    EXPECT_FALSE(part("SceneManhole", "holeCover")->visible());
    EXPECT_TRUE(part("SceneManhole", "_holeCoverMoved")->visible());
    EXPECT_TRUE(part(main(), "_manholeOpened")->visible());
    EXPECT_TRUE(isClickable(exit));
}

TEST_F(Room2Test, TheHookInTheMovedCoverDoesNothing) {
    playTo(Stage::CoverMoved);
    go("manhole");
    Ref hookZoom = part("SceneManhole", "hookZoom");
    // This node is hidden when the room starts and appears with the moved cover; without it the
    // press below would prove nothing.
    ASSERT_TRUE(hookZoom->visible());
    soundsStarted();
    auto before = snapshot();
    press(hookZoom);  // it takes the click: a named part of the art
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(soundsStarted().empty());
    EXPECT_EQ(finishedCount, 0);
}

// A player clicks anywhere on what they see as the thing, not only on its
// thin lines: most of each thing's drawn bounds must take the click.
TEST_F(Room2Test, ThingsToTakeAnswerAClickAnywhereOnTheirPicture) {
    // `uncover` runs in the hall after playTo(before). It must leave the close view open with the
    // thing visible and not yet taken, or there would be no picture to measure.
    struct Case {
        Stage before;
        const char* scene;
        const char* node;
        std::function<void()> uncover;
    };
    const std::vector<Case> cases = {
        {Stage::Start, "SceneDrawer", "key", [this] { openDrawer(); }},
        {Stage::KeyUsed, "SceneChains", "chains", [this] { go("chains"); }},
        {Stage::ChainsHeld, "SceneBay", "sword",
         [this] {
             go("bay");
             select("ItemChains");
             press(part("SceneBay", "bay"));
         }},
        {Stage::SwordHeld, "SceneChest", "hook",
         [this] {
             go("chest");
             select("ItemSword");
             press(part("SceneChest", "chest"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        restart();
        playTo(c.before);
        c.uncover();
        Ref node = part(c.scene, c.node);
        // Bounds in stage coordinates, the same ones pick() is given below.
        runtime::Rect r = node->drawnStageBounds();
        int inside = 0, reached = 0;
        for (double y = r.y + 1; y < r.y + r.h; y += 4)
            for (double x = r.x + 1; x < r.x + r.w; x += 4) {
                // Samples a grid with a step of 4, starting 1 inside the edge; `inside` counts the
                // points tried.
                ++inside;
                runtime::DisplayNode* hit = stage->pick(runtime::Point{x, y});
                // A point counts only if what is hit there belongs to the thing, so something
                // lying over it costs it points.
                if (hit && node->isAncestorOf(hit)) ++reached;
            }
        // Integer arithmetic: for 100 points the limit is 60, so 61 must hit. Empty bounds give 0
        // > 0 and fail too, so a thing without a picture cannot pass.
        EXPECT_GT(reached, inside * 3 / 5) << reached << " of " << inside << " points reach it";
    }
}

// Plays the whole solution once per sound setting; the parameter is true for sounds on.
class Room2Solution : public Room2Test, public ::testing::WithParamInterface<bool> {};

TEST_P(Room2Solution, FromTheDrawerDownTheManhole) {
    const bool soundsOn = GetParam();
    escapes::SoundManager::setSoundsEnabled(soundsOn);
    std::vector<std::string> heard;
    playTo(Stage::CoverMoved);
    // Leaves out the inventory's own sounds for selecting and picking up, so the list holds only
    // what the room's puzzles played.
    for (auto& s : soundsStarted())
        if (s != "shared/sounds/SoundSelect" && s != "shared/sounds/SoundPickUpItem") heard.push_back(s);
    // Every item has been used up by the time the cover is moved.
    EXPECT_TRUE(room->inventory().items().empty());
    EXPECT_EQ(finishedCount, 0);

    go("manhole");
    press(part("SceneManhole", "exit"));
    EXPECT_EQ(finishedCount, 1);
    // The exit takes the room off the stage at once, without any time passing.
    EXPECT_EQ(room->parent(), nullptr);

    std::vector<std::string> expected;
    if (soundsOn) {
        // Eight button clicks and then five openings in the order of play, thirteen sounds in all.
        // With the sounds off the list stays empty.
        expected.assign(8, BUTTON);
        for (auto& s : {DRAWER_OPENS, CELL_OPENS, WOOD_BREAK, HIT_METAL, SHAFT_OPEN}) expected.push_back(s);
    }
    EXPECT_EQ(heard, expected);

    // Lets whatever is still running come to its end before the test asks whether the room is
    // gone.
    settle();
    expectRoomFreed();
}

// Bool() gives false and true, and the lambda turns them into readable test names.
INSTANTIATE_TEST_SUITE_P(Sounds, Room2Solution, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SoundsOn" : "SoundsOff"; });

}  // namespace
