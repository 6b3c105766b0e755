// Room 16, the grotto of the thirsty head, played through its own art: the
// rope and the sword, the rod built in three steps, the pool, the stone hand,
// the shaft's dials, the chest's keyhole, the goblet and the head's mouth.
#include "LevelTestSupport.h"

#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "art/ArtLibrary.h"
#include "art/SoundLibrary.h"
#include "art/SoundSynth.h"
#include "escapes/ModalManager.h"
#include "levels/Room16.h"
#include "runtime/Renderer.h"

using leveltest::LevelTest;
using leveltest::Ref;

namespace {

const std::string SWORD_INSERT = "room4/sounds/SoundSwordInsert";
const std::string FISH = "room16/sounds/SoundFish";
const std::string FISH_PLACE = "room16/sounds/SoundFishPlace";
const std::string SHAFT_OPEN = "room2/sounds/SoundShaftOpen";
const std::string WATER = "shared/sounds/SoundWater";
const std::string STONE_BUTTON = "shared/sounds/SoundStoneButton";
const std::string PADLOCK = "shared/sounds/SoundPadlockUnlock";
const std::string CHEST_OPEN = "shared/sounds/SoundChestOpen";
const std::string STONE_DRAWER = "shared/sounds/SoundStoneDrawer";
using enginetest::COMBINE;
using enginetest::PICK_UP;
using enginetest::SELECT;

double lengthOf(const std::string& sound) { return art::SoundLibrary::shared().load(sound)->lengthMs(); }

// Clicks from the first frame (the sun) to the frame labelled "right" of each dial:
// fish, moon, eye, star.
const int DIAL_CLICKS[] = {3, 1, 5, 2};

class Room16Test : public LevelTest<Room16> {
protected:
    Ref main() const { return scene("SceneMain"); }
    std::shared_ptr<runtime::Clip> dial(int n) const {
        return clip(part("SceneShaft", "puzzles"), "code" + std::to_string(n));
    }
    std::shared_ptr<runtime::Clip> roomDial(int n) const { return clip(main(), "_code" + std::to_string(n)); }
    // The chest's zoom view, once it is on show.
    Ref chest() const {
        Ref view = escapes::ModalManager::topView();
        EXPECT_TRUE(view && view->shortClassName() == "SceneChest");
        return view;
    }

    void back() { press(room->backButton()); }
    void go(const std::string& spot) { press(part(main(), spot)); }
    // The sounds of the last steps, without the selection's clicks.
    std::vector<std::string> heard() {
        std::vector<std::string> out;
        for (const std::string& s : soundsStarted())
            if (s != SELECT) out.push_back(s);
        return out;
    }
    // Clicks the node with the item selected ("" for none).
    void useOn(const std::string& item, const Ref& node) {
        if (!item.empty()) select(item);
        press(node);
    }
    // A click on the node with the item selected ("" for none) changes nothing
    // the player sees or hears; the item stays held and is unselected after.
    void expectNoEffect(const std::string& item, const Ref& node) {
        SCOPED_TRACE(item.empty() ? "nothing selected" : item);
        auto before = snapshot();
        if (!item.empty()) select(item);
        heard();
        press(node);
        settle();
        EXPECT_TRUE(heard().empty());
        if (!item.empty()) {
            EXPECT_TRUE(held(item));
            clickItem(item);
        }
        EXPECT_EQ(snapshot(), before);
    }
    void combine(const std::string& selected, const std::string& clicked) {
        select(selected);
        clickItem(clicked);
    }

