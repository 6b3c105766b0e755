// Room 12, the overgrown courtyard, played through its own art: the candle lit
// at the burning candles and put into the tree's hollow, the hungry plant, the
// wall clock, the chest's clock lock, the three cuts through the ivy, the pipe
// puzzle, the drained fountain and the padlocked door.
#include "LevelTestSupport.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <map>

#include "art/SoundLibrary.h"
#include "art/SoundSynth.h"
#include "core/Random.h"
#include "escapes/SubstitutionPuzzle.h"
#include "levels/Room12.h"

using leveltest::LevelTest;
using leveltest::Ref;

namespace {

// These strings serve two purposes: soundsStarted() reports them and SoundLibrary loads them. They
// must therefore match the sound class names exactly, folder included.
const std::string FIRE_LIT = "shared/sounds/SoundFireLit";
const std::string CHEST_OPEN = "shared/sounds/SoundChestOpen";
const std::string WOOD_PLACE = "shared/sounds/SoundWoodPlace";
const std::string PLANT = "shared/sounds/SoundPlant";
const std::string PADLOCK = "shared/sounds/SoundPadlockUnlock";
const std::string WOOD_OPEN = "shared/sounds/SoundWoodOpen";
const std::string APPLE_THROW = "room12/sounds/SoundAppleThrow";
const std::string CLOCK_REPAIR = "room12/sounds/SoundClockRepair";
const std::string CLOCK_TICK = "room12/sounds/SoundClockTick";
const std::string SCISSORS = "room12/sounds/SoundScissors";
const std::string WATER = "room12/sounds/SoundWaterPourOut";

// A seed whose shuffle of the six pipe pieces (20 swaps, nothing drawn before)
// leaves them in order.
constexpr uint64_t SEED_PIPES_IN_ORDER = 662;

// The step helpers build on each other. lightCandle, takeClock, takePointer and cutPlants first
// fetch an item that is not held, while orderPipes, takeKey and openExit assume that their earlier
// steps are done. A full run cuts the ivy, orders the pipes, takes the key and then opens the
// padlock, in that order.
class Room12Test : public LevelTest<Room12> {
protected:
    Ref main() const { return scene("SceneMain"); }
    Ref chestPart(const std::string& name) const { return part(room->chestView(), name); }
    // Needs a close view to be open, because it reads the last layer on the modal surface. With no
    // layer there, back() would have nothing to refer to.
    Ref topView() const {
        const Ref& layer = room->modalSurface()->children().back();
        return layer->childAt(1);  // backdrop, view, back button
    }
    const escapes::SubstitutionPuzzle& pipesPuzzle() const { return room->pipesPuzzle(); }

    void back() { press(room->backButton()); }
    void go(const std::string& spot) { press(part(main(), spot)); }
    // The back button is the last child of the topmost layer, so this closes the close view that
    // was opened last.
    void closeZoom() { press(room->modalSurface()->children().back()->children().back()); }

