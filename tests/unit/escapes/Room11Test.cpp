// Room 11, the vitriol cellar, played through its own art: the rock and the
// sulfur, the three ingredients on the table in any order and the acid that
// follows them, the cauldron and the root room behind it, the shovel of two
// halves, the seven twigs, the cupboard that opens after its padlock, the box
// and the door's key.
#include "LevelTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

#include <cairo.h>

#include "levels/Room11.h"
#include "runtime/Renderer.h"

using leveltest::LevelTest;
using leveltest::Ref;

namespace {

// These strings are compared whole with what soundsStarted() reports, so the folder counts too:
// the sulfur's sound lies under room11, the others under shared.
const std::string STONE_BREAK = "shared/sounds/SoundStoneBreak";
const std::string SULFUR_PUT = "room11/sounds/SoundSulfurPut";
const std::string FIRE_LIT = "shared/sounds/SoundFireLit";
const std::string PUT_GLASS = "shared/sounds/SoundPutGlassHeavy";
const std::string POUR = "shared/sounds/SoundLiquidPour";
const std::string SHOVEL = "shared/sounds/SoundShovel";
const std::string PLANT = "shared/sounds/SoundPlant";
const std::string STONE_DRAWER = "shared/sounds/SoundStoneDrawer";
const std::string PADLOCK = "shared/sounds/SoundPadlockUnlock";
const std::string CLOSET_OPEN = "shared/sounds/SoundClosetOpen";
const std::string WOOD_PLACE_SOFT = "shared/sounds/SoundWoodPlaceSoft";
const std::string CHEST_OPEN = "shared/sounds/SoundChestOpen";
const std::string DOORS_OPEN = "shared/sounds/SoundDoorsOpen";
// The last three come from handling items rather than from the room's own spots, so tests about a
// spot erase them before comparing.
const std::string SELECT = "shared/sounds/SoundSelect";
const std::string PICK_UP = "shared/sounds/SoundPickUpItem";
const std::string COMBINE = "shared/sounds/SoundItemCombination";

// Clicks from the first frame to the frame labelled "right", s1 .. s7.
const int CLICKS_TO_RIGHT[7] = {1, 3, 2, 1, 3, 2, 1};

// How far the room has been played; each stage ends where its last step leaves the player.
enum class Stage {
    // playTo compares stages with >=, so these must stay in the order of play. A stage added
    // between two others needs its block at the same place in playTo.
    Start,
    IngredientsHeld,  // sulfur, branch and water held, the shovel made; in the main view
    AcidHeld,         // in the table view
    InRootRoom,       // the acid poured; in the root room
    BoxAndKeyHeld,    // dug and the twigs set; in the main view
    ShelfOpen,        // the padlock turned and the cupboard open; in the cupboard view
    ExitKeyHeld,      // in the cupboard view
};

// The fixture for the whole file. Its helpers act as the player does, by selecting items and
// pressing parts, and they do not travel on their own unless noted: the right view must already be
// showing.
class Room11Test : public LevelTest<Room11> {
protected:
    Ref main() const { return scene("SceneMain"); }
    Ref stick(int n) const { return part("SceneTree", "s" + std::to_string(n)); }
    // Frames count from 1. The clip is used without a check, so n must be 1 to 7.
    int frameOf(int n) const { return clip(scene("SceneTree"), "s" + std::to_string(n))->currentFrame(); }
    // The same twig as the root room shows it, small.
    int distantFrameOf(int n) const {
        // The small twigs carry an underscore, "_s3" for "s3". A missing one gives 0, which no
        // twig's frame equals, so the comparison fails instead of crashing.
        auto twig = clip(scene("SceneHiddenRoom"), "_s" + std::to_string(n));
        return twig ? twig->currentFrame() : 0;
    }

    // Goes up one view, to the parent that expectScenes lists, not straight to the cellar: from
    // SceneTree it takes three presses, by way of SceneHiddenRoom and SceneCook.
    void back() { press(room->backButton()); }
    // Works only from the main view, because the spot is looked up there; callers press back()
    // first when they stand in a close-up.
    void go(const std::string& spot) { press(part(main(), spot)); }
    // Selecting makes its own sound, so a test that listens afterwards finds SELECT beside the
    // spot's sound and has to erase it. The view sceneClass must already be open.
    void use(const std::string& item, const std::string& sceneClass, const std::string& spot) {
        select(item);
        press(part(sceneClass, spot));
    }
    // Starts and ends in the main view, so calls can follow each other directly. The spot and the
    // thing may share a name, as "rock" does, yet they are two parts in two views.
    void takeIn(const std::string& spot, const std::string& sceneClass, const std::string& thing) {
        go(spot);
        press(part(sceneClass, thing));
        back();
    }

    void putOnTable(const std::string& item) {
        // Pairs each ingredient with the spot that accepts it: "ItemWood" goes to "woodSpot", for
        // instance. A name that is not in this list matches nothing and the call does nothing.
        static const std::pair<const char*, const char*> spots[] = {
            {"ItemSulfur", "leftBottle"}, {"ItemWood", "woodSpot"}, {"ItemWater", "waterSpot"}};
        for (auto& [name, spot] : spots)
            if (item == name) use(item, "SceneTable", spot);
    }
    // Needs the tree's view open and all seven twigs on their first frame, since it counts clicks
    // and does not look at frames. It makes 1+3+2+1+3+2+1 = 13 presses; from any other start the
    // twigs would end on wrong frames.
    void setSticksRight() {
        for (int n = 1; n <= 7; ++n)
            for (int i = 0; i < CLICKS_TO_RIGHT[n - 1]; ++i) press(stick(n));
    }

