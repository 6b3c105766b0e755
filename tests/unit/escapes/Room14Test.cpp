// Room 14, the sky terrace, played through its own art: the cable and the
// terminal's dome, the four sockets of the terminal, the drawer of the right
// pyramid, the moon stone, the planet wall and the portal.
#include "LevelTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "art/SoundLibrary.h"
#include "art/SoundSynth.h"
#include "core/StringUtils.h"
#include "levels/Room14.h"

using leveltest::LevelTest;
using leveltest::Ref;

namespace {

// Sound names in the form soundsStarted() reports them. Two also serve as keys for
// SoundLibrary::load, so a renamed asset has to be renamed here too.
const std::string POWER_DOWN = "room14/sounds/SoundPowerDown";
const std::string STONE_BREAK = "shared/sounds/SoundStoneBreak";
const std::string STONE_BUTTON = "shared/sounds/SoundStoneButton";
const std::string PORTAL = "shared/sounds/SoundPortal";
const std::string STONE_DRAWER = "shared/sounds/SoundStoneDrawer";

// Fixture whose helpers play the room by clicking its art. They build on one another, so most work
// only from the state the earlier steps leave; a helper called too early fails in the middle of a
// click path.
class Room14Test : public LevelTest<Room14> {
protected:
    Ref main() const { return scene("SceneMain"); }
    Ref terminal(const std::string& name) const { return part("SceneBridgesControl", name); }
    Ref planet(int n) const { return part("ScenePlanets", "p" + std::to_string(n)); }
    // A moon lying in a hollow is a clip of its own, named after the slot with a leading
    // underscore: slot "left" is the hollow to click, "_left" the moon shown in it. A Clip is
    // needed rather than a Ref because the frame label tells which moon it is.
    std::shared_ptr<runtime::Clip> piece(const std::string& slot) const {
        return clip(scene("ScenePuzzle"), "_" + slot);
    }

    void back() { press(room->backButton()); }
    void go(const std::string& spot) { press(part(main(), spot)); }
    // The sounds of the last steps, without the inventory's own.
    std::vector<std::string> heard() {
        // Reading also empties the record: the cable test reads STONE_BREAK and on its next call
        // gets only POWER_DOWN. That is why tests call heard() and drop the result just before the
        // click they want to measure.
        std::vector<std::string> out;
        for (const std::string& s : soundsStarted())
            if (s != "shared/sounds/SoundSelect" && s != "shared/sounds/SoundPickUpItem") out.push_back(s);
        return out;
    }
    // Clicks a socket or hollow with the item selected ("" for none).
    void useOn(const std::string& item, const Ref& spot) {
        // The item has to be in the inventory by now. A click that is refused leaves it selected,
        // so a test of a refusal has to deselect it afterwards with clickItem.
        if (!item.empty()) select(item);
        press(spot);
    }