    // --- steps of the solution, each from the main view back to it ----------
    void takeFromTable(const std::string& what) {
        go("table");
        press(part("SceneTable", what));
        back();
    }
    void lightCandle() {
        // The guard looks only at what is held now. It lets a test take the candle early, but once
        // the candle has been spent a second call would look for it on the table again.
        if (!held("ItemCandle")) takeFromTable("candle");
        select("ItemCandle");
        press(part(main(), "candles"));
        // With sounds on, the burning candle arrives only when the flame sound ends. Without
        // settling here, a following select("ItemCandleFire") would find nothing to select.
        settle();
    }
    void takeClock() {
        if (!held("ItemCandleFire")) lightCandle();
        go("tree");
        select("ItemCandleFire");
        press(part("SceneTree", "hole"));
        // The hollow needs no settling: the clock can be pressed right after the burning candle is
        // used, unlike the plant, whose clock hand appears only after the throw.
        press(part("SceneTree", "clock"));
        back();
    }
    void takePointer() {
        if (!held("ItemApple")) takeFromTable("apples");
        go("plant");
        select("ItemApple");
        press(part("ScenePlant", "plant"));
        // The plant opens and shows the clock hand at the end of the throwing sound, so the hand
        // cannot be pressed before this.
        settle();
        press(part("ScenePlant", "clockPointer"));
        back();
    }
    void clickArrow(const std::string& arrow, int times = 1) {
        for (int i = 0; i < times; ++i) press(chestPart(arrow));
    }
    void openChest() {
        go("table");
        press(part("SceneTable", "chest"));
        // From 1:50 the minute hand goes from 300 to 360 degrees, which counts as 0, at 6 degrees
        // a click. The hour hand goes from 30 to -120, which counts as 240, at 30 degrees a click.
        // The fifteenth click opens the lock and the scissors can be taken at once.
        clickArrow("minutesUp", 10);
        clickArrow("hoursDown", 5);
        press(chestPart("scissors"));
        closeZoom();
        back();
    }
    void cutPlants() {
        if (!held("ItemScisors")) openChest();
        go("pipes");
        select("ItemScisors");
        // One selection lasts for all three cuts, because the scissors stay in the inventory until
        // the third cut uses them up.
        for (int i = 0; i < 3; ++i) press(part("ScenePipes", "plants"));
        back();
    }
    // Swaps pieces by clicks, as a player does, until they stand in order.
    void orderPipes() {
        go("pipes");
        Ref pipes = part("ScenePipes", "pipes");
        // Position i of the solution names the piece that belongs at child index i. After step i,
        // positions 0 to i are right, so six pieces need at most five swaps. If the pieces start
        // in order, nothing is pressed and the puzzle does not complete, so callers need a
        // shuffled start.
        const auto& solution = pipesPuzzle().solution();
        for (std::size_t i = 0; i < solution.size() && !pipesPuzzle().isComplete(); ++i) {
            Ref wanted = pipes->childByName(solution[i]);
            // Read anew on each pass, because a swap changes which piece stands at an index.
            Ref there = pipes->childAt(i);
            if (wanted == there) continue;
            press(there);
            press(wanted);
        }
        back();
    }
    void takeKey() {
        go("fountain");
        press(part("SceneFountain", "key"));
        back();
    }
    void openExit() {
        go("exit");
        select("ItemKey");
        press(part("SceneExit", "lock"));
        // There is no back() here: when the padlock sound ends, the room itself returns to the
        // main view. Settling is what brings the test back to where the exit can be pressed.
        settle();
    }
};

TEST_F(Room12Test, StartsInTheCourtyardWithEverythingShut) {
    EXPECT_EQ(room->className(), "Room12");
    std::vector<std::string> scenes;
    for (const Ref& s : room->roomArea()->children()) {
        scenes.push_back(s->shortClassName());
        // Each close scene must lead straight back to the main view, and this is what lets the
        // helpers leave any of them with a single back().
        if (s != main()) EXPECT_EQ(room->backSceneOf(s), main()) << s->shortClassName();
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"SceneMain", "SceneClock", "SceneExit", "SceneFountain",
                                                "ScenePipes", "ScenePlant", "SceneTree", "SceneTable"}));
    EXPECT_EQ(activeScene(), "SceneMain");
    EXPECT_FALSE(room->backButton()->visible());

    // The flag is the visibility expected before any action. Names starting with an underscore are
    // mostly state pictures that a later step shows or hides, so a wrong start here would mislead
    // the later tests.
    expectPictures({
        {"SceneMain", "_exitOpen", false},     {"SceneMain", "_clockPlaced", false},
        {"SceneMain", "_noPlants", false},     {"SceneMain", "candle", true},
        {"SceneClock", "_clockPlaced", false}, {"SceneClock", "_pointerPlaced", false},
        {"SceneExit", "_key", false},          {"SceneFountain", "_fountainEmpty", false},
        {"SceneFountain", "key", false},       {"ScenePipes", "_plant1", true},
        {"ScenePipes", "_plant2", true},       {"ScenePipes", "_plant3", true},
        {"ScenePlant", "_plantOpen", false},   {"ScenePlant", "clockPointer", false},
        {"SceneTree", "_light", false},        {"SceneTree", "clock", false},
    });
    EXPECT_FALSE(chestPart("_open")->visible());
    EXPECT_FALSE(chestPart("scissors")->visible());
    // One o'clock, the minute hand at fifty.
    EXPECT_EQ(Room12::lockAngle(chestPart("_hours")->rotation()), 30);
    EXPECT_EQ(Room12::lockAngle(chestPart("_minutes")->rotation()), 300);
    EXPECT_TRUE(room->inventory().items().empty());

    const std::pair<const char*, const char*> ways[] = {{"plant", "ScenePlant"}, {"clock", "SceneClock"},
                                                        {"tree", "SceneTree"},   {"fountain", "SceneFountain"},
                                                        {"pipes", "ScenePipes"}, {"table", "SceneTable"},
                                                        {"exit", "SceneExit"}};
    // Each way is entered and left again, since go() looks for its spot in the main view.
    for (auto& [spot, target] : ways) {
        go(spot);
        EXPECT_EQ(activeScene(), target);
        back();
        EXPECT_EQ(activeScene(), "SceneMain");
    }
    // The ivy lies over the pipes: no piece can be reached before the cuts.
    go("pipes");
    for (const Ref& piece : part("ScenePipes", "pipes")->children()) EXPECT_FALSE(isClickable(piece)) << piece->name();
    EXPECT_TRUE(isClickable(part("ScenePipes", "plants")));
}