    // Plays the room up to `stage` (see Stage for where it ends).
    void playTo(Stage stage) {
        // The blocks add up: playTo(Stage::AcidHeld) runs this one and the next, then skips the
        // rest. Each block relies on the view the one before it ended in, and the whole needs a
        // freshly started room.
        if (stage >= Stage::IngredientsHeld) {
            go("shovelTop");
            takeIn("shovelBottom", "SceneShovelBottom", "shovelBottom");
            // With one half selected, clicking the other joins them. The finished shovel replaces
            // both halves in the inventory.
            select("ItemShovetTop");
            clickItem("ItemShovelBottom");
            // A failed ASSERT returns from playTo at once, so later steps are not played on a room
            // that lacks what they need. This also requires the function to return void.
            ASSERT_TRUE(held("ItemShovel"));
            takeIn("rock", "SceneRock", "rock");
            go("brokenSulfur");
            // The rock is used up here and leaves broken sulfur behind, which has to be pressed
            // separately to become ItemSulfur.
            use("ItemRock", "SceneBrokenSulfur", "sulfur");
            press(part("SceneBrokenSulfur", "brokenSulfur"));
            back();
            takeIn("burningWood", "SceneBurningWood", "burningWood");
            takeIn("shelfWater", "SceneShelfWater", "water");
        }
        if (stage >= Stage::AcidHeld) {
            go("table");
            for (const char* item : {"ItemSulfur", "ItemWood", "ItemWater"}) putOnTable(item);
            // The acid appears by timer, not with the last ingredient. Without moving the clock
            // there would be nothing to press yet.
            timers.advanceBy(Room11::COMPOUND_MS);
            press(part("SceneTable", "acid"));
            ASSERT_TRUE(held("ItemAcid"));
        }
        if (stage >= Stage::InRootRoom) {
            // Leaves the table first, as the way to the cauldron is a spot of the main view.
            back();
            go("cook");
            use("ItemAcid", "SceneCook", "cauldron");
            // The first press poured the acid and stayed in this view; it takes a second one to go
            // through to the root room.
            press(part("SceneCook", "cauldron"));
            ASSERT_EQ(activeScene(), "SceneHiddenRoom");
        }
        if (stage >= Stage::BoxAndKeyHeld) {
            // Digging comes before the twigs here, while the full solution below does it the other
            // way round, so both orders get played.
            press(part("SceneHiddenRoom", "digSpot"));
            use("ItemShovel", "SceneHole", "digHole");
            press(part("SceneHole", "box"));
            back();
            press(part("SceneHiddenRoom", "tree"));
            setSticksRight();
            press(part("SceneTree", "key"));
            // Three steps up: from the tree to the root room, to the cauldron, to the cellar.
            back();
            back();
            back();
            ASSERT_EQ(activeScene(), "SceneMain");
            ASSERT_TRUE(held("ItemBox") && held("ItemShelfBoxKey"));
        }
        if (stage >= Stage::ShelfOpen) {
            go("shelf");
            use("ItemShelfBoxKey", "SceneShelf", "keyhole");
            // With sounds on, the cupboard waits for the padlock's sound to end, so the waiting
            // steps must run out before it can be seen open.
            settle();
            ASSERT_TRUE(part("SceneShelf", "_open")->visible());
        }
        if (stage >= Stage::ExitKeyHeld) {
            // Three separate presses in the same view: the box goes in, the box opens, and then
            // the key inside it can be taken.
            use("ItemBox", "SceneShelf", "boxSpot");
            press(part("SceneShelf", "box"));
            press(part("SceneShelf", "key"));
            ASSERT_TRUE(held("ItemExitKey"));
        }
        // Reading the list empties it. Done for every stage, Start included, so that a test hears
        // just the sounds of its own steps.
        soundsStarted();
    }
};

TEST_F(Room11Test, StartsInTheCellarWithEverythingShut) {
    EXPECT_EQ(room->className(), "Room11");
    // Each pair is a view and the view its back button leads to; SceneMain has none, hence the
    // empty string.
    expectScenes({
        {"SceneMain", ""},           {"SceneBrokenSulfur", "SceneMain"}, {"SceneBurningWood", "SceneMain"},
        {"SceneCook", "SceneMain"},  {"SceneExit", "SceneMain"},         {"SceneHiddenRoom", "SceneCook"},
        {"SceneHole", "SceneHiddenRoom"}, {"SceneRock", "SceneMain"},    {"SceneShelf", "SceneMain"},
        {"SceneShelfWater", "SceneMain"}, {"SceneShovelBottom", "SceneMain"}, {"SceneTable", "SceneMain"},
        {"SceneTree", "SceneHiddenRoom"},
    });
    EXPECT_EQ(activeScene(), "SceneMain");
    EXPECT_FALSE(room->backButton()->visible());

    // Each row is a view, a part of it and whether that part shows at the start. The cellar's
    // pictures repeat the state of the close-ups, so a new picture usually needs a row for both.
    expectPictures({
        {"SceneMain", "_exit", false},           {"SceneMain", "_rock", true},
        {"SceneMain", "_sulfur", true},          {"SceneMain", "_waterOnShelf", true},
        {"SceneMain", "_shovelBottom", true},    {"SceneMain", "_sulfurDust", false},
        {"SceneMain", "_sulfurPieces", false},   {"SceneMain", "_woodTaken", false},
        {"SceneMain", "_tableSulfur", false},    {"SceneMain", "_tableFire", false},
        {"SceneMain", "_tableWater", false},     {"SceneMain", "_tableAcid", false},
        {"SceneMain", "_cookOpen", false},       {"SceneMain", "_shelfOpen", false},
        {"SceneMain", "_shelfBox", false},       {"SceneMain", "_shelfBoxOpen", false},
        {"SceneBrokenSulfur", "brokenSulfur", false}, {"SceneBrokenSulfur", "_brokenSulfur", false},
        {"SceneCook", "_cook", false},           {"SceneExit", "_key", false},
        {"SceneExit", "_doorOpen", false},
        {"SceneHiddenRoom", "_hole", false},     {"SceneHiddenRoom", "_open", false},
        {"SceneHole", "_open", false},           {"SceneHole", "box", false},
        {"SceneShelf", "_shelfKey", false},      {"SceneShelf", "_open", false},
        {"SceneShelf", "_boxPlaced", false},     {"SceneShelf", "_boxOpen", false},
        {"SceneShelf", "key", false},            {"SceneTable", "_sulfur", false},
        {"SceneTable", "_wood", false},          {"SceneTable", "_water", false},
        {"SceneTable", "acid", false},           {"SceneTree", "_holeOpen", false},
        {"SceneTree", "key", false},
    });
    for (int n = 1; n <= 7; ++n) {
        EXPECT_EQ(frameOf(n), 1) << "s" << n;
        // No twig may start on its right frame, so each of the seven needs at least one click.
        EXPECT_NE(clip(scene("SceneTree"), "s" + std::to_string(n))->currentFrameLabel(), "right") << "s" << n;
    }
    // These two places stay deaf until the cupboard is open and the box stands in it; being
    // visible is not enough to make them work.
    EXPECT_FALSE(part("SceneShelf", "boxSpot")->mouseEnabled());
    EXPECT_FALSE(part("SceneShelf", "box")->mouseEnabled());
    EXPECT_TRUE(room->inventory().items().empty());
    EXPECT_TRUE(room->brokenInvariants().empty());

    // The poster, centred, closed with the modal back button.
    go("poster");
    // The poster is a modal view above the room and not one of its scenes, so it is found through
    // ModalManager and closed with that manager's own button, not with back().
    Ref poster = escapes::ModalManager::topView();
    ASSERT_TRUE(poster);
    EXPECT_EQ(poster->shortClassName(), "ScenePosterZoom");
    EXPECT_NE(poster->x(), 0) << "the poster is shown centred";
    press(escapes::ModalManager::topBackButton());
    EXPECT_EQ(escapes::ModalManager::layerCount(), 0u);

    // The nine views whose parent is SceneMain. The root room, the hole and the tree lie behind
    // the cauldron and cannot be reached from here at the start.
    const std::pair<const char*, const char*> ways[] = {
        {"rock", "SceneRock"},           {"brokenSulfur", "SceneBrokenSulfur"}, {"cook", "SceneCook"},
        {"burningWood", "SceneBurningWood"}, {"shelf", "SceneShelf"},         {"shelfWater", "SceneShelfWater"},
        {"table", "SceneTable"},         {"shovelBottom", "SceneShovelBottom"}, {"exit", "SceneExit"},
    };
    for (auto& [spot, target] : ways) {
        go(spot);
        EXPECT_EQ(activeScene(), target);
        back();
        EXPECT_EQ(activeScene(), "SceneMain");
    }
}

// A spot that wants one item ignores every other item and none.
TEST_F(Room11Test, SpotsIgnoreAWrongItemOrNone) {
    struct Case {
        Stage stage;
        const char* item;  // "" for none selected
        const char* scene;
        const char* spot;
    };
    // Each spot is tried at a stage where it still waits for its item: the keyhole at
    // BoxAndKeyHeld, the box's place at ShelfOpen. Tried later, it would ignore the item for
    // another reason and the case would prove nothing.
    const Case cases[] = {
        {Stage::Start, "", "SceneBrokenSulfur", "sulfur"},
        {Stage::Start, "ItemShovetTop", "SceneBrokenSulfur", "sulfur"},
        {Stage::IngredientsHeld, "ItemWood", "SceneTable", "leftBottle"},
        {Stage::IngredientsHeld, "ItemWater", "SceneTable", "leftBottle"},
        {Stage::IngredientsHeld, "", "SceneTable", "woodSpot"},
        {Stage::IngredientsHeld, "ItemSulfur", "SceneTable", "woodSpot"},
        {Stage::IngredientsHeld, "ItemWood", "SceneTable", "waterSpot"},
        {Stage::IngredientsHeld, "ItemShovel", "SceneCook", "cauldron"},
        {Stage::IngredientsHeld, "", "SceneCook", "cauldron"},
        {Stage::InRootRoom, "", "SceneHole", "digHole"},
        {Stage::InRootRoom, "ItemShovetTop", "SceneHole", "digHole"},
        {Stage::InRootRoom, "ItemShovelBottom", "SceneHole", "digHole"},
        {Stage::BoxAndKeyHeld, "", "SceneShelf", "keyhole"},
        {Stage::BoxAndKeyHeld, "ItemBox", "SceneShelf", "keyhole"},
        {Stage::ShelfOpen, "", "SceneShelf", "boxSpot"},
        {Stage::ShelfOpen, "ItemRock", "SceneShelf", "boxSpot"},
        {Stage::ExitKeyHeld, "", "SceneExit", "key"},
        {Stage::ExitKeyHeld, "ItemShelfBoxKey", "SceneExit", "key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + "/" + c.spot + " with " + (*c.item ? c.item : "nothing") + " selected");
        // playTo counts on an untouched room, so every case begins with a new one.
        restart();
        playTo(c.stage);
        expectIgnored(c.item, c.scene, c.spot, 1000);
    }
}

// The acid comes 300 ms after the last of the three, in every order, with or without sound.
TEST_F(Room11Test, TheAcidFollowsTheThirdIngredientInAnyOrder) {
    std::vector<std::string> order = {"ItemSulfur", "ItemWater", "ItemWood"};
    // next_permutation goes through all orders only when it begins with the smallest one. Sorted,
    // the three names give 6 orders, each played with and without sound, 12 rooms in all.
    std::sort(order.begin(), order.end());
    do {
        for (bool soundsOn : {true, false}) {
            SCOPED_TRACE(order[0] + ", " + order[1] + ", " + order[2] + (soundsOn ? ", sounds on" : ", sounds off"));
            // The sound setting is global and not part of the room, so it is set before the
            // restart and turned back on after the loops.
            escapes::SoundManager::setSoundsEnabled(soundsOn);
            restart();
            playTo(Stage::IngredientsHeld);
            go("table");
            Ref acid = part("SceneTable", "acid");
            for (const std::string& item : order) {
                EXPECT_FALSE(acid->visible());
                putOnTable(item);
                // Stops 1 ms short after each ingredient. If the first one already started the
                // wait, the acid would show in the second round, 299 + 299 = 598 ms after it, and
                // the next check would fail.
                timers.advanceBy(Room11::COMPOUND_MS - 1);
                EXPECT_FALSE(acid->visible());
            }
            EXPECT_TRUE(part("SceneTable", "_water")->visible());
            EXPECT_FALSE(isClickable(acid));
            // The last millisecond: from here the acid stands in the water's place, in the
            // close-up and in the cellar's small picture alike.
            timers.advanceBy(1);
            EXPECT_TRUE(acid->visible());
            EXPECT_FALSE(part("SceneTable", "_water")->visible());
            EXPECT_TRUE(part(main(), "_tableAcid")->visible());
            EXPECT_FALSE(part(main(), "_tableWater")->visible());
            // Of the three spots just the water's goes away; the other two remain clickable beside
            // the acid.
            EXPECT_FALSE(part("SceneTable", "waterSpot")->visible());
            EXPECT_TRUE(isClickable(part("SceneTable", "leftBottle")));
            EXPECT_TRUE(isClickable(part("SceneTable", "woodSpot")));
            press(acid);
            // The rock and the three ingredients are used up by now. The names come in the
            // inventory's order, with the shovel first because it was made earlier.
            EXPECT_EQ(heldNames(), (std::vector<std::string>{"ItemShovel", "ItemAcid"}));
            EXPECT_FALSE(part(main(), "_tableAcid")->visible());
            EXPECT_TRUE(room->brokenInvariants().empty());
        }
    } while (std::next_permutation(order.begin(), order.end()));
    escapes::SoundManager::setSoundsEnabled(true);
}

TEST_F(Room11Test, TheTablesSoundsAndPictures) {
    playTo(Stage::IngredientsHeld);
    go("table");
    struct Step {
        const char* item;
        const char* sound;
        const char* closeUp;
        const char* mainView;
    };
    // The pointers stay valid because the sound names are constants that live as long as the
    // program.
    const Step steps[] = {
        {"ItemSulfur", SULFUR_PUT.c_str(), "_sulfur", "_tableSulfur"},
        {"ItemWood", FIRE_LIT.c_str(), "_wood", "_tableFire"},
        {"ItemWater", PUT_GLASS.c_str(), "_water", "_tableWater"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.item);
        putOnTable(s.item);
        auto heard = soundsStarted();
        // putOnTable selects the item first, and that sound is not the table's.
        std::erase(heard, SELECT);
        EXPECT_EQ(heard, std::vector<std::string>{s.sound});
        EXPECT_FALSE(held(s.item));
        // The clock is never moved in this test, so even after the water, the third ingredient,
        // the acid has not yet replaced the picture looked for.
        EXPECT_TRUE(part("SceneTable", s.closeUp)->visible());
        EXPECT_TRUE(part(main(), s.mainView)->visible());
    }
}

TEST_F(Room11Test, TheCauldronLeadsThroughOnlyOnceTheAcidIsIn) {
    playTo(Stage::AcidHeld);
    back();
    go("cook");
    // A wrong item does nothing while the cauldron is shut. Once it is open, the same press with
    // the same item goes through, as the loop below shows.
    select("ItemShovel");
    press(part("SceneCook", "cauldron"));
    EXPECT_EQ(activeScene(), "SceneCook");
    // Clicking the selected item lets go of it again, so the acid can be selected next without
    // trying to combine the two.
    clickItem("ItemShovel");
    soundsStarted();
    use("ItemAcid", "SceneCook", "cauldron");
    auto heard = soundsStarted();
    std::erase(heard, SELECT);
    EXPECT_EQ(heard, std::vector<std::string>{POUR});
    EXPECT_EQ(activeScene(), "SceneCook") << "pouring does not go through yet";
    EXPECT_TRUE(part("SceneCook", "_cook")->visible());
    EXPECT_TRUE(part(main(), "_cookOpen")->visible());
    // Once open, the cauldron is a plain way through: it works with an item selected and with
    // none, and does not use the item up.
    for (const char* item : {"ItemShovel", ""}) {
        SCOPED_TRACE(*item ? item : "nothing selected");
        if (*item) select(item);
        press(part("SceneCook", "cauldron"));
        EXPECT_EQ(activeScene(), "SceneHiddenRoom");
        EXPECT_TRUE(held("ItemShovel"));
        if (*item) clickItem(item);
        back();
        EXPECT_EQ(activeScene(), "SceneCook");
    }
}

TEST_F(Room11Test, TheShovelsHalvesCombineAndDig) {
    playTo(Stage::Start);
    go("shovelTop");
    EXPECT_FALSE(part(main(), "shovelTop")->visible());
    takeIn("shovelBottom", "SceneShovelBottom", "shovelBottom");
    EXPECT_FALSE(part(main(), "_shovelBottom")->visible());
    EXPECT_TRUE(isClickable(part(main(), "shovelBottom"))) << "the way to the close-up stays";
    // The bottom half is selected first here and the top half first in playTo, so the two halves
    // are shown to join from either side.
    select("ItemShovelBottom");
    soundsStarted();
    clickItem("ItemShovetTop");
    auto heard = soundsStarted();
    // The selection's sound was already cleared above; what may come with the new shovel is its
    // pick-up sound, which is not the point here.
    std::erase(heard, PICK_UP);
    EXPECT_EQ(heard, std::vector<std::string>{COMBINE});
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemShovel"});
    EXPECT_TRUE(room->brokenInvariants().empty());
}

TEST_F(Room11Test, DiggingShowsTheHoleInBothViewsAndTheBox) {
    playTo(Stage::InRootRoom);
    press(part("SceneHiddenRoom", "digSpot"));
    // The box must not be reachable before the digging, although the player already stands in the
    // hole's view.
    EXPECT_FALSE(isClickable(part("SceneHole", "box")));
    soundsStarted();
    use("ItemShovel", "SceneHole", "digHole");
    auto heard = soundsStarted();
    std::erase(heard, SELECT);
    EXPECT_EQ(heard, std::vector<std::string>{SHOVEL});
    EXPECT_FALSE(held("ItemShovel"));
    EXPECT_FALSE(part("SceneHole", "digHole")->mouseEnabled());
    EXPECT_TRUE(part("SceneHole", "_open")->visible());
    EXPECT_TRUE(part("SceneHiddenRoom", "_hole")->visible());
    EXPECT_FALSE(part("SceneHiddenRoom", "_open")->visible()) << "the tree is still shut";
    press(part("SceneHole", "box"));
    // The shovel is used up by one dig and the acid by the pouring, so the box is left as the sole
    // item.
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemBox"});
    EXPECT_FALSE(isClickable(part("SceneHole", "box")));
}

// Clicks on one twig from its first frame, and the frame it then stands on.
TEST_F(Room11Test, ATwigStepsOnAndWrapsToItsFirstFrame) {
    playTo(Stage::InRootRoom);
    press(part("SceneHiddenRoom", "tree"));
    // A twig has four frames: the fourth click brings it from 4 back to 1, and the fifth shows
    // that it then goes on as before.
    const int framesAfter[] = {2, 3, 4, 1, 2};
    for (int clicks = 0; clicks < 5; ++clicks) {
        press(stick(3));
        EXPECT_EQ(frameOf(3), framesAfter[clicks]) << clicks + 1 << " clicks";
        EXPECT_EQ(distantFrameOf(3), framesAfter[clicks]) << "the root room's tree turns the same twig";
        // The second click puts s3 on its right frame, 3, yet just the twig's own sound is heard,
        // because the other six are still wrong.
        EXPECT_EQ(soundsStarted(), std::vector<std::string>{PLANT});
    }
    for (int n : {1, 2, 4, 5, 6, 7}) {
        EXPECT_EQ(frameOf(n), 1) << "s" << n << " did not move";
        EXPECT_EQ(distantFrameOf(n), 1) << "_s" << n << " did not move";
    }
}

TEST_F(Room11Test, TheTwigsSetRightOpenTheTreeAndThenStay) {
    playTo(Stage::InRootRoom);
    press(part("SceneHiddenRoom", "tree"));
    // s7 stepped past its right frame, then every other twig set right.
    press(stick(7));
    press(stick(7));
    // s7 now stands on frame 3, one past its right frame 2. Setting the other six right must
    // therefore leave the tree shut.
    for (int n = 1; n <= 6; ++n)
        for (int i = 0; i < CLICKS_TO_RIGHT[n - 1]; ++i) press(stick(n));
    // Two more clicks take s7 from 3 to 4 and on to 1. The tree stays shut on both, with the six
    // others already right.
    press(stick(7));
    press(stick(7));
    EXPECT_EQ(frameOf(7), 1);
    EXPECT_FALSE(part("SceneTree", "key")->visible());
    EXPECT_FALSE(part("SceneHiddenRoom", "_open")->visible());
    soundsStarted();
    press(stick(7));
    // The order matters: first the twig's own sound, then the tree's opening, both from this one
    // click.
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{PLANT, STONE_DRAWER}));
    EXPECT_TRUE(part("SceneTree", "_holeOpen")->visible());
    EXPECT_TRUE(part("SceneHiddenRoom", "_open")->visible()) << "the root room's tree opens too";
    const auto frames = [this] {
        std::vector<int> out;
        for (int n = 1; n <= 7; ++n) out.push_back(frameOf(n));
        return out;
    };
    // Each frame is the twig's clicks plus one, since they start on frame 1: three clicks put s2
    // on frame 4.
    EXPECT_EQ(frames(), (std::vector<int>{2, 4, 3, 2, 4, 3, 2}));
    for (int n = 1; n <= 7; ++n) EXPECT_EQ(distantFrameOf(n), frameOf(n)) << "_s" << n;
    for (int n = 1; n <= 7; ++n) {
        EXPECT_FALSE(isClickable(stick(n))) << "s" << n;
        // The twigs no longer take clicks, so they are tapped instead of pressed; neither frame
        // nor sound may follow.
        tap(stick(n));
    }
    EXPECT_EQ(frames(), (std::vector<int>{2, 4, 3, 2, 4, 3, 2}));
    EXPECT_TRUE(soundsStarted().empty());
    press(part("SceneTree", "key"));
    // The shovel is still held because nothing has been dug in this test.
    EXPECT_EQ(heldNames(), (std::vector<std::string>{"ItemShovel", "ItemShelfBoxKey"}));
    EXPECT_FALSE(isClickable(part("SceneTree", "key")));
}