    // --- steps of the solution, each from the main view back to it ----------
    void takeSwordAndSpear() {
        go("sword");
        go("spear");
    }
    void cutRope() {
        go("fish");
        useOn("ItemSword", part("SceneFish", "rope"));
        settle();
        back();
    }
    void takeEaringAndWorm() {
        go("head");
        press(part("SceneHead", "earing"));
        back();
        go("worm");
        press(part("SceneWorm", "worm"));
        back();
    }
    // Sword used, spear, rope, earring and worm held.
    void holdRodParts() {
        takeSwordAndSpear();
        cutRope();
        takeEaringAndWorm();
    }
    void buildRod() {
        combine("ItemSpear", "ItemRope");
        combine("ItemSpearRope", "ItemEaring");
        combine("ItemFishing", "ItemWorm");
    }
    void catchFish() {
        go("fish");
        useOn("ItemFishingWorm", part("SceneFish", "water"));
        settle();
        back();
    }
    void takeKey() {
        go("hand");
        useOn("ItemFish", part("SceneHand", "placeFish"));
        settle();
        press(part("SceneHand", "key"));
        back();
    }
    void setDials() {
        for (int n = 1; n <= 4; ++n)
            for (int i = 0; i < DIAL_CLICKS[n - 1]; ++i) press(dial(n));
    }
    void openShaft() {
        go("shaft");
        setDials();
        settle();
        back();
    }
    // From the main view: the chest opened with the key, the goblet taken, the zoom closed.
    void takeGoblet() {
        go("shaft");
        press(part("SceneShaft", "chest"));
        useOn("ItemKey", part(chest(), "keyhole"));
        settle();
        press(part(chest(), "goblet"));
        press(escapes::ModalManager::topBackButton());
        back();
    }
    void fillGoblet() {
        go("fish");
        useOn("ItemGoblet", part("SceneFish", "water"));
        settle();
        back();
    }
    void playToFish() {
        holdRodParts();
        buildRod();
        catchFish();
    }
    void playToKey() {
        playToFish();
        takeKey();
    }
    void playToGoblet() {
        playToKey();
        openShaft();
        takeGoblet();
    }
};

TEST_F(Room16Test, StartsInTheGrottoWithTheDoorShut) {
    EXPECT_EQ(room->className(), "Room16");
    std::vector<std::string> scenes;
    for (const Ref& s : room->roomArea()->children()) {
        scenes.push_back(s->shortClassName());
        if (s != main()) {
            EXPECT_EQ(room->backSceneOf(s), main()) << s->shortClassName();
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"SceneMain", "SceneFish", "SceneHand", "SceneHead", "SceneShaft",
                                                "SceneWorm"}));
    EXPECT_EQ(activeScene(), "SceneMain");
    EXPECT_FALSE(room->backButton()->visible());
    EXPECT_TRUE(room->inventory().items().empty());

    expectPictures({
        {"SceneMain", "exit", false},        {"SceneMain", "_poolRope", true},    {"SceneMain", "_poolFish", true},
        {"SceneMain", "_headEaring", true},  {"SceneMain", "_earthWorm", true},   {"SceneMain", "_headWater", false},
        {"SceneMain", "_handBones", false},  {"SceneMain", "_handKey", false},    {"SceneMain", "_shaftOpen", false},
        {"SceneFish", "rope", true},         {"SceneFish", "_hook", false},       {"SceneFish", "_fish", true},
        {"SceneHand", "_fish", false},       {"SceneHand", "_noHand", false},     {"SceneHand", "_deadFish", false},
        {"SceneHand", "key", false},         {"SceneHead", "_water", false},      {"SceneHead", "earing", true},
        {"SceneShaft", "_open", false},      {"SceneShaft", "_chestOpen", false}, {"SceneWorm", "worm", true},
        {"SceneMain", "_shaftChestOpen", false},
    });
    EXPECT_FALSE(isClickable(part(main(), "exit")));
    EXPECT_TRUE(room->brokenInvariants().empty());

    const std::pair<const char*, const char*> ways[] = {{"head", "SceneHead"},
                                                        {"shaft", "SceneShaft"},
                                                        {"worm", "SceneWorm"},
                                                        {"hand", "SceneHand"},
                                                        {"fish", "SceneFish"}};
    for (auto& [spot, target] : ways) {
        go(spot);
        EXPECT_EQ(activeScene(), target);
        back();
        EXPECT_EQ(activeScene(), "SceneMain");
    }
    go("shaft");
    EXPECT_FALSE(isClickable(part("SceneShaft", "chest")));
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(dial(n)->currentFrame(), 1) << n;
        EXPECT_EQ(roomDial(n)->currentFrame(), 1) << n;
        EXPECT_EQ(roomDial(n)->totalFrames(), dial(n)->totalFrames()) << n;
        EXPECT_FALSE(isClickable(roomDial(n))) << n;
    }
}