// Every spot that wants an item ignores a click with none or with a wrong one
// selected: nothing changes and nothing plays.
TEST_F(Room12Test, SpotsIgnoreAWrongItemOrNone) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* item;  // "" for none
        const char* scene;
        const char* spot;
    };
    auto nothing = [] {};
    auto candleAndApple = [this] {
        takeFromTable("candle");
        takeFromTable("apples");
    };
    // takePointer fetches the apples itself, so this leaves the unlit candle and the clock hand in
    // the inventory while the wall is still bare.
    auto pointerBeforeClock = [this] {
        takeFromTable("candle");
        takePointer();
    };
    // Lighting uses up the plain candle, and the apples are taken afterwards but not used. The
    // burning candle is thus tried on the plant while the right item is also held, which shows
    // that the selected item counts and not the mere possession of one.
    auto burningCandle = [this] {
        lightCandle();
        takeFromTable("apples");
    };
    const Case cases[] = {
        {"the hollow, empty-handed", nothing, "", "SceneTree", "hole"},
        {"the hollow, unlit candle", candleAndApple, "ItemCandle", "SceneTree", "hole"},
        {"the hollow, apple", candleAndApple, "ItemApple", "SceneTree", "hole"},
        {"the candles, empty-handed", nothing, "", "SceneMain", "candles"},
        {"the candles, apple", candleAndApple, "ItemApple", "SceneMain", "candles"},
        {"the plant, empty-handed", nothing, "", "ScenePlant", "plant"},
        {"the plant, candle", candleAndApple, "ItemCandle", "ScenePlant", "plant"},
        {"the plant, burning candle", burningCandle, "ItemCandleFire", "ScenePlant", "plant"},
        {"the wall, empty-handed", nothing, "", "SceneClock", "clockSpot"},
        {"the wall, minute hand before the clock", pointerBeforeClock, "ItemClockPointer", "SceneClock", "clockSpot"},
        {"the wall, candle", pointerBeforeClock, "ItemCandle", "SceneClock", "clockSpot"},
        {"the ivy, empty-handed", nothing, "", "ScenePipes", "plants"},
        {"the ivy, apple", candleAndApple, "ItemApple", "ScenePipes", "plants"},
        {"the padlock, empty-handed", nothing, "", "SceneExit", "lock"},
        {"the padlock, minute hand", pointerBeforeClock, "ItemClockPointer", "SceneExit", "lock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh room for each case keeps items and changes of one case out of the next.
        restart();
        c.setUp();
        static const std::map<std::string, std::string> wayTo = {{"SceneTree", "tree"},   {"ScenePlant", "plant"},
                                                                 {"SceneClock", "clock"}, {"ScenePipes", "pipes"},
                                                                 {"SceneExit", "exit"}};
        // SceneMain is not in the map because the room already shows it after the set-up, so the
        // candle cases skip the walk.
        if (wayTo.count(c.scene)) go(wayTo.at(c.scene));
        ASSERT_EQ(activeScene(), c.scene);
        // Selecting comes before the snapshot and before the sounds are emptied, so neither its
        // highlight nor its sound can be mistaken for an effect of the press.
        if (*c.item) select(c.item);
        // Reading the list also empties it, so a bare call discards what was heard so far. Only
        // sounds from the press below remain for the check.
        soundsStarted();
        auto before = snapshot();
        press(part(c.scene, c.spot));
        // Effects in this room may wait for a sound to end. Settling gives such a late change the
        // chance to show up before the snapshots are compared.
        settle();
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(soundsStarted().empty());
        EXPECT_EQ(finishedCount, 0);
    }
}

// The fraction is dropped towards zero and the result is brought into 0 to 359. So 359.7 gives 359
// and not 0, -0.5 gives 0 and not 359, and -120 gives 240, the angle of eight o'clock.
TEST(Room12LockAngle, WholeDegreesFrom0To359) {
    const std::pair<double, int> cases[] = {{0, 0},     {240, 240}, {-120, 240}, {-90, 270}, {360, 0},
                                            {-360, 0},  {720, 0},   {359.7, 359}, {-0.5, 0}, {-60, 300},
                                            {-180, 180}, {180, 180}};
    for (auto [rotation, angle] : cases) EXPECT_EQ(Room12::lockAngle(rotation), angle) << rotation;
}