// The cupboard's box place wakes when the padlock's sound has ended (at once without sound).
TEST_F(Room11Test, TheCupboardOpensAfterThePadlock) {
    for (bool soundsOn : {true, false}) {
        SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
        escapes::SoundManager::setSoundsEnabled(soundsOn);
        restart();
        playTo(Stage::BoxAndKeyHeld);
        go("shelf");
        Ref boxSpot = part("SceneShelf", "boxSpot");
        use("ItemShelfBoxKey", "SceneShelf", "keyhole");
        EXPECT_TRUE(part("SceneShelf", "_shelfKey")->visible());
        EXPECT_FALSE(part("SceneShelf", "keyhole")->mouseEnabled());
        // Without sound there is nothing to wait for and the cupboard is open already, so this
        // middle part exists only with sounds on.
        if (soundsOn) {
            auto heard = soundsStarted();
            std::erase(heard, SELECT);
            EXPECT_EQ(heard, std::vector<std::string>{PADLOCK});
            // 50 ms into the padlock's sound: the key is turned, but the cupboard must still be
            // shut.
            timers.advanceBy(50);
            EXPECT_FALSE(part("SceneShelf", "_open")->visible());
            EXPECT_FALSE(isClickable(boxSpot));
            select("ItemBox");
            tap(boxSpot);
            EXPECT_TRUE(held("ItemBox")) << "the box cannot go in before the cupboard opens";
            // Lets go of the box, so that nothing is selected when it is put in for real below.
            clickItem("ItemBox");
            settle();
            heard = soundsStarted();
            std::erase(heard, SELECT);
            EXPECT_EQ(heard, std::vector<std::string>{CLOSET_OPEN});
        }
        EXPECT_TRUE(part("SceneShelf", "_open")->visible());
        EXPECT_TRUE(part(main(), "_shelfOpen")->visible());
        EXPECT_TRUE(isClickable(boxSpot));
        // The box's place and the box itself wake one after the other: the place when the cupboard
        // opens, the box once it has been set in.
        EXPECT_FALSE(isClickable(part("SceneShelf", "box"))) << "no box to open yet";
        use("ItemBox", "SceneShelf", "boxSpot");
        EXPECT_FALSE(held("ItemBox"));
        EXPECT_TRUE(part("SceneShelf", "_boxPlaced")->visible());
        EXPECT_TRUE(part(main(), "_shelfBox")->visible());
        EXPECT_FALSE(boxSpot->mouseEnabled());
        EXPECT_FALSE(part("SceneShelf", "key")->visible());
    }
    escapes::SoundManager::setSoundsEnabled(true);
}