    // --- steps of the solution, each from the main view back to it ----------
    void takeRock() {
        go("rock");
        press(part("SceneRock", "rock"));
        back();
    }
    void takeMoonAtPortal() {
        go("portal");
        press(part("SceneExit", "puzzlePiece"));
        back();
    }
    // Starts with the rock still lying in its scene. settle() lets the sound of the blow run out,
    // since the terminal cannot be entered before that when sounds are on.
    void breakCable() {
        takeRock();
        useOn("ItemRock", part(main(), "cabel"));
        settle();
    }
    // Needs the cable broken. The left half moon already stands in its socket and is simply taken.
    // The right one comes from the portal and is put in and taken out again: putting it in calls
    // up the way to the right pyramid, which stays, so the moon is free for the stone afterwards.
    void takeHalfMoons() {
        takeMoonAtPortal();
        go("terminal");
        press(terminal("leftHalfMoon"));
        useOn("ItemRhalfMoon", terminal("rightHalfMoon"));
        press(terminal("rightHalfMoon"));
        back();
    }
    // Needs the right pyramid called up by takeHalfMoons(). The first click opens the drawer, the
    // second takes the moon out of it.
    void takeBlackMoon() {
        go("rightPyramid");
        press(part("SceneRightPyramide", "blackMoon"));
        press(part("SceneRightPyramide", "blackMoon"));
        back();
    }
    // Cable broken, the three moons held.
    void holdMoons() {
        breakCable();
        takeHalfMoons();
        takeBlackMoon();
    }
    // Item i goes into MOON_SLOTS[i]. A shorter list leaves the remaining hollows as they are: two
    // items fill left and middle only. A list longer than MOON_SLOTS would index past its end.
    void layMoons(const std::vector<std::string>& itemsLeftToRight) {
        go("puzzle");
        for (std::size_t i = 0; i < itemsLeftToRight.size(); ++i)
            useOn(itemsLeftToRight[i], part("ScenePuzzle", Room14::MOON_SLOTS[i]));
        back();
    }
    // Needs all three moons in the inventory and the stone unsolved. This is the one order that
    // opens the drawer; the moons stay in the stone afterwards.
    void takeEarth() {
        layMoons({"ItemBlackMoon", "ItemRhalfMoon", "ItemLHalfMoon"});
        go("puzzle");
        press(part("ScenePuzzle", "earth"));
        back();
    }
    void putIn(const std::string& item, const std::string& slot) {
        go("terminal");
        useOn(item, terminal(slot));
        back();
    }
    // Lights three planets (numbers as the art names them) and lets the wall read them.
    void lightTriple(std::initializer_list<int> planets) {
        // The third planet lit starts the delayed read, so the clock moves by exactly that delay
        // and the result is there on return. Expects a wall with nothing lit and must be called
        // with the planet scene open.
        for (int n : planets) press(planet(n));
        timers.advanceBy(Room14::PLANET_CHECK_DELAY_MS);
    }
    // From the start to the planet wall, the earth standing in its socket.
    void goToPlanetWall() {
        // Unlike the steps above, this ends inside the planet scene, which is where takeSun() has
        // to start.
        holdMoons();
        takeEarth();
        putIn("ItemEarth", "earth");
        go("planets");
    }
    // Starts in the planet scene and ends in the main view. The sun shows only after three
    // different right triples. The last two share planets 8 and 13, which works because the wall
    // goes dark after each read.
    void takeSun() {
        lightTriple({6, 12, 18});
        lightTriple({1, 8, 13});
        lightTriple({3, 8, 13});
        press(part("ScenePlanets", "sun"));
        back();
    }
    // From the start to the sun in the inventory, the earth in its socket.
    void playToSun() {
        goToPlanetWall();
        takeSun();
    }
    // The room view's terminal and moon stone show what their close-ups show:
    // the items standing in the sockets, the lit signs, the moons in the
    // hollows, the open drawer and the earth in it.
    void expectRoomViewInStep(const std::string& when) const {
        SCOPED_TRACE(when);
        for (const std::string& slot : Room14::SLOTS) {
            // The twins in the room view are named after the slot: "leftHalfMoon" becomes
            // "_terminalLeftHalfMoon", and its lit sign "_terminalLeftHalfMoonLit".
            const std::string twin = "_terminal" + Core::StringUtils::capitalize(slot);
            EXPECT_EQ(part(main(), twin)->visible(), terminal("_" + slot)->visible()) << twin;
            EXPECT_EQ(part(main(), twin + "Lit")->visible(), terminal("_" + slot + "Lit")->visible()) << twin;
        }
        for (const std::string& slot : Room14::MOON_SLOTS) {
            auto twin = clip(main(), "_stone" + Core::StringUtils::capitalize(slot));
            EXPECT_EQ(twin->visible(), piece(slot)->visible()) << slot;
            // The frame is compared only for a moon that shows. In an empty hollow both clips are
            // hidden, and which frame they rest on does not matter to the player.
            if (twin->visible()) EXPECT_EQ(twin->currentFrameLabel(), piece(slot)->currentFrameLabel()) << slot;
        }
        EXPECT_EQ(part(main(), "_stoneDrawerOpen")->visible(), part("ScenePuzzle", "_drawerOpen")->visible());
        EXPECT_EQ(part(main(), "_stoneEarth")->visible(), part("ScenePuzzle", "earth")->visible());
    }
    // The lamps from first to third, so that a whole state compares as one vector: {true, true,
    // false} means two triples found.
    std::vector<bool> lamps() const {
        return {part("ScenePlanets", "_lamp1")->visible(), part("ScenePlanets", "_lamp2")->visible(),
                part("ScenePlanets", "_lamp3")->visible()};
    }
};

TEST_F(Room14Test, StartsOnTheTerraceWithTheTerminalUnderItsDome) {
    EXPECT_EQ(room->className(), "Room14");
    std::vector<std::string> scenes;
    // Collects the scenes in child order, so the comparison below also fails when a scene is
    // added, dropped or moved. Each scene but the main one has to lead back to it.
    for (const Ref& s : room->roomArea()->children()) {
        scenes.push_back(s->shortClassName());
        if (s != main()) {
            EXPECT_EQ(room->backSceneOf(s), main()) << s->shortClassName();
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"SceneMain", "SceneBridgesControl", "SceneExit", "SceneLeftPyramid",
                                                "ScenePlanets", "ScenePuzzle", "SceneRightPyramide", "SceneRock"}));
    EXPECT_EQ(activeScene(), "SceneMain");
    EXPECT_FALSE(room->backButton()->visible());
    EXPECT_TRUE(room->inventory().items().empty());