// The lock opens on the very click that brings the hands to eight o'clock,
// whichever arrow makes it and however many whole turns came before.
TEST_F(Room12Test, TheClockLockOpensAtEightOClock) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, int>> clicks;  // the last click of the last entry opens it, if any
        bool opens;
    };
    // The hands start at 30 and 300 degrees and turn independently. Seven hours up give 30 + 210 =
    // 240, nineteen give 600, which is 240 after one turn, and seventy minutes up give 720, which
    // is 0. Nine minutes up stop at 354, and four hours down at -90, which is 270, so those two
    // stay shut.
    const Case cases[] = {
        {"shortest: ten minutes up, five hours down", {{"minutesUp", 10}, {"hoursDown", 5}}, true},
        {"hours up the long way, then minutes", {{"hoursUp", 7}, {"minutesUp", 10}}, true},
        {"minute hand a whole turn further", {{"minutesUp", 70}, {"hoursDown", 5}}, true},
        {"hour hand first, minutes wound back", {{"hoursDown", 5}, {"minutesDown", 50}}, true},
        {"hour hand a whole turn further", {{"hoursUp", 19}, {"minutesUp", 10}}, true},
        {"one hour short", {{"minutesUp", 10}, {"hoursDown", 4}}, false},
        {"one minute short", {{"hoursDown", 5}, {"minutesUp", 9}}, false},
        {"minutes at twelve, hours at one", {{"minutesUp", 10}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        go("table");
        press(part("SceneTable", "chest"));
        ASSERT_EQ(topView(), room->chestView());
        int total = 0;
        // The total is needed first, so that the loop can tell the opening click from all the
        // earlier ones, across both arrows.
        for (auto& [arrow, n] : c.clicks) total += n;
        int done = 0;
        for (auto& [arrow, n] : c.clicks) {
            for (int i = 0; i < n; ++i) {
                soundsStarted();
                press(chestPart(arrow));
                ++done;
                bool last = done == total;
                // Checked after every click, so passing a right angle with one hand while the
                // other is still wrong must not open the chest. With nineteen hours up, the hour
                // hand passes eight at click 7 while the minutes still stand at 300.
                EXPECT_EQ(chestPart("_open")->visible(), last && c.opens) << arrow << " click " << done;
                if (last && c.opens) {
                    // The order matters: the lock is tested and its opening sound started before
                    // the tick of the same click is heard.
                    ASSERT_EQ(soundsStarted(), (std::vector<std::string>{CHEST_OPEN, CLOCK_TICK}));
                } else {
                    ASSERT_EQ(soundsStarted(), std::vector<std::string>{CLOCK_TICK});
                }
            }
        }
        EXPECT_EQ(chestPart("scissors")->visible(), c.opens);
        // An opened lock takes its arrows out of use, so the hands cannot be turned away from
        // eight o'clock again. In the cases that fail, the arrows must still work.
        for (const char* arrow : {"minutesUp", "minutesDown", "hoursUp", "hoursDown"})
            EXPECT_EQ(isClickable(chestPart(arrow)), !c.opens) << arrow;
    }
}

TEST_F(Room12Test, TheOpenedChestStaysOpenAndItsScissorsAreTakenOnce) {
    openChest();
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemScisors"});
    double hours = chestPart("_hours")->rotation(), minutes = chestPart("_minutes")->rotation();
    // The second visit checks that closing and reopening the close view neither shuts the chest
    // nor brings the scissors back.
    for (int i = 0; i < 2; ++i) {
        go("table");
        press(part("SceneTable", "chest"));
        EXPECT_EQ(topView(), room->chestView());
        EXPECT_TRUE(chestPart("_open")->visible());
        EXPECT_FALSE(isClickable(chestPart("scissors")));
        // The arrows no longer accept clicks, so these taps must leave the rotations exactly at
        // the values saved before the loop.
        for (const char* arrow : {"minutesUp", "minutesDown", "hoursUp", "hoursDown"}) tap(chestPart(arrow));
        closeZoom();
        back();
    }
    EXPECT_EQ(chestPart("_hours")->rotation(), hours);
    EXPECT_EQ(chestPart("_minutes")->rotation(), minutes);
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemScisors"});
}

class Room12Sounds : public Room12Test, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Room12Test::SetUp();
        // Set after the base set-up, so that the parameter has the last word on whether sounds are
        // on.
        escapes::SoundManager::setSoundsEnabled(GetParam());
    }
    bool on() const { return GetParam(); }
    // Advances to 1 ms before the end of `sound` (when on), checks `pending`, then 1 ms more.
    void waitFor(const std::string& sound, const std::function<void(bool ended)>& check) {
        // With sounds off no time is advanced at all, so the effect must already be there when the
        // press returns. With a 600 ms sound, the check runs with false at 599 ms and with true at
        // 600. No other time may pass between the press and this call, or the early check would
        // come too late.
        if (on()) {
            // The length is taken from the loaded sound, so a changed recipe does not break the
            // timing tests.
            double ms = art::SoundLibrary::shared().load(sound)->lengthMs();
            timers.advanceBy(ms - 1);
            check(false);
            timers.advanceBy(1);
        }
        check(true);
    }
};