// --- the pictures ---------------------------------------------------------------

// The stage drawn as the player sees it, pixel by pixel, to look at what the art shows.
class Room11Picture : public Room11Test {
protected:
    struct Image {
        std::vector<uint32_t> pixels;
        // Pixels lie row by row, 800 to a row, so (10, 2) is at 2 * 800 + 10 = 1610. Nothing
        // checks the range: x must stay below 800 and y below 405.
        uint32_t at(int x, int y) const { return pixels[std::size_t(y) * 800 + std::size_t(x)]; }
        static int red(uint32_t p) { return int((p >> 16) & 255); }
        static int green(uint32_t p) { return int((p >> 8) & 255); }
        static int blue(uint32_t p) { return int(p & 255); }
        // Brightness from 0 to 255, weighted 3, 6 and 1 because green looks brightest to the eye:
        // pure green gives 255 * 6 / 10 = 153, pure blue just 25.
        static int luma(uint32_t p) { return (red(p) * 3 + green(p) * 6 + blue(p)) / 10; }
        // Whether the two pictures agree everywhere in x0..x1, y0..y1 (ends excluded).
        bool sameIn(const Image& other, int x0, int y0, int x1, int y1) const {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (at(x, y) != other.at(x, y)) return false;
            return true;
        }
    };
    Image draw() {
        // The renderer lives only during this call, so the pixels are copied out and two pictures
        // can be kept and compared.
        runtime::Renderer renderer;
        renderer.render(*stage, 800, 405);
        cairo_surface_t* s = renderer.surface();
        // Cairo may still hold back drawing; it must be flushed before the surface's memory is
        // read directly.
        cairo_surface_flush(s);
        Image image{std::vector<uint32_t>(800 * 405)};
        for (int y = 0; y < 405; ++y) {
            // The stride is in bytes and may be longer than 800 pixels, so rows are found by
            // stride and copied one at a time instead of in one block.
            auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) +
                                                    std::size_t(y) * cairo_image_surface_get_stride(s));
            std::copy(row, row + 800, image.pixels.begin() + std::ptrdiff_t(y) * 800);
        }
        return image;
    }
    // Shows the parts directly without playing the steps, so the room's own state does not follow.
    // What was shown stays shown, and each later picture adds to the one before.
    void showIn(const std::string& sceneClass, std::initializer_list<const char*> children) {
        for (const char* child : children) part(sceneClass, child)->setVisible(true);
    }
};