class Room16Sounds : public Room16Test, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Room16Test::SetUp();
        escapes::SoundManager::setSoundsEnabled(GetParam());
    }
    bool on() const { return GetParam(); }
    // With the sounds on, the clock runs to 1 ms before the sound's end, checks
    // `before`, and runs on to its end; with them off, nothing is waited for.
    void throughSound(const std::string& sound, const std::function<void()>& before) {
        if (!on()) return;
        timers.advanceBy(lengthOf(sound) - 1);
        before();
        timers.advanceBy(1);
    }
};

TEST_P(Room16Sounds, FromTheSwordThroughTheDoor) {
    playToGoblet();
    fillGoblet();
    go("head");
    useOn("ItemWaterGoblet", part("SceneHead", "mouth"));
    settle();
    EXPECT_EQ(activeScene(), "SceneMain");
    EXPECT_TRUE(room->inventory().items().empty());
    EXPECT_EQ(finishedCount, 0);
    go("exit");
    EXPECT_EQ(finishedCount, 1);

    // (without the pick-ups, which the hand's sequence shares with the inventory)
    std::vector<std::string> sounds;
    for (const std::string& s : heard())
        if (s != PICK_UP) sounds.push_back(s);
    std::vector<std::string> expected;
    if (on()) {
        expected = {SWORD_INSERT, COMBINE, COMBINE, COMBINE, FISH, FISH_PLACE};
        expected.insert(expected.end(), 11, STONE_BUTTON);  // 3 + 1 + 5 + 2 steps of the dials
        expected.insert(expected.end(), {SHAFT_OPEN, PADLOCK, CHEST_OPEN, WATER, WATER, STONE_DRAWER});
    }
    EXPECT_EQ(sounds, expected);
    settle();
    expectRoomFreed();
}

// Each thing that a sound brings comes when that sound has ended, and at once
// with the sound effects off; until then the pictures stay as they were.
TEST_P(Room16Sounds, TheRopeTheCarpAndTheWaterComeWhenTheirSoundsEnd) {
    takeSwordAndSpear();
    go("fish");
    useOn("ItemSword", part("SceneFish", "rope"));
    EXPECT_FALSE(held("ItemSword"));
    throughSound(SWORD_INSERT, [this] {
        EXPECT_FALSE(held("ItemRope"));
        EXPECT_TRUE(part("SceneFish", "rope")->visible());
        EXPECT_TRUE(part(main(), "_poolRope")->visible());
    });
    EXPECT_TRUE(held("ItemRope"));
    EXPECT_FALSE(part("SceneFish", "rope")->visible());
    EXPECT_FALSE(part(main(), "_poolRope")->visible());
    back();

    takeEaringAndWorm();
    buildRod();
    go("fish");
    useOn("ItemFishingWorm", part("SceneFish", "water"));
    EXPECT_FALSE(held("ItemFishingWorm"));
    EXPECT_EQ(part("SceneFish", "_hook")->visible(), on()) << "the hook is in the water while the catch is heard";
    throughSound(FISH, [this] {
        EXPECT_FALSE(held("ItemFish"));
        EXPECT_TRUE(part("SceneFish", "_fish")->visible());
        EXPECT_TRUE(part(main(), "_poolFish")->visible());
    });
    EXPECT_TRUE(held("ItemFish"));
    for (const char* gone : {"_hook", "_fish"}) EXPECT_FALSE(part("SceneFish", gone)->visible()) << gone;
    EXPECT_FALSE(part(main(), "_poolFish")->visible());
    back();

    takeKey();
    openShaft();
    go("shaft");
    press(part("SceneShaft", "chest"));
    useOn("ItemKey", part(chest(), "keyhole"));
    throughSound(PADLOCK, [this] {
        EXPECT_FALSE(part(chest(), "_open")->visible());
        EXPECT_FALSE(part(chest(), "goblet")->visible());
    });
    EXPECT_TRUE(part(chest(), "_open")->visible());
    EXPECT_TRUE(part(chest(), "goblet")->visible());
    EXPECT_TRUE(part("SceneShaft", "_chestOpen")->visible());
    EXPECT_TRUE(part(main(), "_shaftChestOpen")->visible());
    press(part(chest(), "goblet"));
    press(escapes::ModalManager::topBackButton());
    back();

    go("fish");
    useOn("ItemGoblet", part("SceneFish", "water"));
    EXPECT_FALSE(held("ItemGoblet"));
    throughSound(WATER, [this] { EXPECT_FALSE(held("ItemWaterGoblet")); });
    EXPECT_TRUE(held("ItemWaterGoblet"));
    EXPECT_TRUE(room->brokenInvariants().empty());
}