TEST_P(Room12Sounds, TheBurningCandleComesWhenTheFlameHasCaught) {
    takeFromTable("candle");
    // The candle is drawn in both the room view and on the table, and taking it must hide both
    // pictures.
    EXPECT_FALSE(part(main(), "candle")->visible());
    EXPECT_FALSE(part("SceneTable", "candle")->visible());
    select("ItemCandle");
    soundsStarted();
    press(part(main(), "candles"));
    // The spot is switched off and the candle used up at the press, not at the end of the sound.
    // In between the player holds neither candle, and a second click cannot start the step again.
    EXPECT_FALSE(part(main(), "candles")->mouseEnabled());
    EXPECT_FALSE(held("ItemCandle"));
    EXPECT_EQ(soundsStarted(), on() ? std::vector<std::string>{FIRE_LIT} : std::vector<std::string>{});
    waitFor(FIRE_LIT, [&](bool ended) { EXPECT_EQ(held("ItemCandleFire") != nullptr, ended); });
}

TEST_P(Room12Sounds, ThePlantOpensWhenTheAppleHasLanded) {
    takeFromTable("apples");
    go("plant");
    select("ItemApple");
    soundsStarted();
    press(part("ScenePlant", "plant"));
    EXPECT_FALSE(held("ItemApple"));
    waitFor(APPLE_THROW, [&](bool ended) {
        EXPECT_EQ(part("ScenePlant", "_plantOpen")->visible(), ended);
        EXPECT_EQ(part("ScenePlant", "clockPointer")->visible(), ended);
        // Unlike the burning candles, the plant stays enabled during the throw and is switched off
        // only once it has opened.
        EXPECT_EQ(part("ScenePlant", "plant")->mouseEnabled(), !ended);
    });
    // The plant's own sound starts when the throw ends, so the two are heard one after the other
    // and the list is read only after the wait.
    EXPECT_EQ(soundsStarted(), on() ? (std::vector<std::string>{APPLE_THROW, PLANT}) : std::vector<std::string>{});
    press(part("ScenePlant", "clockPointer"));
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemClockPointer"});
    EXPECT_FALSE(isClickable(part("ScenePlant", "clockPointer")));
}

TEST_P(Room12Sounds, TheDoorOpensAndTheCourtyardComesBackAfterThePadlock) {
    openChest();
    cutPlants();
    orderPipes();
    takeKey();
    go("exit");
    select("ItemKey");
    soundsStarted();
    press(part("SceneExit", "lock"));
    EXPECT_TRUE(part("SceneExit", "_key")->visible());
    EXPECT_FALSE(part("SceneExit", "lock")->mouseEnabled());
    EXPECT_FALSE(held("ItemKey"));
    waitFor(PADLOCK, [&](bool ended) {
        // The return to the main view and the open door picture come together at the end of the
        // padlock sound. Until then the close view stays, with the key showing in the lock.
        EXPECT_EQ(activeScene(), ended ? "SceneMain" : "SceneExit");
        EXPECT_EQ(part(main(), "_exitOpen")->visible(), ended);
    });
    EXPECT_EQ(soundsStarted(), on() ? (std::vector<std::string>{PADLOCK, WOOD_OPEN}) : std::vector<std::string>{});
    // Unlocking alone does not finish the room; the player still has to walk through the opened
    // exit.
    EXPECT_EQ(finishedCount, 0);
    go("exit");
    EXPECT_EQ(finishedCount, 1);
    // Finishing also takes the room out of its parent, which the freeing check in the full
    // playthrough depends on.
    EXPECT_EQ(room->parent(), nullptr);
}