    // The left half moon stands in its socket from the start, so its stairs and the left pyramid
    // are already there, while the ways of the other three sockets are still hidden.
    expectPictures({
        {"SceneMain", "_cabelBroken", false},        {"SceneMain", "_orb", true},
        {"SceneMain", "exit", false},                {"SceneMain", "rightPyramid", false},
        {"SceneMain", "planets", false},             {"SceneMain", "_stairs4", false},
        {"SceneMain", "_stairs5", false},            {"SceneMain", "leftPyramid", true},
        {"SceneMain", "_stairs2", true},             {"SceneMain", "_puzzlePiece", true},
        {"SceneBridgesControl", "_leftHalfMoon", true}, {"SceneBridgesControl", "_sun", false},
        {"SceneBridgesControl", "_rightHalfMoon", false}, {"SceneBridgesControl", "_earth", false},
        {"SceneExit", "_portal", false},             {"SceneExit", "puzzlePiece", true},
        {"ScenePlanets", "_lamp1", false},           {"ScenePlanets", "_lamp2", false},
        {"ScenePlanets", "_lamp3", false},           {"ScenePlanets", "_lampsOff", true},
        {"ScenePlanets", "sun", false},              {"ScenePlanets", "_emptyHole", false},
        {"ScenePuzzle", "_left", false},             {"ScenePuzzle", "_middle", false},
        {"ScenePuzzle", "_right", false},            {"ScenePuzzle", "earth", false},
        {"ScenePuzzle", "_drawerOpen", false},       {"SceneRightPyramide", "_blackMoon", false},
        {"SceneRightPyramide", "_holeEmpty", false},
    });
    // A planet's light is its alpha, not its visibility: 0 is dark, 1 is lit. A dark planet must
    // still take clicks, so visible() would say nothing here.
    for (int n = 1; n <= Room14::PLANET_COUNT; ++n) EXPECT_EQ(planet(n)->alpha(), 0) << n;
    EXPECT_FALSE(isClickable(part(main(), "terminal")));
    EXPECT_TRUE(room->brokenInvariants().empty());

    // The four close-ups open from the start. The terminal is missing because its dome is closed,
    // the right pyramid and the planets because nothing has called them up yet.
    const std::pair<const char*, const char*> ways[] = {{"puzzle", "ScenePuzzle"},
                                                        {"leftPyramid", "SceneLeftPyramid"},
                                                        {"portal", "SceneExit"},
                                                        {"rock", "SceneRock"}};
    for (auto& [spot, target] : ways) {
        go(spot);
        EXPECT_EQ(activeScene(), target);
        back();
        EXPECT_EQ(activeScene(), "SceneMain");
    }
}

// Runs its tests once with sound effects and once without, because the room ties a step of its
// play to the length of a sound and must not hang when none is played.
class Room14Sounds : public Room14Test, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Room14Test::SetUp();
        escapes::SoundManager::setSoundsEnabled(GetParam());
    }
    bool on() const { return GetParam(); }
};

// The cable takes only the rock, and the dome over the terminal falls only
// when the blow has rung out (at once with the sound effects off).
TEST_P(Room14Sounds, TheTerminalOpensWhenTheBreakHasBeenHeard) {
    // Taken first so that there is a wrong item to try on the cable.
    takeMoonAtPortal();
    takeRock();
    for (const char* wrong : {"", "ItemRhalfMoon"}) {
        SCOPED_TRACE(*wrong ? wrong : "nothing selected");
        if (*wrong) select(wrong);
        // Taken after the selection, so that the selection itself cannot count as a change made by
        // the click.
        auto before = snapshot();
        heard();
        press(part(main(), "cabel"));
        settle();
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(heard().empty());
        // Clicking the selected item deselects it, so the wrong item does not carry over into the
        // next step.
        if (*wrong) clickItem(wrong);
    }
    select("ItemRock");
    press(part(main(), "cabel"));
    // The rock is used up by the click itself, before the sound has ended and before the dome
    // falls.
    EXPECT_FALSE(held("ItemRock"));
    if (on()) {
        // The delay is the length of the sound as loaded, not a fixed number. One millisecond
        // before its end nothing has changed; the last millisecond brings the dome down and starts
        // the power-down sound.
        double ms = art::SoundLibrary::shared().load(STONE_BREAK)->lengthMs();
        timers.advanceBy(ms - 1);
        EXPECT_FALSE(isClickable(part(main(), "terminal")));
        EXPECT_TRUE(part(main(), "_orb")->visible());
        EXPECT_FALSE(part(main(), "_cabelBroken")->visible());
        EXPECT_EQ(heard(), std::vector<std::string>{STONE_BREAK});
        timers.advanceBy(1);
    }
    // With sounds off no time has passed since the click, so the checks below prove that
    // everything happened at once. STONE_BREAK is absent in the other case because it was already
    // read above.
    EXPECT_EQ(heard(), on() ? std::vector<std::string>{POWER_DOWN} : std::vector<std::string>{});
    EXPECT_TRUE(isClickable(part(main(), "terminal")));
    EXPECT_FALSE(part(main(), "_orb")->visible());
    EXPECT_TRUE(part(main(), "_cabelBroken")->visible());
    EXPECT_FALSE(part(main(), "cabel")->mouseEnabled());
    go("terminal");
    EXPECT_EQ(activeScene(), "SceneBridgesControl");
}