// The hand's sequence: the fish lies in the palm while it is laid in; the hand
// then draws back until the first pick-up sound has ended; it comes out again
// with the key and the bones at the second.
TEST_P(Room16Sounds, TheHandGivesTheKeyOnlyAtTheEndOfItsSequence) {
    playToFish();
    go("hand");
    heard();
    useOn("ItemFish", part("SceneHand", "placeFish"));
    EXPECT_FALSE(held("ItemFish"));
    const auto shown = [this](const char* child) { return part("SceneHand", child)->visible(); };
    if (on()) {
        EXPECT_EQ(heard(), std::vector<std::string>{FISH_PLACE});
        EXPECT_TRUE(shown("_fish"));
        EXPECT_FALSE(isClickable(part("SceneHand", "key")));
        throughSound(FISH_PLACE, [&] { EXPECT_TRUE(shown("_fish")); });
        EXPECT_EQ(heard(), std::vector<std::string>{PICK_UP});
        EXPECT_FALSE(shown("_fish"));
        EXPECT_TRUE(shown("_noHand"));
        throughSound(PICK_UP, [&] {
            EXPECT_TRUE(shown("_noHand"));
            EXPECT_FALSE(shown("key"));
            EXPECT_FALSE(part(main(), "_handKey")->visible());
        });
        EXPECT_EQ(heard(), std::vector<std::string>{PICK_UP});
    }
    EXPECT_TRUE(heard().empty());
    EXPECT_FALSE(shown("_fish"));
    EXPECT_FALSE(shown("_noHand"));
    EXPECT_TRUE(shown("_deadFish"));
    EXPECT_TRUE(shown("key"));
    EXPECT_TRUE(part(main(), "_handBones")->visible());
    EXPECT_TRUE(part(main(), "_handKey")->visible());
    EXPECT_FALSE(held("ItemKey"));

    press(part("SceneHand", "key"));
    EXPECT_TRUE(held("ItemKey"));
    EXPECT_FALSE(isClickable(part("SceneHand", "key")));
    EXPECT_FALSE(part(main(), "_handKey")->visible());
    EXPECT_TRUE(part(main(), "_handBones")->visible());
    // The hand stays clickable, and nothing comes of it, with or without the key.
    for (const char* selected : {"", "ItemKey"}) expectNoEffect(selected, part("SceneHand", "placeFish"));
}

INSTANTIATE_TEST_SUITE_P(Sounds, Room16Sounds, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SoundsOn" : "SoundsOff"; });

// Every pair of the rod's parts, either way round, at each stage: only the
// three pairs of the chain combine.
TEST_F(Room16Test, TheRodIsBuiltOnlyInItsChain) {
    struct Pair {
        const char* a;
        const char* b;
        const char* result;  // nullptr: they do not combine
    };
    const std::vector<Pair> stages[] = {
        {{"ItemSpear", "ItemEaring", nullptr},
         {"ItemSpear", "ItemWorm", nullptr},
         {"ItemRope", "ItemEaring", nullptr},
         {"ItemRope", "ItemWorm", nullptr},
         {"ItemEaring", "ItemWorm", nullptr},
         {"ItemSpear", "ItemRope", "ItemSpearRope"}},
        {{"ItemSpearRope", "ItemWorm", nullptr}, {"ItemSpearRope", "ItemEaring", "ItemFishing"}},
        {{"ItemFishing", "ItemWorm", "ItemFishingWorm"}},
    };
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "the second selected first" : "the first selected first");
        restart();
        holdRodParts();
        for (const auto& stage : stages)
            for (const Pair& p : stage) {
                SCOPED_TRACE(std::string(p.a) + " + " + p.b);
                const std::vector<std::string> before = heldNames();
                heard();
                reversed ? combine(p.b, p.a) : combine(p.a, p.b);
                if (!p.result) {
                    EXPECT_EQ(heldNames(), before);
                    EXPECT_TRUE(heard().empty());
                    clickItem(reversed ? p.a : p.b);  // unselect
                    continue;
                }
                EXPECT_TRUE(held(p.result));
                EXPECT_FALSE(held(p.a));
                EXPECT_FALSE(held(p.b));
                EXPECT_EQ(heard(), (std::vector<std::string>{PICK_UP, COMBINE})) << "the new item is picked up";
                EXPECT_EQ(room->inventory().selectedItem(), nullptr);
            }
        EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemFishingWorm"});
        EXPECT_TRUE(room->brokenInvariants().empty());
    }
}