TEST_P(Room12Sounds, FromTheTableCandleOutOfTheDoor) {
    lightCandle();
    takeClock();
    takePointer();
    go("clock");
    select("ItemClockBase");
    // The clock body has to go up before the hand, because the bare wall ignores the hand.
    press(part("SceneClock", "clockSpot"));
    select("ItemClockPointer");
    press(part("SceneClock", "clockSpot"));
    EXPECT_TRUE(part("SceneClock", "_pointerPlaced")->visible());
    back();
    openChest();
    cutPlants();
    orderPipes();
    takeKey();
    openExit();
    // Every item has been used up by now, so a solved room leaves nothing behind in the inventory.
    EXPECT_TRUE(room->inventory().items().empty());
    EXPECT_EQ(finishedCount, 0);
    go("exit");
    EXPECT_EQ(finishedCount, 1);

    std::vector<std::string> heard;
    // Selecting, picking up and the fifteen ticks of the chest lock are left out, so the list
    // holds just the sounds that mark progress.
    for (auto& s : soundsStarted())
        if (s != "shared/sounds/SoundSelect" && s != "shared/sounds/SoundPickUpItem" && s != CLOCK_TICK)
            heard.push_back(s);
    std::vector<std::string> expected;
    // The flame is heard twice, once at the burning candles and once in the hollow, and the
    // scissors once for each cut. With sounds off the list stays empty although the same steps
    // were played.
    if (on())
        expected = {FIRE_LIT,   FIRE_LIT, APPLE_THROW, PLANT, WOOD_PLACE, CLOCK_REPAIR, CHEST_OPEN,
                    SCISSORS, SCISSORS, SCISSORS,    WATER, PADLOCK,    WOOD_OPEN};
    EXPECT_EQ(heard, expected);

    // Runs out what is still pending before the room is dropped, so the check below concerns the
    // finished room and not a callback still waiting.
    settle();
    std::weak_ptr<Room12> weak = room;
    // This must be the last owner. If a handler or a timer still held the room, the weak pointer
    // would not expire.
    room.reset();
    EXPECT_TRUE(weak.expired()) << "a finished room is freed";
}

// Runs each of these tests with sounds off and on, and names the runs accordingly instead of by
// number.
INSTANTIATE_TEST_SUITE_P(Sounds, Room12Sounds, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SoundsOn" : "SoundsOff"; });

TEST_F(Room12Test, ThreeCutsClearTheIvyAndUseUpTheScissors) {
    openChest();
    go("pipes");
    select("ItemScisors");
    Ref plants = part("ScenePipes", "plants");
    Ref piece = part("ScenePipes", "pipes")->childAt(0);
    const char* layers[] = {"_plant1", "_plant2", "_plant3"};
    for (int cut = 0; cut < 3; ++cut) {
        SCOPED_TRACE("cut " + std::to_string(cut + 1));
        // Checked before each cut, so even a single remaining layer must keep the pieces out of
        // reach.
        EXPECT_FALSE(isClickable(piece));
        soundsStarted();
        press(plants);
        EXPECT_EQ(soundsStarted(), std::vector<std::string>{SCISSORS});
        // Layers vanish in order: after the first cut, with cut at 0, only layer index 0 is gone
        // and 1 and 2 still show. The last cut leaves none.
        for (int l = 0; l < 3; ++l) EXPECT_EQ(part("ScenePipes", layers[l])->visible(), l > cut) << layers[l];
        EXPECT_EQ(held("ItemScisors") != nullptr, cut < 2);
        // The room view shows the cleared panel only after the third cut, not step by step like
        // the close view.
        EXPECT_EQ(part(main(), "_noPlants")->visible(), cut == 2);
    }
    EXPECT_FALSE(plants->mouseEnabled());
    EXPECT_FALSE(isClickable(plants));
    for (const Ref& p : part("ScenePipes", "pipes")->children()) EXPECT_TRUE(isClickable(p)) << p->name();
    // The pipes do not wait for anything but the cuts: the fountain is still full.
    EXPECT_FALSE(part("SceneFountain", "_fountainEmpty")->visible());
}

TEST_F(Room12Test, ThePipesInOrderDrainTheFountain) {
    cutPlants();
    // orderPipes presses nothing when the pieces already stand in order, so without a shuffled
    // start the fountain would never drain and the later checks would fail for a misleading
    // reason.
    ASSERT_FALSE(pipesPuzzle().isSolved()) << "the fixture's seed must leave the pipes shuffled";
    go("fountain");
    EXPECT_FALSE(isClickable(part("SceneFountain", "key")));
    back();
    soundsStarted();
    orderPipes();
    go("pipes");
    EXPECT_TRUE(pipesPuzzle().isComplete());
    // The exact list also shows that lifting and swapping pieces make no sound of their own, and
    // that the water runs just once.
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{WATER});
    EXPECT_TRUE(part("SceneFountain", "_fountainEmpty")->visible());
    EXPECT_TRUE(part("SceneFountain", "key")->visible());
    // Every piece stands where the art put it.
    Ref pipes = part("ScenePipes", "pipes");
    const std::pair<const char*, std::pair<double, double>> places[] = {
        {"pipe1", {195, 70}},  {"pipe2", {295, 70}},  {"pipe3", {395, 70}},
        {"pipe4", {195, 170}}, {"pipe5", {295, 170}}, {"pipe6", {395, 170}}};
    for (auto& [name, xy] : places) {
        Ref p = pipes->childByName(name);
        EXPECT_EQ(p->x(), xy.first) << name;
        EXPECT_EQ(p->y(), xy.second) << name;
        // Once complete, the pieces are locked, so the solved order cannot be disturbed.
        EXPECT_FALSE(isClickable(p)) << name;
    }
    back();
    takeKey();
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemKey"});
    EXPECT_FALSE(part("SceneFountain", "key")->visible());
}