// The open cupboard's middle shelf shows where the box goes: an outline as wide
// as the box itself and, where the box's brass leaf comes, a brass leaf mark.
TEST_F(Room11Picture, TheBoxsPlaceIsOutlinedAtTheBoxsSize) {
    go("shelf");
    showIn("SceneShelf", {"_open"});
    const Image open = draw();
    // The placed box's body spans x 270 to 380; look along its height, across the cupboard's inside.
    int left = 800, right = -1;
    // Finds the leftmost and rightmost bright pixel. If none is bright, left stays 800 and right
    // stays -1, and both checks below fail.
    for (int y = 215; y < 256; ++y)
        for (int x = 232; x < 418; ++x)
            if (Image::luma(open.at(x, y)) > 110) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    // Three pixels of play each way, so the left edge may lie from 268 to 274.
    EXPECT_NEAR(left, 271, 3);
    EXPECT_NEAR(right, 379, 3);
    int brass = 0;
    for (int y = 223; y < 249; ++y)
        for (int x = 312; x < 338; ++x) {
            uint32_t p = open.at(x, y);
            // Counts pixels with strong red and green and little blue. The square is 26 by 26, 676
            // pixels, of which more than 50 must be brass.
            brass += Image::red(p) > 150 && Image::green(p) > 100 && Image::blue(p) < 90;
        }
    EXPECT_GT(brass, 50) << "a brass leaf mark where the box's leaf comes";
}