TEST_P(Room14Sounds, FromTheRockThroughThePortal) {
    playToSun();
    putIn("ItemSun", "sun");
    EXPECT_TRUE(part(main(), "exit")->visible());
    EXPECT_TRUE(part("SceneExit", "_portal")->visible());
    EXPECT_TRUE(room->inventory().items().empty())
        << "the moons lie in the stone, the earth and the sun stand in the terminal";
    // Placing the sun opens the portal but does not end the room; only the click on the exit does.
    EXPECT_EQ(finishedCount, 0);
    go("exit");
    EXPECT_EQ(finishedCount, 1);

    // The whole run in order: the cable breaks and the power fails; the right half moon goes into
    // its socket; the pyramid's drawer opens; three moons are laid and the stone's drawer opens;
    // the earth is placed; the planet wall gives the sun; the portal opens as the sun is placed.
    // Taking things out adds no sound of its own. With sounds off the list stays empty.
    std::vector<std::string> expected;
    if (on())
        expected = {STONE_BREAK,  POWER_DOWN,   STONE_BUTTON, STONE_DRAWER, STONE_BUTTON, STONE_BUTTON, STONE_BUTTON,
                    STONE_DRAWER, STONE_BUTTON, STONE_DRAWER, PORTAL,       STONE_BUTTON};
    EXPECT_EQ(heard(), expected);
    settle();
    expectRoomFreed();
}