// The room view's panel, once cleared, shows the pieces where the close view
// has them: at the start, with one piece lifted, and after each swap.
TEST_F(Room12Test, TheRoomViewsPanelShowsThePiecesWhereTheCloseViewHasThem) {
    cutPlants();
    ASSERT_TRUE(part(main(), "_noPlants")->visible());
    Ref pipes = part("ScenePipes", "pipes");
    Ref panel = part(main(), "_noPlants");
    auto expectAlike = [&](const std::string& when) {
        for (int n = 1; n <= Room12::PIPE_COUNT; ++n) {
            Ref piece = part(pipes, "pipe" + std::to_string(n));
            Ref tile = part(panel, "_tile" + std::to_string(n));
            // The pieces stand 100 apart, starting at 195 and 70. Rounding to whole columns and
            // rows absorbs the small shift a lifted piece may have, so its tile is still expected
            // in its own cell.
            const double column = std::round((piece->x() - 195) / 100), row = std::round((piece->y() - 70) / 100);
            // The tiles stand 40 apart, starting at 434 and 63. The piece at 395, 170 is in column
            // 2, row 1, so its tile belongs at 434 + 80 = 514 and 63 + 40 = 103.
            EXPECT_EQ(tile->x(), 434 + 40 * column) << when << ", pipe" << n;
            EXPECT_EQ(tile->y(), 63 + 40 * row) << when << ", pipe" << n;
        }
    };
    expectAlike("shuffled");
    go("pipes");
    press(pipes->childAt(0));
    expectAlike("one piece lifted");
    press(pipes->childAt(4));
    expectAlike("after a swap");
    back();
    orderPipes();
    expectAlike("in order");
    // Fixed numbers as a last check, independent of the formula above: the sixth piece in its
    // final place.
    EXPECT_EQ(part(panel, "_tile6")->x(), 514);
    EXPECT_EQ(part(panel, "_tile6")->y(), 103);
}

// The chest's face on the table and in the room view turns with the close view's hands.
TEST_F(Room12Test, TheChestFacesOutsideItsCloseViewShowTheSameTime) {
    go("table");
    press(part("SceneTable", "chest"));
    const Ref chest = part("SceneTable", "chest");
    auto expectAlike = [&](const std::string& when) {
        for (const Ref& minutes : {part(chest, "_lockMinutes"), part(main(), "_chestMinutes")})
            EXPECT_EQ(minutes->rotation(), chestPart("_minutes")->rotation()) << when;
        for (const Ref& hours : {part(chest, "_lockHours"), part(main(), "_chestHours")})
            EXPECT_EQ(hours->rotation(), chestPart("_hours")->rotation()) << when;
    };
    expectAlike("at the start");
    // The minutes go from 300 to 282 and the hours from 30 to 90, a time that does not open the
    // lock, so the faces are compared while the chest is still shut.
    clickArrow("minutesDown", 3);
    clickArrow("hoursUp", 2);
    expectAlike("turned");
    // Thirteen minutes up bring 282 to 360, and seven hours down bring 90 to -120. That is eight
    // o'clock, so the last click opens the chest and all three views must show it.
    clickArrow("minutesUp", 13);
    clickArrow("hoursDown", 7);
    expectAlike("at eight o'clock");
    EXPECT_TRUE(part(chest, "_chestOpened")->visible());
    EXPECT_TRUE(part(main(), "_chestOpened")->visible());
}