// The open box's lid stands below the shelf above it, and the iron key turned
// in the cupboard's lock stays on its lock plate.
TEST_F(Room11Picture, TheOpenLidAndTheKeyInTheLockStayInTheirPlaces) {
    go("shelf");
    const Image shut = draw();
    showIn("SceneShelf", {"_shelfKey"});
    const Image keyIn = draw();
    // The lock plate's rectangle, with the far edges excluded as sameIn does. The key must change
    // something inside it and nothing in the wider strips above and below.
    const int plateX0 = 425, plateY0 = 170, plateX1 = 457, plateY1 = 240;
    EXPECT_FALSE(keyIn.sameIn(shut, plateX0, plateY0, plateX1, plateY1)) << "the key shows on the plate";
    EXPECT_TRUE(keyIn.sameIn(shut, 400, 0, 480, plateY0)) << "nothing of the key above the plate";
    EXPECT_TRUE(keyIn.sameIn(shut, 400, plateY1, 480, 405)) << "nothing of the key below the plate";

    showIn("SceneShelf", {"_open", "_boxPlaced"});
    // Taken with the cupboard open and the box in, so the next picture differs from it only by the
    // raised lid and the key in the box.
    const Image boxIn = draw();
    showIn("SceneShelf", {"_boxOpen", "key"});
    const Image boxOpen = draw();
    EXPECT_FALSE(boxOpen.sameIn(boxIn, 270, 155, 380, 190)) << "the lid stands up";
    // The strip just above the lid's area, across the cupboard's width, must match pixel for
    // pixel; a taller lid would show here first.
    EXPECT_TRUE(boxOpen.sameIn(boxIn, 229, 142, 421, 153)) << "the shelf above is not covered";
}