// Bool() gives false and true; the lambda turns them into readable test name suffixes.
INSTANTIATE_TEST_SUITE_P(Sounds, Room14Sounds, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SoundsOn" : "SoundsOff"; });

// An empty socket takes only its own item; a filled socket gives its item back
// on any click, whatever is selected; what it called up stays shown.
TEST_F(Room14Test, EachSocketTakesOnlyItsOwnItemAndGivesItBackOnAnyClick) {
    playToSun();
    go("puzzle");
    // The solved stone still gives its moons back, which is how all four socket items come to be
    // held at once.
    for (const std::string& slot : Room14::MOON_SLOTS) press(part("ScenePuzzle", slot));
    back();
    go("terminal");
    press(terminal("earth"));  // all four items held, every socket empty
    // An assertion that stops the test, since the loops below select each of these items and would
    // only produce confusing follow-up failures without them.
    ASSERT_TRUE(held("ItemLHalfMoon") && held("ItemRhalfMoon") && held("ItemEarth") && held("ItemSun"));
    struct Socket {
        const char* slot;
        const char* item;
        std::vector<const char*> calledUp;  // of SceneMain
    };
    const Socket sockets[] = {
        {"leftHalfMoon", "ItemLHalfMoon", {"_stairs2", "leftPyramid"}},
        {"sun", "ItemSun", {"exit"}},
        {"rightHalfMoon", "ItemRhalfMoon", {"_stairs4", "rightPyramid"}},
        {"earth", "ItemEarth", {"_stairs5", "planets"}},
    };
    for (const Socket& s : sockets) {
        SCOPED_TRACE(s.slot);
        const Ref standing = terminal(std::string("_") + s.slot);
        for (const Socket& other : sockets) {
            // Compares addresses, not text. That is sound here because both pointers come from the
            // same array: an entry equals itself, and different names cannot share an address.
            if (other.item == s.item) continue;
            select(other.item);
            auto before = snapshot();
            heard();
            press(terminal(s.slot));
            EXPECT_EQ(snapshot(), before) << other.item;
            EXPECT_TRUE(heard().empty()) << other.item;
            clickItem(other.item);
        }
        // The wrong items have been tried and deselected, so this clicks an empty socket with an
        // empty hand.
        press(terminal(s.slot));
        EXPECT_FALSE(standing->visible()) << "nothing selected";

        select(s.item);
        press(terminal(s.slot));
        EXPECT_TRUE(standing->visible());
        EXPECT_FALSE(held(s.item));
        std::vector<std::string> sounds{STONE_BUTTON};
        // The sun also opens the portal, whose sound starts before that of the socket. The order
        // counts, as the vectors are compared element by element.
        if (std::string(s.slot) == "sun") sounds = {PORTAL, STONE_BUTTON};
        EXPECT_EQ(heard(), sounds);
        for (const char* shown : s.calledUp) EXPECT_TRUE(part(main(), shown)->visible()) << shown;

        // Back out with another item selected: that one stays selected.
        const Socket& other = s.item == sockets[0].item ? sockets[1] : sockets[0];
        select(other.item);
        press(terminal(s.slot));
        EXPECT_FALSE(standing->visible());
        EXPECT_TRUE(held(s.item));
        // The item coming back must not take over the selection, and the foreign item must not be
        // swapped into the socket.
        EXPECT_EQ(room->inventory().selectedItem(), held(other.item));
        EXPECT_TRUE(heard().empty());
        clickItem(other.item);
        for (const char* shown : s.calledUp) EXPECT_TRUE(part(main(), shown)->visible()) << shown << " stays";
    }
    EXPECT_TRUE(part("SceneExit", "_portal")->visible()) << "the portal's close-up stays open too";
    EXPECT_TRUE(room->brokenInvariants().empty());
    back();
    // Each round ended by taking its item out, so all four sockets are empty now and the exit
    // still finishes the room.
    go("exit");
    EXPECT_EQ(finishedCount, 1);
}

// A socket's sign lights when what it calls up appears and stays lit when its
// item is taken out again: the empty socket of the right half moon reads as done.
TEST_F(Room14Test, ASocketsSignLightsWithItsWayAndStaysLit) {
    const std::pair<const char*, const char*> signs[] = {
        {"leftHalfMoon", "leftPyramid"}, {"sun", "exit"}, {"rightHalfMoon", "rightPyramid"}, {"earth", "planets"}};
    // Ties each sign to its way instead of to the item in the socket, so the same check holds at
    // any point of the play.
    auto expectSignsFollowTheWays = [&](const char* when) {
        SCOPED_TRACE(when);
        for (auto& [slot, way] : signs)
            EXPECT_EQ(terminal(std::string("_") + slot + "Lit")->visible(), part(main(), way)->visible()) << slot;
    };
    expectSignsFollowTheWays("at the start");
    // Fixed by hand as well, since the comparison alone would also pass with both sides hidden.
    EXPECT_TRUE(terminal("_leftHalfMoonLit")->visible());
    breakCable();
    takeHalfMoons();
    expectSignsFollowTheWays("the right half moon in and out again");
    EXPECT_TRUE(terminal("_rightHalfMoonLit")->visible());
    EXPECT_FALSE(terminal("_rightHalfMoon")->visible());
    takeBlackMoon();
    takeEarth();
    putIn("ItemEarth", "earth");
    go("planets");
    takeSun();
    putIn("ItemSun", "sun");
    go("terminal");
    press(terminal("sun"));
    press(terminal("earth"));
    back();
    expectSignsFollowTheWays("every way called up, the sun and the earth out again");
}

// Played through, step by step, the room view keeps in step with the close-ups.
TEST_F(Room14Test, TheRoomViewShowsTheTerminalAndTheMoonStoneAsTheirCloseUps) {
    expectRoomViewInStep("at the start");
    EXPECT_TRUE(part(main(), "_terminalLeftHalfMoon")->visible());
    holdMoons();
    expectRoomViewInStep("the moons held");
    // Two moons for three hollows: left half moon left, black moon in the middle, right hollow
    // empty. This covers a filled and an empty hollow and two different frame labels at once.
    layMoons({"ItemLHalfMoon", "ItemBlackMoon"});
    expectRoomViewInStep("two moons laid the wrong way");
    go("puzzle");
    press(part("ScenePuzzle", "left"));
    // Checked from inside the close-up, without going back first: the room view has to follow at
    // the click, not when it is next entered.
    expectRoomViewInStep("one moon taken out again");
    press(part("ScenePuzzle", "middle"));
    back();
    layMoons({"ItemBlackMoon", "ItemRhalfMoon", "ItemLHalfMoon"});
    expectRoomViewInStep("the moons laid right, the drawer open");
    EXPECT_TRUE(part(main(), "_stoneEarth")->visible());
    go("puzzle");
    press(part("ScenePuzzle", "earth"));
    // The stone is solved by now, so taking a moon out must change only that moon; the drawer
    // stays open in both views.
    press(part("ScenePuzzle", "middle"));
    back();
    expectRoomViewInStep("the earth taken, a moon out of the solved stone");
    EXPECT_TRUE(part(main(), "_stoneDrawerOpen")->visible());
    putIn("ItemEarth", "earth");
    expectRoomViewInStep("the earth in its socket");
    go("planets");
    takeSun();
    putIn("ItemSun", "sun");
    expectRoomViewInStep("the sun in its socket");
    go("terminal");
    press(terminal("sun"));
    back();
    expectRoomViewInStep("the sun out again");
    EXPECT_TRUE(room->brokenInvariants().empty());
}

TEST_F(Room14Test, TheDrawerOpensFirstAndGivesTheMoonSecond) {
    breakCable();
    takeHalfMoons();
    go("rightPyramid");
    Ref drawer = part("SceneRightPyramide", "blackMoon");
    // Drops the sounds of the steps before, so that only the drawer's own sound is compared.
    heard();
    press(drawer);
    EXPECT_EQ(heard(), std::vector<std::string>{STONE_DRAWER});
    EXPECT_TRUE(part("SceneRightPyramide", "_blackMoon")->visible());
    EXPECT_FALSE(held("ItemBlackMoon"));
    press(drawer);
    EXPECT_TRUE(heard().empty());
    EXPECT_TRUE(held("ItemBlackMoon"));
    EXPECT_FALSE(part("SceneRightPyramide", "_blackMoon")->visible());
    EXPECT_TRUE(part("SceneRightPyramide", "_holeEmpty")->visible());
    // With the moon gone the spot goes dead, so a third click cannot hand out a second moon.
    EXPECT_FALSE(isClickable(drawer));
}

// Every arrangement of the three moons: only black, right half, left half opens the drawer.
TEST_F(Room14Test, AnyMoonLiesInAnyHollowAndOnlyTheRightOrderOpensTheDrawer) {
    std::vector<std::string> order = {"ItemBlackMoon", "ItemLHalfMoon", "ItemRhalfMoon"};
    // next_permutation stops at the last arrangement in sorted order, so only a sorted start
    // yields all six. Sorting here keeps that true whatever order the list above is written in.
    std::sort(order.begin(), order.end());
    // The clip's frame labels spell the moons differently from the item names, so the two have to
    // be mapped by hand.
    const std::map<std::string, std::string> label = {
        {"ItemBlackMoon", "BlackMoon"}, {"ItemRhalfMoon", "RightHalfMoon"}, {"ItemLHalfMoon", "LeftHalfMoon"}};
    int opened = 0;
    do {
        std::string name = order[0] + " " + order[1] + " " + order[2];
        SCOPED_TRACE(name);
        // Each arrangement needs a fresh room: the moons must be back in their first places, and a
        // stone once solved takes no more moons.
        restart();
        holdMoons();
        heard();
        layMoons(order);
        bool right = order == std::vector<std::string>{"ItemBlackMoon", "ItemRhalfMoon", "ItemLHalfMoon"};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(piece(Room14::MOON_SLOTS[i])->visible());
            EXPECT_EQ(piece(Room14::MOON_SLOTS[i])->currentFrameLabel(), label.at(order[i]));
        }
        EXPECT_TRUE(room->inventory().items().empty());
        EXPECT_EQ(part("ScenePuzzle", "earth")->visible(), right);
        EXPECT_EQ(part("ScenePuzzle", "_drawerOpen")->visible(), right);
        std::vector<std::string> sounds{STONE_BUTTON, STONE_BUTTON, STONE_BUTTON};
        // The drawer follows the sound of the third moon, so the right order gives four sounds and
        // each of the other five gives three.
        if (right) sounds.push_back(STONE_DRAWER);
        EXPECT_EQ(heard(), sounds);
        // Adds 1 for the right order and 0 otherwise. The total of 1 checked after the loop guards
        // against a list in which the right order never came up.
        opened += right;
        EXPECT_TRUE(room->brokenInvariants().empty());
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(opened, 1);
}

TEST_F(Room14Test, TheHollowsTakeOnlyMoons) {
    takeRock();
    takeMoonAtPortal();
    go("puzzle");
    // The hollow is filled on purpose: a click with the rock must neither swap it for the moon nor
    // take the moon out.
    useOn("ItemRhalfMoon", part("ScenePuzzle", "left"));
    select("ItemRock");
    auto before = snapshot();
    heard();
    press(part("ScenePuzzle", "left"));
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(heard().empty());
}

TEST_F(Room14Test, AMoonLaidIntoAFilledHollowSendsTheOtherBack) {
    holdMoons();
    go("puzzle");
    Ref middle = part("ScenePuzzle", "middle");
    useOn("ItemBlackMoon", middle);
    // The second moon takes the hollow and the black one returns to the inventory unselected, so
    // the next click is made with an empty hand.
    useOn("ItemLHalfMoon", middle);
    EXPECT_EQ(piece("middle")->currentFrameLabel(), "LeftHalfMoon");
    EXPECT_TRUE(held("ItemBlackMoon"));
    EXPECT_FALSE(held("ItemLHalfMoon"));
    EXPECT_EQ(room->inventory().selectedItem(), nullptr);
    // Nothing selected: the moon comes out; a click on the empty hollow does nothing.
    press(middle);
    EXPECT_TRUE(held("ItemLHalfMoon"));
    EXPECT_FALSE(piece("middle")->visible());
    auto before = snapshot();
    press(middle);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(room->brokenInvariants().empty());
}

TEST_F(Room14Test, OnceSolvedTheMoonsComeOutButNoLongerGoIn) {
    holdMoons();
    layMoons({"ItemBlackMoon", "ItemRhalfMoon", "ItemLHalfMoon"});
    go("puzzle");
    for (const std::string& slot : Room14::MOON_SLOTS) press(part("ScenePuzzle", slot));
    // All three moons are back; the rock was used up on the cable, so nothing else is held.
    EXPECT_EQ(room->inventory().items().size(), 3u);
    heard();
    for (const std::string& slot : Room14::MOON_SLOTS) {
        useOn("ItemBlackMoon", part("ScenePuzzle", slot));
        EXPECT_FALSE(piece(slot)->visible()) << slot;
        // The refused moon stays selected. It is deselected here so that the next round's select()
        // does not meet it already selected.
        clickItem("ItemBlackMoon");
    }
    EXPECT_TRUE(heard().empty());
    EXPECT_TRUE(part("ScenePuzzle", "earth")->visible()) << "the earth waits until it is taken";
    press(part("ScenePuzzle", "earth"));
    EXPECT_TRUE(held("ItemEarth"));
    EXPECT_FALSE(isClickable(part("ScenePuzzle", "earth")));
    EXPECT_TRUE(part("ScenePuzzle", "_drawerOpen")->visible());
}

// Click sequences on the wall (planet numbers; 0 stands for 300 ms passing)
// and the lamps lit after them.
TEST_F(Room14Test, ThePlanetWallCountsEachRightTripleOnce) {
    // A table of cases, each played on a fresh wall. Clicking a lit planet darkens it, and the
    // read starts when three are lit at the same time, not after three clicks.
    struct Case {
        const char* what;
        std::vector<int> clicks;
        std::vector<bool> lamps;
        // Planets still lit at the end; all others must be dark.
        std::vector<int> litAfter;
    };
    // Two cases traced: 6, 1, 1, 12, 18 gives 1, 2, 1, 2, 3 lit planets, so 6, 12 and 18 are read
    // and count. 6, 12, 6, 12, 18 gives 1, 2, 1, 0, 1, so no read starts and 18 stays lit. In the
    // last case 6, 12, 17 is already being read when 17 and 18 are clicked, so neither changes
    // anything.
    const Case cases[] = {
        {"the right-hand column", {6, 12, 18, 0}, {true, false, false}, {}},
        {"in another click order", {18, 6, 12, 0}, {true, false, false}, {}},
        {"a wrong triple", {1, 2, 3, 0}, {false, false, false}, {}},
        {"two right, one wrong", {6, 12, 17, 0}, {false, false, false}, {}},
        {"the same triple twice", {6, 12, 18, 0, 6, 12, 18, 0}, {true, false, false}, {}},
        {"the two sharing p8 and p13", {1, 8, 13, 0, 3, 8, 13, 0}, {true, true, false}, {}},
        {"the other way round", {3, 8, 13, 0, 1, 8, 13, 0}, {true, true, false}, {}},
        {"a shared one twice", {3, 8, 13, 0, 3, 8, 13, 0}, {true, false, false}, {}},
        {"a planet darkened before the third counts down", {6, 1, 1, 12, 18, 0}, {true, false, false}, {}},
        {"two lit and two darkened leave one lit", {6, 12, 6, 12, 18, 0}, {false, false, false}, {18}},
        {"clicks in the 300 ms are lost", {6, 12, 17, 17, 18}, {false, false, false}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        goToPlanetWall();
        for (int n : c.clicks) {
            if (n == 0)
                timers.advanceBy(Room14::PLANET_CHECK_DELAY_MS);
            else
                tap(planet(n));
        }
        // Lets a read still pending finish, as in the last case, which has no closing 0.
        settle();
        EXPECT_EQ(lamps(), c.lamps);
        for (int n = 1; n <= Room14::PLANET_COUNT; ++n) {
            bool lit = std::find(c.litAfter.begin(), c.litAfter.end(), n) != c.litAfter.end();
            EXPECT_EQ(planet(n)->alpha(), lit ? 1 : 0) << n;
        }
        EXPECT_TRUE(isClickable(planet(1)));
        // No case holds three different right triples, so the sun must never show.
        EXPECT_FALSE(part("ScenePlanets", "sun")->visible());
    }
}

TEST_F(Room14Test, TheWallIsDeadWhileATripleIsReadAndAfterTheLast) {
    goToPlanetWall();
    press(planet(6));
    press(planet(12));
    EXPECT_EQ(planet(12)->alpha(), 1);
    // Two lit planets leave the wall open to clicks; the third one closes it.
    EXPECT_TRUE(isClickable(planet(1)));
    press(planet(18));
    for (int n = 1; n <= Room14::PLANET_COUNT; ++n) EXPECT_FALSE(isClickable(planet(n))) << n;
    // Stops one millisecond short of the read, to show that neither the lamps nor the planets
    // change early.
    timers.advanceBy(Room14::PLANET_CHECK_DELAY_MS - 1);
    EXPECT_EQ(planet(18)->alpha(), 1) << "the triple stays lit while it is read";
    EXPECT_EQ(lamps(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(room->checkSolvable().empty()) << "asked while the wall is still to come back";
    timers.advanceBy(1);
    EXPECT_EQ(lamps(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(isClickable(planet(1)));
    lightTriple({1, 8, 13});
    heard();
    // Clicked by hand instead of through lightTriple(), which would run past the moment just
    // before the read that is checked next.
    press(planet(3));
    press(planet(8));
    press(planet(13));
    timers.advanceBy(Room14::PLANET_CHECK_DELAY_MS - 1);
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(lamps(), (std::vector<bool>{true, true, false}));
    timers.advanceBy(1);
    EXPECT_EQ(heard(), std::vector<std::string>{STONE_DRAWER});
    // After the third triple all three lamps and the picture of the unlit lamps are hidden, making
    // room for the sun. So a third lamp is never seen lit here.
    EXPECT_EQ(lamps(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(part("ScenePlanets", "_lampsOff")->visible());
    EXPECT_TRUE(part("ScenePlanets", "sun")->visible());
    for (int n = 1; n <= Room14::PLANET_COUNT; ++n) {
        EXPECT_EQ(planet(n)->alpha(), 0) << n;
        // After the earlier triples the wall came back to life; after the last it stays dead, and
        // the planets no longer take the mouse.
        EXPECT_FALSE(planet(n)->mouseEnabled()) << n;
    }
    press(part("ScenePlanets", "sun"));
    EXPECT_TRUE(held("ItemSun"));
    EXPECT_TRUE(part("ScenePlanets", "_emptyHole")->visible());
    EXPECT_FALSE(isClickable(part("ScenePlanets", "sun")));
}

// What lies in a scene is picked up there once; the terminal and the moon
// stone give their items back as often as they are clicked.
TEST_F(Room14Test, ThingsInTheScenesArePickedUpOnce) {
    playToSun();
    // playToSun() has picked up everything in the list below but the thing in the left pyramid, so
    // that one is fetched here.
    go("leftPyramid");
    press(part("SceneLeftPyramid", "pyramid"));
    back();
    struct Spot {
        const char* scene;
        const char* way;
        const char* child;
    };
    const Spot spots[] = {{"SceneExit", "portal", "puzzlePiece"},
                          {"SceneLeftPyramid", "leftPyramid", "pyramid"},
                          {"SceneRightPyramide", "rightPyramid", "blackMoon"},
                          {"ScenePuzzle", "puzzle", "earth"},
                          {"ScenePlanets", "planets", "sun"}};
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.child);
        go(s.way);
        EXPECT_FALSE(isClickable(part(s.scene, s.child)));
        back();
    }
    // The rock disappears from the room view too, not only from its own close-up.
    EXPECT_FALSE(part(main(), "rock")->visible());
    EXPECT_FALSE(part("SceneRock", "rock")->visible());
}

// The solvability rules see an item that has left the game.
TEST_F(Room14Test, BrokenInvariantsNameAMoonThatIsNowhere) {
    holdMoons();
    EXPECT_TRUE(room->brokenInvariants().empty());
    // Removes the moon behind the room's back, a state that play does not reach: it is then
    // neither held, nor in the stone, nor in the drawer.
    room->inventory().removeItem(held("ItemBlackMoon"));
    // The message carries the item name and the count of places, so a doubled item can be told
    // from a lost one.
    EXPECT_EQ(room->brokenInvariants(), std::vector<std::string>{"ItemBlackMoon is in 0 places, not one"});
}

TEST_F(Room14Test, PendingSoundsAndTimersAreHarmlessAfterTheRoomIsGone) {
    goToPlanetWall();
    press(planet(6));
    press(planet(12));
    press(planet(18));  // the wall's read is pending
    // The room goes while the read of 6, 12, 18 is still waiting. settle() then runs the clock on,
    // so a callback that still reached into the room would show itself here.
    expectRoomFreed();
    settle();
}

// The room's own sound: the power failing, as its recipe says.
TEST(Room14SoundsShipped, PowerDownRendersWithinLimits) {
    // A library of its own on the shipped art folder, so the test needs neither a room nor the
    // shared library.
    art::SoundLibrary lib(std::filesystem::path(GLIM_ASSET_DIR) / "art");
    auto pcm = lib.load(POWER_DOWN);
    EXPECT_NEAR(pcm->lengthMs(), 1400, 0.05);
    auto levels = art::measureLevels(pcm->samples);
    // The peak has to lie between -6 and -3 dB, with 0.01 dB of slack at either end for rounding.
    // The RMS floor below catches a sound that is nearly silent apart from one spike.
    EXPECT_LE(levels.peakDb, -2.99);
    EXPECT_GE(levels.peakDb, -6.01);
    EXPECT_GT(levels.rmsDb, -40.0);
    // Starting and ending at exactly zero keeps the sound from clicking when it is switched on or
    // runs out.
    EXPECT_EQ(pcm->samples.front(), 0.0f);
    EXPECT_EQ(pcm->samples.back(), 0.0f);
}

}  // namespace