TEST_F(Room12Test, PipesThatStartInOrderCompleteAtTheFirstSelectAndRelease) {
    // The seed must be set before the restart, because the new room shuffles its pipes while it is
    // being built.
    Core::Random::seed(SEED_PIPES_IN_ORDER);
    restart();
    // isSolved tells whether the pieces stand in order, isComplete whether the puzzle has been
    // finished by a player's move. Here the first holds from the start and the second does not.
    ASSERT_TRUE(pipesPuzzle().isSolved()) << "seed " << SEED_PIPES_IN_ORDER << " no longer leaves the pipes in order";
    cutPlants();
    go("pipes");
    Ref piece = part("ScenePipes", "pipes")->childAt(3);
    double x = piece->x(), y = piece->y();
    soundsStarted();
    press(piece);
    EXPECT_FALSE(pipesPuzzle().isComplete()) << "selecting alone completes nothing";
    EXPECT_FALSE(part("SceneFountain", "_fountainEmpty")->visible());
    // The lifted piece is drawn a tenth larger. The comparison allows for rounding in the scale,
    // while the released piece below must be back at exactly 1.
    EXPECT_NEAR(piece->scaleX(), 1.1, 1e-9);
    // Pressing the lifted piece again puts it down where it was. This counts as a move, so the
    // order is checked and the puzzle completes without any swap.
    press(piece);
    EXPECT_TRUE(pipesPuzzle().isComplete());
    EXPECT_EQ(piece->x(), x);
    EXPECT_EQ(piece->y(), y);
    EXPECT_EQ(piece->scaleX(), 1);
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{WATER});
    EXPECT_TRUE(part("SceneFountain", "_fountainEmpty")->visible());
    EXPECT_TRUE(part("SceneFountain", "key")->visible());
}

TEST_F(Room12Test, TheClockSpotTakesTheBodyThenTheHandAndStaysClickable) {
    takeFromTable("candle");
    // The hand is fetched before the clock body, so both are in the inventory when the wall is
    // reached and the order of use is decided there alone.
    takePointer();
    takeClock();
    go("clock");
    Ref spot = part("SceneClock", "clockSpot");
    select("ItemClockBase");
    soundsStarted();
    press(spot);
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{WOOD_PLACE});
    EXPECT_TRUE(part("SceneClock", "_clockPlaced")->visible());
    EXPECT_TRUE(part(main(), "_clockPlaced")->visible());
    EXPECT_FALSE(part("SceneClock", "_pointerPlaced")->visible());
    // The same spot takes both items, so it must not be switched off after the first.
    EXPECT_TRUE(isClickable(spot));
    select("ItemClockPointer");
    soundsStarted();
    press(spot);
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{CLOCK_REPAIR});
    EXPECT_TRUE(part("SceneClock", "_pointerPlaced")->visible());
    EXPECT_TRUE(room->inventory().items().empty());
    EXPECT_TRUE(isClickable(spot));
    // The repaired clock changes nothing at the chest.
    EXPECT_EQ(Room12::lockAngle(chestPart("_hours")->rotation()), 30);
    EXPECT_FALSE(chestPart("_open")->visible());
}

TEST_F(Room12Test, PendingSoundCallbacksAreHarmlessAfterTheRoomIsGone) {
    takeFromTable("candle");
    select("ItemCandle");
    press(part(main(), "candles"));
    std::weak_ptr<Room12> weak = room;
    // The press above is not settled, so the flame sound is still playing and its callback waiting
    // when the room goes. Both the parent's hold and the test's own are released here.
    room->removeFromParent();
    room.reset();
    EXPECT_TRUE(weak.expired()) << "a playing sound must not keep the room alive";
    // Lets the waiting callback run with the room already destroyed. It must notice this and do
    // nothing.
    settle();
}

// The room's own sounds: short, not harsh, silent at both ends, of the lengths the recipes say.
TEST(Room12SoundsShipped, RenderWithinLimits) {
    const std::pair<const char*, double> sounds[] = {{"room12/sounds/SoundAppleThrow", 600},
                                                     {"room12/sounds/SoundClockRepair", 1000},
                                                     {"room12/sounds/SoundClockTick", 120},
                                                     {"room12/sounds/SoundScissors", 700},
                                                     {"room12/sounds/SoundWaterPourOut", 2200}};
    // A library of its own, opened on the art folder, so the sounds are rendered from the recipes
    // there and not taken from the shared one.
    art::SoundLibrary lib(std::filesystem::path(GLIM_ASSET_DIR) / "art");
    for (auto [cls, ms] : sounds) {
        SCOPED_TRACE(cls);
        auto pcm = lib.load(cls);
        // A sound is a whole number of samples long, so its length may miss the round figure by a
        // fraction of a millisecond.
        EXPECT_NEAR(pcm->lengthMs(), ms, 0.05);
        auto levels = art::measureLevels(pcm->samples);
        // Together with the next line this keeps the peak between -6 and -3 dB, with a hundredth
        // to spare for rounding. The average level below it catches a sound that has one loud peak
        // but is otherwise nearly silent.
        EXPECT_LE(levels.peakDb, -2.99);
        EXPECT_GE(levels.peakDb, -6.01);
        EXPECT_GT(levels.rmsDb, -40.0);
        // Exact zeros are expected, since a sound that starts or stops at another value is heard
        // as a click.
        EXPECT_EQ(pcm->samples.front(), 0.0f);
        EXPECT_EQ(pcm->samples.back(), 0.0f);
    }
}

}  // namespace