// Once the acid has eaten the hearth's iron door, the hole shows the root room's
// light and the tree's leaves above the cauldron, not an empty dark.
TEST_F(Room11Picture, TheEatenDoorShowsTheLitRootRoomBeyond) {
    go("cook");
    showIn("SceneCook", {"_cook"});
    const Image open = draw();
    int lit = 0, leaves = 0;
    // The part of the hole above the cauldron, 290 by 75 or 21750 pixels. Brightness and leaves
    // are counted apart, so a pixel can count for both.
    for (int y = 134; y < 209; ++y)
        for (int x = 200; x < 490; ++x) {
            uint32_t p = open.at(x, y);
            lit += Image::luma(p) > 140;
            // A leaf pixel has green more than 20 above both red and blue, and above 76 so that
            // near-black does not count: (60, 90, 50) is a leaf, (90, 100, 50) is not.
            leaves += Image::green(p) > Image::red(p) + 20 && Image::green(p) > Image::blue(p) + 20 && Image::green(p) > 76;
        }
    EXPECT_GT(lit, 1000);
    EXPECT_GT(leaves, 200);
}

// The box set in opens on one click, with nothing or with anything selected.
TEST_F(Room11Test, TheBoxOpensOnOneClickWhateverIsSelected) {
    for (const char* item : {"", "ItemRock"}) {
        SCOPED_TRACE(*item ? item : "nothing selected");
        restart();
        playTo(Stage::ShelfOpen);
        use("ItemBox", "SceneShelf", "boxSpot");
        if (*item) {
            // The rock was used up on the sulfur long before this stage, so it has to be put into
            // the inventory specially to have something to select.
            holdStray(item);
            select(item);
        }
        soundsStarted();
        press(part("SceneShelf", "box"));
        // One sound and no more: the selected item causes no reaction of its own.
        EXPECT_EQ(soundsStarted(), std::vector<std::string>{CHEST_OPEN});
        EXPECT_TRUE(part("SceneShelf", "_boxOpen")->visible());
        EXPECT_TRUE(part(main(), "_shelfBoxOpen")->visible());
        EXPECT_FALSE(part("SceneShelf", "box")->mouseEnabled());
        if (*item) {
            EXPECT_TRUE(held(item)) << "the selected item is not used up";
        }
        press(part("SceneShelf", "key"));
        EXPECT_TRUE(held("ItemExitKey"));
        EXPECT_FALSE(isClickable(part("SceneShelf", "key")));
    }
}

// The door's key brings the cellar back after 300 ms, whether the doors' sound has ended or not.
TEST_F(Room11Test, TheExitReturnsToTheCellarAfterTheKey) {
    for (bool soundsOn : {true, false}) {
        SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
        escapes::SoundManager::setSoundsEnabled(soundsOn);
        restart();
        playTo(Stage::ExitKeyHeld);
        // The last stage ends in the cupboard, and the exit is a spot of the main view.
        back();
        go("exit");
        EXPECT_EQ(activeScene(), "SceneExit");
        // Before the key is used the exit leads to the door's close-up and does not end the game.
        EXPECT_EQ(finishedCount, 0);
        use("ItemExitKey", "SceneExit", "key");
        EXPECT_TRUE(part("SceneExit", "_key")->visible());
        EXPECT_TRUE(part(main(), "_exit")->visible());
        EXPECT_TRUE(part("SceneExit", "_doorOpen")->visible());
        const std::size_t started = startCount();
        // Checked 1 ms before the wait ends and again when it ends. This is the same with sounds
        // on and off, so the return depends on the clock and not on the doors' sound.
        timers.advanceBy(Room11::EXIT_RETURN_MS - 1);
        EXPECT_EQ(activeScene(), "SceneExit");
        timers.advanceBy(1);
        EXPECT_EQ(activeScene(), "SceneMain");
        EXPECT_EQ(startCount(), started);
        EXPECT_EQ(finishedCount, 0);
        // The same spot that led to the close-up now ends the room, because the door is open.
        // Coming back to the cellar alone did not finish it.
        go("exit");
        EXPECT_EQ(finishedCount, 1);
    }
    escapes::SoundManager::setSoundsEnabled(true);
}