// The rope gives way only to the sword; the water takes only the rod with the
// worm and the empty goblet. Every other item, or none, changes nothing there.
TEST_F(Room16Test, TheRopeAndThePoolTakeOnlyTheirOwnItems) {
    struct Stage {
        const char* what;
        std::function<void()> playTo;
        std::vector<const char*> onRope;   // items tried on the rope
        std::vector<const char*> onWater;  // items tried on the water
    };
    const Stage stages[] = {
        {"sword, spear, earring and worm", [this] { takeSwordAndSpear(); takeEaringAndWorm(); },
         {"", "ItemSpear", "ItemEaring", "ItemWorm"}, {"", "ItemSword", "ItemSpear", "ItemEaring", "ItemWorm"}},
        {"the rope on the spear, the earring, the worm",
         [this] { holdRodParts(); combine("ItemSpear", "ItemRope"); }, {}, {"ItemSpearRope"}},
        {"the rod without its worm",
         [this] { holdRodParts(); combine("ItemSpear", "ItemRope"); combine("ItemSpearRope", "ItemEaring"); }, {},
         {"ItemFishing", "ItemWorm"}},
        {"the carp caught", [this] { playToFish(); }, {}, {"", "ItemFish"}},
        {"the goblet filled", [this] { playToGoblet(); fillGoblet(); }, {}, {"", "ItemWaterGoblet"}},
    };
    for (const Stage& s : stages) {
        SCOPED_TRACE(s.what);
        restart();
        s.playTo();
        go("fish");
        for (const char* item : s.onRope) expectNoEffect(item, part("SceneFish", "rope"));
        for (const char* item : s.onWater) expectNoEffect(item, part("SceneFish", "water"));
        back();
        EXPECT_TRUE(room->brokenInvariants().empty());
    }
}

// The crown's signs, left to right, open the shaft; a dial steps on by one and
// wraps from the sixth sign to the first.
TEST_F(Room16Test, TheDialsOpenTheShaftOnTheCrownsSignsOnly) {
    struct Case {
        const char* what;
        std::vector<int> clicks;  // per dial
        bool opens;
    };
    const Case cases[] = {
        {"fish, moon, eye, star", {3, 1, 5, 2}, true},
        {"the first three once round more", {9, 7, 11, 2}, true},
        {"all on the sun", {0, 0, 0, 0}, false},
        {"the last a sign short", {3, 1, 5, 1}, false},
        {"the first a sign past", {4, 1, 5, 2}, false},
        {"the crown read right to left", {2, 5, 1, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        go("shaft");
        for (int n = 1; n <= 4; ++n)
            for (int i = 0; i < c.clicks[n - 1]; ++i) press(dial(n));
        settle();
        EXPECT_EQ(part("SceneShaft", "_open")->visible(), c.opens);
        EXPECT_EQ(part(main(), "_shaftOpen")->visible(), c.opens);
        EXPECT_EQ(isClickable(part("SceneShaft", "chest")), c.opens);
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(dial(n)->currentFrame(), 1 + c.clicks[n - 1] % 6) << n;
            // The room view's small dials show the same signs.
            EXPECT_EQ(roomDial(n)->currentFrame(), dial(n)->currentFrame()) << n;
            EXPECT_EQ(isClickable(dial(n)), !c.opens) << n;
        }
    }
}

TEST_F(Room16Test, TheLastRightDialSoundsItsStoneThenTheCoverGoes) {
    go("shaft");
    for (int n = 1; n <= 4; ++n)
        for (int i = 0; i < DIAL_CLICKS[n - 1] - (n == 4 ? 1 : 0); ++i) press(dial(n));
    heard();
    press(dial(4));
    EXPECT_EQ(heard(), std::vector<std::string>{STONE_BUTTON});
    EXPECT_FALSE(part("SceneShaft", "_open")->visible());
    timers.advanceBy(lengthOf(STONE_BUTTON));
    EXPECT_EQ(heard(), std::vector<std::string>{SHAFT_OPEN});
    EXPECT_TRUE(part("SceneShaft", "_open")->visible());
    // The dials are dead now: a tap on one steps nothing and sounds nothing.
    auto before = snapshot();
    tap(dial(3));
    settle();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(heard().empty());
    press(part("SceneShaft", "chest"));
    EXPECT_EQ(chest()->x(), 0);
    EXPECT_EQ(chest()->y(), 0);
}

// The keyhole is drawn on the lock plate; the node over it is invisible but
// takes clicks: nothing comes of them but with the key, and nothing after.
TEST_F(Room16Test, TheChestsKeyholeIsInvisibleButTakesClicks) {
    playToKey();
    openShaft();
    go("shaft");
    press(part("SceneShaft", "chest"));
    Ref keyhole = part(chest(), "keyhole");
    EXPECT_EQ(keyhole->alpha(), 0);
    EXPECT_TRUE(isClickable(keyhole));
    EXPECT_FALSE(isClickable(part(chest(), "goblet")));
    const auto chestState = [this] {
        return std::vector<bool>{part(chest(), "_open")->visible(), part(chest(), "goblet")->visible(),
                                 part("SceneShaft", "_chestOpen")->visible()};
    };
    heard();
    press(keyhole);
    settle();
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(chestState(), (std::vector<bool>{false, false, false}));

    useOn("ItemKey", keyhole);
    settle();
    EXPECT_EQ(heard(), (std::vector<std::string>{PADLOCK, CHEST_OPEN}));
    EXPECT_EQ(chestState(), (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(held("ItemKey"));
    EXPECT_TRUE(isClickable(keyhole)) << "it stays clickable";
    press(keyhole);
    settle();
    EXPECT_TRUE(heard().empty());
    EXPECT_EQ(chestState(), (std::vector<bool>{true, true, true}));

    press(part(chest(), "goblet"));
    EXPECT_TRUE(held("ItemGoblet"));
    EXPECT_FALSE(isClickable(part(chest(), "goblet")));
    EXPECT_EQ(escapes::ModalManager::layerCount(), 1u);
    press(escapes::ModalManager::topBackButton());
    EXPECT_EQ(escapes::ModalManager::layerCount(), 0u);
    EXPECT_EQ(activeScene(), "SceneShaft");
}

// The exit shows only once the water is in the mouth; the room view comes back
// by itself when the water has been heard, wherever the player went meanwhile,
// and the head leads no longer to its close-up.
TEST_F(Room16Test, TheWaterInTheMouthOpensTheDoorAndBringsTheRoomViewBack) {
    playToGoblet();
    go("head");
    for (const char* item : {"", "ItemGoblet"}) expectNoEffect(item, part("SceneHead", "mouth"));
    back();
    EXPECT_FALSE(isClickable(part(main(), "exit")));
    fillGoblet();
    go("head");
    heard();
    useOn("ItemWaterGoblet", part("SceneHead", "mouth"));
    EXPECT_EQ(heard(), std::vector<std::string>{WATER});
    EXPECT_TRUE(part("SceneHead", "_water")->visible());
    EXPECT_TRUE(part(main(), "_headWater")->visible());
    EXPECT_TRUE(part(main(), "exit")->visible());
    EXPECT_FALSE(part(main(), "head")->mouseEnabled());
    EXPECT_EQ(activeScene(), "SceneHead");
    back();
    go("shaft");
    timers.advanceBy(lengthOf(WATER) - 1);
    EXPECT_EQ(activeScene(), "SceneShaft");
    EXPECT_TRUE(heard().empty());
    timers.advanceBy(1);
    EXPECT_EQ(heard(), std::vector<std::string>{STONE_DRAWER});
    EXPECT_EQ(activeScene(), "SceneMain");
    EXPECT_FALSE(room->backButton()->visible());
    EXPECT_FALSE(isClickable(part(main(), "head")));
    EXPECT_EQ(finishedCount, 0);
    go("exit");
    EXPECT_EQ(finishedCount, 1);
}

// What lies in a scene is taken there once, with the picture of it in the room view.
TEST_F(Room16Test, EachThingIsTakenOnce) {
    playToGoblet();
    struct Spot {
        const char* scene;
        const char* way;  // "" for the main view itself
        const char* child;
        const char* mainPicture;  // "" for none
    };
    const Spot spots[] = {{"SceneMain", "", "sword", ""},
                          {"SceneMain", "", "spear", ""},
                          {"SceneHead", "head", "earing", "_headEaring"},
                          {"SceneWorm", "worm", "worm", "_earthWorm"},
                          {"SceneHand", "hand", "key", "_handKey"}};
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.child);
        if (*s.way) go(s.way);
        EXPECT_FALSE(part(s.scene, s.child)->visible());
        EXPECT_FALSE(isClickable(part(s.scene, s.child)));
        if (*s.mainPicture) EXPECT_FALSE(part(main(), s.mainPicture)->visible());
        if (*s.way) back();
    }
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemGoblet"});
}

// The solvability rules see an item that has left the game, at each stage.
TEST_F(Room16Test, BrokenInvariantsNameAnItemThatIsNowhere) {
    struct Case {
        const char* what;
        std::function<void()> playTo;
        const char* dropped;
        std::vector<std::string> broken;
    };
    const auto lost = [](const char* item) {
        return std::string(item) + " is lost: not held, not in the room, not used";
    };
    const Case cases[] = {
        {"the sword before the cut", [this] { takeSwordAndSpear(); }, "ItemSword", {lost("ItemSword")}},
        {"the rope", [this] { holdRodParts(); }, "ItemRope", {lost("ItemRope")}},
        {"the spear with its rope",
         [this] { holdRodParts(); combine("ItemSpear", "ItemRope"); }, "ItemSpearRope",
         {lost("ItemSpear"), lost("ItemRope")}},
        {"the rod with its worm", [this] { holdRodParts(); buildRod(); }, "ItemFishingWorm",
         {lost("ItemSpear"), lost("ItemRope"), lost("ItemEaring"), lost("ItemWorm")}},
        {"the carp", [this] { playToFish(); }, "ItemFish", {lost("ItemFish")}},
        {"the key", [this] { playToKey(); }, "ItemKey", {lost("ItemKey")}},
        {"the goblet", [this] { playToGoblet(); }, "ItemGoblet", {lost("ItemGoblet")}},
        {"the goblet of water", [this] { playToGoblet(); fillGoblet(); }, "ItemWaterGoblet", {lost("ItemGoblet")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        c.playTo();
        EXPECT_TRUE(room->brokenInvariants().empty());
        ASSERT_TRUE(held(c.dropped));
        room->inventory().removeItem(held(c.dropped));
        EXPECT_EQ(room->brokenInvariants(), c.broken);
    }
}

TEST_F(Room16Test, AStepStillToComeIsNotABrokenRule) {
    playToFish();
    go("hand");
    useOn("ItemFish", part("SceneHand", "placeFish"));  // the hand's sequence is under way
    EXPECT_TRUE(room->checkSolvable().empty());
    settle();
    EXPECT_TRUE(room->checkSolvable().empty());
}

TEST_F(Room16Test, PendingSoundsAreHarmlessAfterTheRoomIsGone) {
    playToFish();
    go("hand");
    useOn("ItemFish", part("SceneHand", "placeFish"));
    expectRoomFreed();
    settle();
}

// The pictures, as the game draws them: what one node adds to the view is the
// set of pixels that change when it is shown.
class Room16Picture : public Room16Test {
protected:
    struct Pixel {
        int x, y;
    };
    std::vector<Pixel> footprint(const Ref& node) {
        node->setVisible(false);
        std::vector<uint32_t> without = render();
        node->setVisible(true);
        std::vector<uint32_t> with = render();
        std::vector<Pixel> out;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (with[std::size_t(y) * W + x] != without[std::size_t(y) * W + x]) out.push_back({x, y});
        return out;
    }

private:
    static constexpr int W = 690, H = 405;
    std::vector<uint32_t> render() {
        renderer.render(*stage, 800, 405);
        cairo_surface_t* s = renderer.surface();
        cairo_surface_flush(s);
        std::vector<uint32_t> px;
        for (int y = 0; y < H; ++y) {
            unsigned char* line = cairo_image_surface_get_data(s) + std::size_t(y) * cairo_image_surface_get_stride(s);
            auto* row = reinterpret_cast<uint32_t*>(line);
            px.insert(px.end(), row, row + W);
        }
        return px;
    }
    runtime::Renderer renderer;
};

// The arm comes out of the hole in the wall: left of the hole's centre it shows
// only inside the opening, never over the stone rim (room view and close-up).
TEST_F(Room16Picture, TheArmGoesIntoItsHoleNotOverTheRim) {
    struct View {
        const char* scene;
        const char* arm;
        double cx, cy, opening;  // the hole's centre and the radius of its opening
    };
    for (const View& v : {View{"SceneMain", "hand", 62, 150, 52 * 0.4}, View{"SceneHand", "placeFish", 150, 230, 52}}) {
        SCOPED_TRACE(v.scene);
        if (std::string(v.scene) != "SceneMain") go("hand");
        int overRim = 0;
        for (Pixel p : footprint(part(v.scene, v.arm)))
            if (p.x + 0.5 < v.cx && std::hypot(p.x + 0.5 - v.cx, p.y + 0.5 - v.cy) > v.opening) ++overRim;
        EXPECT_EQ(overRim, 0);
    }
}

// The skeleton the hand drops lies on the floor at the wall's foot, not on the pool.
TEST_F(Room16Picture, TheDroppedSkeletonLiesClearOfThePool) {
    std::vector<Pixel> pool = footprint(part(main(), "fish"));
    std::vector<Pixel> bones = footprint(part(main(), "_handBones"));
    ASSERT_FALSE(bones.empty());
    int onPool = 0;
    for (Pixel b : bones)
        for (Pixel p : pool) onPool += (b.x == p.x && b.y == p.y);
    EXPECT_EQ(onPool, 0);
}

// The shaft's cover, dragged aside, lies on the well-head, clear of the heap of
// earth behind it (the close-up draws the same cover on the same well-head).
TEST_F(Room16Test, TheOpenCoverLiesOnTheWellHead) {
    runtime::Rect cover = part(main(), "_shaftOpen")->boundsInParent();
    runtime::Rect wellHead = part(main(), "shaft")->boundsInParent();
    EXPECT_GE(cover.x, wellHead.x);
    EXPECT_LE(cover.right(), wellHead.right());
    EXPECT_GE(cover.y, wellHead.y);
    EXPECT_FALSE(cover.intersects(part(main(), "worm")->boundsInParent()));
}

// The strip centres an item by its bounds, taken from the item's origin: each
// item fills its whole 70 x 70 box, in which it is drawn centred.
TEST_F(Room16Test, EachItemFillsItsBoxSoTheStripCentresIt) {
    for (const char* item : {"ItemSword", "ItemSpear", "ItemRope", "ItemEaring", "ItemWorm", "ItemSpearRope",
                             "ItemFishing", "ItemFishingWorm", "ItemFish", "ItemKey", "ItemGoblet",
                             "ItemWaterGoblet"}) {
        SCOPED_TRACE(item);
        // The box is the 70 x 70 square shrunk about its centre to sit inside the slot's rim.
        runtime::Rect r = art::ArtLibrary::create(std::string("room16/items/") + item)->localBounds();
        EXPECT_NEAR(r.x + r.w / 2, 35, 0.01);
        EXPECT_NEAR(r.y + r.h / 2, 35, 0.01);
        EXPECT_NEAR(r.w, 70 * 0.84, 0.01);
        EXPECT_NEAR(r.h, 70 * 0.84, 0.01);
    }
}

// The room's own sounds, as their recipes say.
TEST(Room16SoundsShipped, TheCatchAndTheSlapRenderWithinLimits) {
    art::SoundLibrary lib(std::filesystem::path(GLIM_ASSET_DIR) / "art");
    struct Shipped {
        const std::string& name;
        double lengthMs;
        double peakDb;
        double rmsDb;
    };
    for (const Shipped& s : {Shipped{FISH, 1900, -3.0, -23.9}, Shipped{FISH_PLACE, 500, -4.0, -26.1}}) {
        SCOPED_TRACE(s.name);
        auto pcm = lib.load(s.name);
        EXPECT_NEAR(pcm->lengthMs(), s.lengthMs, 0.05);
        auto levels = art::measureLevels(pcm->samples);
        EXPECT_NEAR(levels.peakDb, s.peakDb, 0.05);
        EXPECT_NEAR(levels.rmsDb, s.rmsDb, 1.0);
        EXPECT_EQ(pcm->samples.front(), 0.0f);
        EXPECT_EQ(pcm->samples.back(), 0.0f);
    }
}

}  // namespace