// An item that leaves the inventory without being used is reported, at each stage it matters.
TEST_F(Room11Test, ALostItemIsReported) {
    struct Case {
        Stage stage;
        const char* item;
    };
    // Each item is paired with a stage at which it is held and still needed; once used, its
    // absence would be no loss.
    const Case cases[] = {
        {Stage::IngredientsHeld, "ItemShovel"},  {Stage::IngredientsHeld, "ItemSulfur"},
        {Stage::IngredientsHeld, "ItemWood"},    {Stage::IngredientsHeld, "ItemWater"},
        {Stage::AcidHeld, "ItemAcid"},           {Stage::BoxAndKeyHeld, "ItemBox"},
        {Stage::BoxAndKeyHeld, "ItemShelfBoxKey"}, {Stage::ExitKeyHeld, "ItemExitKey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        restart();
        playTo(c.stage);
        // Nothing may be reported before the removal, so the line looked for afterwards can come
        // only from it.
        EXPECT_TRUE(room->brokenInvariants().empty());
        // Takes the item straight out of the inventory, past the room's own steps, so that no step
        // records it as used.
        room->inventory().removeItem(held(c.item));
        const auto broken = room->brokenInvariants();
        const std::string line = std::string(c.item) + " is lost: not held, not in the room, not used";
        EXPECT_NE(std::find(broken.begin(), broken.end(), line), broken.end()) << broken.size() << " lines";
    }
    // The halves and the rock, before they are combined or used.
    restart();
    go("shovelTop");
    takeIn("rock", "SceneRock", "rock");
    room->inventory().removeItem(held("ItemShovetTop"));
    room->inventory().removeItem(held("ItemRock"));
    // Two lines for two lost items, so nothing else is reported along with them.
    EXPECT_EQ(room->brokenInvariants().size(), 2u);
}

TEST_F(Room11Test, PendingStepsAreHarmlessAfterTheRoomIsGone) {
    playTo(Stage::IngredientsHeld);
    go("table");
    for (const char* item : {"ItemSulfur", "ItemWood", "ItemWater"}) putOnTable(item);
    // The three ingredients are gone and the acid is not there yet; the room must still count as
    // solvable in this gap.
    EXPECT_TRUE(room->checkSolvable().empty());
    // The room goes while the acid's timer is still running. Letting the waits run out afterwards
    // shows that the late step does not touch the freed room.
    expectRoomFreed();
    settle();
}

// The parameter says whether sounds are on.
class Room11Solution : public Room11Test, public ::testing::WithParamInterface<bool> {};

TEST_P(Room11Solution, FromTheSulfurOutOfTheDoor) {
    const bool soundsOn = GetParam();
    escapes::SoundManager::setSoundsEnabled(soundsOn);
    std::vector<std::string> heard;
    // Collects the sounds since the last reading, without those of handling items. It is called
    // once, at the end, so the whole walk is compared in order.
    auto listen = [&] {
        for (auto& s : soundsStarted())
            if (s != SELECT && s != PICK_UP && s != COMBINE) heard.push_back(s);
    };
    // Drops whatever was heard before the first step.
    soundsStarted();
    go("shovelTop");
    takeIn("shovelBottom", "SceneShovelBottom", "shovelBottom");
    select("ItemShovetTop");
    clickItem("ItemShovelBottom");
    takeIn("rock", "SceneRock", "rock");
    go("brokenSulfur");
    use("ItemRock", "SceneBrokenSulfur", "sulfur");
    press(part("SceneBrokenSulfur", "brokenSulfur"));
    back();
    takeIn("burningWood", "SceneBurningWood", "burningWood");
    takeIn("shelfWater", "SceneShelfWater", "water");
    go("table");
    for (const char* item : {"ItemSulfur", "ItemWood", "ItemWater"}) putOnTable(item);
    timers.advanceBy(Room11::COMPOUND_MS);
    press(part("SceneTable", "acid"));
    back();
    go("cook");
    use("ItemAcid", "SceneCook", "cauldron");
    press(part("SceneCook", "cauldron"));
    // Here the tree comes before the hole, so the stone drawer is expected before the shovel in
    // the list below.
    press(part("SceneHiddenRoom", "tree"));
    setSticksRight();
    press(part("SceneTree", "key"));
    back();
    press(part("SceneHiddenRoom", "digSpot"));
    use("ItemShovel", "SceneHole", "digHole");
    press(part("SceneHole", "box"));
    // Up from the hole to the root room, the cauldron and the cellar.
    back();
    back();
    back();
    go("shelf");
    use("ItemShelfBoxKey", "SceneShelf", "keyhole");
    // The cupboard must have opened before the box can go in; with sounds on that takes until the
    // padlock's sound ends.
    settle();
    use("ItemBox", "SceneShelf", "boxSpot");
    press(part("SceneShelf", "box"));
    press(part("SceneShelf", "key"));
    back();
    go("exit");
    use("ItemExitKey", "SceneExit", "key");
    timers.advanceBy(Room11::EXIT_RETURN_MS);
    go("exit");
    listen();
    EXPECT_EQ(finishedCount, 1);
    // Leaving also takes the room off the stage.
    EXPECT_EQ(room->parent(), nullptr);

    std::vector<std::string> expected;
    if (soundsOn) {
        expected = {STONE_BREAK, SULFUR_PUT, FIRE_LIT, PUT_GLASS, POUR};
        // One sound per click on a twig, 13 being the sum of CLICKS_TO_RIGHT; a change to that
        // table must be followed here.
        expected.insert(expected.end(), 13, PLANT);
        expected.insert(expected.end(), {STONE_DRAWER, SHOVEL, PADLOCK, CLOSET_OPEN, WOOD_PLACE_SOFT, CHEST_OPEN,
                                         DOORS_OPEN});
    }
    // With sounds off the list stays empty, so the same walk must be silent and still end the
    // room.
    EXPECT_EQ(heard, expected);

    // The waits run out before the room is freed here; the opposite order has its own test above.
    settle();
    expectRoomFreed();
    escapes::SoundManager::setSoundsEnabled(true);
}

// Bool() runs the walk once with false and once with true. The names replace the plain index in
// the test's name, and GoogleTest allows only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Sounds, Room11Solution, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SoundsOn" : "SoundsOff"; });

}  // namespace
