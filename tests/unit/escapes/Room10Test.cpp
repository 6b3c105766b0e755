// Room 10, the alchemist's cellar, played through its own art: the flask on
// the burner, the candle, the pours and their series of three (and the second
// a failed mix stays on show), the jar and the hammer, the chest's nine buttons.
#include "LevelTestSupport.h"

#include <string>
#include <vector>

#include "levels/Room10.h"

using leveltest::LevelTest;
using leveltest::Ref;

namespace {

// Plays Room 10 through clicks on its scenes and compares pictures, colours, held items and the
// sounds started with what each step should give. The helpers chain the steps: the flask is put on
// the burner and lit, the inks are gathered from jar, chest and table, and then three pours make a
// mix. Two cyan and one magenta open the shaft that finishes the room; another mix is emptied
// after a pause on a timer, which the tests advance by hand. Reading the sound list empties it, so
// tests read it once beforehand to drop what the preparation caused.
const std::string POT = "shared/sounds/SoundPot";
const std::string FIRE_LIT = "shared/sounds/SoundFireLit";
const std::string POUR = "shared/sounds/SoundLiquidPour";
const std::string WOOD_OPEN = "shared/sounds/SoundWoodOpen";
const std::string GLASS_BREAK = "shared/sounds/SoundGlassBreak";
const std::string BUTTON = "shared/sounds/SoundButton";
const std::string CHEST_OPEN = "shared/sounds/SoundChestOpen";
const std::string SELECT = "shared/sounds/SoundSelect";
const std::string PICK_UP = "shared/sounds/SoundPickUpItem";

// On a grid of three by three, numbered row by row, this runs clockwise round the edge from 1 and
// ends in the middle at 5.
const std::vector<int> ORDER_1 = {1, 2, 3, 6, 9, 8, 7, 4, 5};  // button numbers, l1 .. l9
// The first order read backwards, from the middle out to button 1.
const std::vector<int> ORDER_2 = {5, 4, 7, 8, 9, 6, 3, 2, 1};

runtime::ColorTransform tint(int r, int g, int b) {
    runtime::ColorTransform t;
    // Turns a 0 to 255 colour into multipliers: 255 leaves a channel as it is, and 92 scales it to
    // about 0.36. Alpha and the offsets keep their defaults, so comparing against this also checks
    // that those are untouched.
    t.redMultiplier = r / 255.0;
    t.greenMultiplier = g / 255.0;
    t.blueMultiplier = b / 255.0;
    return t;
}

// How far the room has been played.
enum class Stage { Start, FlameLit, InksHeld };

// The fixture plays from the main view: most helpers begin there, and go presses spots in
// SceneMain. The chest is a modal view and no scene of the room, so it is reached through
// chestView, which openChestView fills. The chest and button helpers need that call first, and
// again after a restart.
class Room10Test : public LevelTest<Room10> {
protected:
    Ref main() const { return scene("SceneMain"); }
    Ref chest() const { return chestView; }
    Ref button(int number) const { return part(chestView, "l" + std::to_string(number)); }
    // Two parts differ by the underscore: "liquid" is the spot that takes the pours, and "_liquid"
    // is the picture that shows and carries the mix's colour.
    Ref liquidSpot() const { return part("SceneMainBottle", "liquid"); }
    Ref liquidInside() const { return part("SceneMainBottle", "_liquid"); }

    void back() { press(room->backButton()); }
    void modalBack() { press(escapes::ModalManager::topBackButton()); }
    void go(const std::string& spot) { press(part(main(), spot)); }

    void openChestView() {
        go("chest");
        chestView = escapes::ModalManager::topView();
        // ASSERT leaves just this helper and not the test that called it, so the failure is
        // recorded while the caller carries on.
        ASSERT_TRUE(chestView);
        ASSERT_EQ(chestView->shortClassName(), "SceneChest");
    }
    void pressButtons(const std::vector<int>& numbers) {
        for (int n : numbers) press(button(n));
    }
    std::vector<double> buttonAlphas() const {
        std::vector<double> out;
        for (int n = 1; n <= 9; ++n) out.push_back(button(n)->alpha());
        return out;
    }
    static std::vector<double> lit(const std::vector<int>& numbers) {
        std::vector<double> out(9, 0.0);
        // Button numbers start at 1 and the list at 0, so button 9 is entry 8. The order of the
        // numbers passed in does not matter, as the result is by button.
        for (int n : numbers) out[n - 1] = 1.0;
        return out;
    }

    // The flask on the burner and the candle's flame under it; ends in the main view.
    void lightTheFlame() {
        // The order is forced by the room: the zoom spot on the burner takes no clicks until the
        // flask stands there, and the candle has to be selected before the wick is pressed.
        go("mainBottleStart");
        select("ItemMainBottle");
        go("mainBottlePlace");
        go("candle");
        go("mainBottleZoom");
        select("ItemCandle");
        press(part("SceneMainBottle", "lightUp"));
        back();
    }
    // The magenta ink from the jar and the cyan from the chest (opened in
    // `order`), and the yellow from the table if asked; ends in the main view.
    void gatherInks(const std::vector<int>& order, bool takeYellow) {
        if (takeYellow) go("yellow");
        // The hammer comes first because it breaks the jar, and the magenta bottle behind it takes
        // no clicks until then. The chest comes last, and its bottle is freed by the complete
        // button order.
        go("books");
        press(part("SceneBooks", "hammer"));
        back();
        go("leftBottle");
        select("ItemHammer");
        press(part("SceneLeftBottle", "jar"));
        press(part("SceneLeftBottle", "bottle"));
        back();
        openChestView();
        pressButtons(order);
        press(part(chestView, "bottle"));
        modalBack();
    }

    // Plays the room up to `stage`, ending in the main view (or on the burner
    // for FlameLit and later).
    void playTo(Stage stage) {
        // The stages are compared by their order in the enum, so asking for InksHeld plays
        // FlameLit first. A new stage has to be put at its place in that order.
        if (stage >= Stage::FlameLit) {
            lightTheFlame();
            ASSERT_TRUE(part("SceneMainBottle", "_flames")->visible());
        }
        if (stage >= Stage::InksHeld) {
            gatherInks(ORDER_1, true);
            ASSERT_TRUE(held("ItemBottleCyan") && held("ItemBottleMagenta") && held("ItemBottleYellow"));
        }
        if (stage >= Stage::FlameLit) go("mainBottleZoom");
        // Drops the sounds of the preparation, so that a test hears just its own steps.
        soundsStarted();
    }
    // One pour with the given ink selected ("" for none); leaves it unselected.
    void pour(const std::string& ink) {
        if (!ink.empty()) select(ink);
        press(liquidSpot());
        // Clicking the item again takes the selection off, so the next pour starts from none. The
        // check is needed because the pour that opens the shaft puts the inks away, and then there
        // is no item left to click.
        if (!ink.empty() && room->inventory().selectedItem()) clickItem(ink);
    }

    Ref chestView;
};

TEST_F(Room10Test, TheColourOfAMixFollowsThePours) {
    struct Case {
        int cyan, magenta, yellow;
        Core::RGB rgb;
    };
    // Each ink darkens one channel: cyan red, magenta green and yellow blue. A channel goes 255,
    // 174, 92, 11 for none to three pours, so two cyan and one magenta give 92, 174, 255.
    const Case cases[] = {
        {0, 0, 0, {255, 255, 255}}, {1, 0, 0, {174, 255, 255}}, {2, 0, 0, {92, 255, 255}},
        {3, 0, 0, {11, 255, 255}},  {2, 1, 0, {92, 174, 255}},  {1, 1, 1, {174, 174, 174}},
        {0, 2, 1, {255, 92, 174}},  {0, 0, 3, {255, 255, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cyan) + " cyan, " + std::to_string(c.magenta) + " magenta, " +
                     std::to_string(c.yellow) + " yellow");
        EXPECT_EQ(Room10::mixColor(c.cyan, c.magenta, c.yellow), c.rgb);
    }
    auto t = Room10::tintFor({92, 174, 255});
    EXPECT_EQ(t, tint(92, 174, 255));
    EXPECT_EQ(t.alphaMultiplier, 1);
    EXPECT_EQ(t.redOffset, 0);
}

TEST_F(Room10Test, StartsInTheCellarWithTheTargetColourShownTwice) {
    EXPECT_EQ(room->className(), "Room10");
    std::vector<std::string> scenes;
    for (const Ref& s : room->roomArea()->children()) {
        scenes.push_back(s->shortClassName());
        // Every scene but the main one must lead back to the main view. The chest is missing from
        // the list below because it opens as a modal layer.
        if (s != main()) {
            EXPECT_EQ(room->backSceneOf(s), main()) << s->shortClassName();
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"SceneMain", "SceneShaft", "SceneMainBottle", "SceneLeftBottle",
                                                "SceneBooks"}));
    EXPECT_EQ(activeScene(), "SceneMain");
    // The colour to aim for is the one that two cyan and one magenta make, 92, 174, 255, so the
    // player can read the recipe from it.
    EXPECT_EQ(part(main(), "_coverColor")->colorTransform(), tint(92, 174, 255));
    EXPECT_EQ(part("SceneShaft", "_colorDisplay")->colorTransform(), tint(92, 174, 255));

    expectPictures({
        {"SceneMain", "_shaftOpen", false},      {"SceneMain", "_leftDestroyed", false},
        {"SceneMain", "_liquid", false},         {"SceneMain", "_mainBottleEnd", false},
        {"SceneMain", "_hammer", true},          {"SceneShaft", "_shaftOpen", false},
        {"SceneMainBottle", "_flames", false},   {"SceneMainBottle", "_liquid", false},
        {"SceneLeftBottle", "_destroyed", false}, {"SceneLeftBottle", "_noBottle", false},
    });
    EXPECT_FALSE(isClickable(part(main(), "mainBottleZoom"))) << "no flask on the burner yet";
    EXPECT_FALSE(isClickable(part("SceneShaft", "shaft")));
    // The jar and the bottle are click areas with alpha 0. The bottle has its mouse input off as
    // well, so that it cannot be taken through the unbroken jar.
    EXPECT_EQ(part("SceneLeftBottle", "jar")->alpha(), 0);
    EXPECT_EQ(part("SceneLeftBottle", "bottle")->alpha(), 0);
    EXPECT_FALSE(part("SceneLeftBottle", "bottle")->mouseEnabled());

    openChestView();
    EXPECT_EQ(chest()->x(), 0) << "the chest view is not centred";
    EXPECT_EQ(chest()->y(), 0);
    EXPECT_EQ(buttonAlphas(), lit({}));
    EXPECT_FALSE(part(chest(), "_c1")->visible());
    EXPECT_FALSE(part(chest(), "_c2")->visible());
    EXPECT_FALSE(isClickable(part(chest(), "bottle")));
    modalBack();

    const std::pair<const char*, const char*> ways[] = {
        {"books", "SceneBooks"}, {"leftBottle", "SceneLeftBottle"}, {"shaft", "SceneShaft"}};
    for (auto& [spot, target] : ways) {
        go(spot);
        EXPECT_EQ(activeScene(), target);
        back();
        EXPECT_EQ(activeScene(), "SceneMain");
    }
}

// A spot that wants one item selected ignores every other item and none.
TEST_F(Room10Test, SpotsIgnoreAWrongItemOrNone) {
    struct Case {
        const char* item;  // "" for none selected
        const char* scene;
        const char* spot;
    };
    const Case cases[] = {
        {"", "SceneMain", "mainBottlePlace"},
        {"ItemCandle", "SceneMain", "mainBottlePlace"},
        {"ItemHammer", "SceneMain", "mainBottlePlace"},
        {"", "SceneLeftBottle", "jar"},
        {"ItemCandle", "SceneLeftBottle", "jar"},
        {"ItemMainBottle", "SceneLeftBottle", "jar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.spot) + " with " + (*c.item ? c.item : "nothing") + " selected");
        // A fresh room for each case, with flask, candle and hammer all picked up, so the selected
        // item is the one thing that varies.
        restart();
        go("mainBottleStart");
        go("candle");
        go("books");
        press(part("SceneBooks", "hammer"));
        back();
        if (std::string(c.scene) == "SceneLeftBottle") go("leftBottle");
        if (*c.item) select(c.item);
        soundsStarted();
        auto before = snapshot();
        press(part(c.scene, c.spot));
        // Lets timed work of up to a second run before the comparison, so a delayed effect of the
        // wrong item would show too.
        timers.advanceBy(1000);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(soundsStarted().empty());
    }
    // The wick of the burner wants the candle.
    for (const char* item : {"", "ItemHammer"}) {
        SCOPED_TRACE(std::string("lightUp with ") + (*item ? item : "nothing"));
        restart();
        go("mainBottleStart");
        select("ItemMainBottle");
        // Here the flask has to stand on the burner, since the wick is in the close view that
        // opens from there. The candle is held in both cases but left unselected.
        go("mainBottlePlace");
        go("candle");
        go("books");
        press(part("SceneBooks", "hammer"));
        back();
        go("mainBottleZoom");
        if (*item) select(item);
        soundsStarted();
        auto before = snapshot();
        press(part("SceneMainBottle", "lightUp"));
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(soundsStarted().empty());
    }
}

TEST_F(Room10Test, TheFlaskGoesOnTheBurnerAndTheCandleLightsIt) {
    go("mainBottleStart");
    EXPECT_FALSE(part(main(), "mainBottleStart")->visible());
    select("ItemMainBottle");
    soundsStarted();
    go("mainBottlePlace");
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{POT});
    EXPECT_FALSE(held("ItemMainBottle"));
    EXPECT_TRUE(part(main(), "_mainBottleEnd")->visible());
    // The place gives up its mouse input once the flask is on it, and the zoom spot takes over as
    // the way to the burner.
    EXPECT_FALSE(part(main(), "mainBottlePlace")->mouseEnabled());
    ASSERT_TRUE(isClickable(part(main(), "mainBottleZoom")));

    go("candle");
    go("mainBottleZoom");
    EXPECT_EQ(activeScene(), "SceneMainBottle");
    select("ItemCandle");
    soundsStarted();
    press(part("SceneMainBottle", "lightUp"));
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{FIRE_LIT});
    EXPECT_FALSE(held("ItemCandle"));
    EXPECT_TRUE(part("SceneMainBottle", "_flames")->visible());
    EXPECT_FALSE(isClickable(part("SceneMainBottle", "lightUp")));
}

TEST_F(Room10Test, APourBeforeTheFlameDoesNothing) {
    go("mainBottleStart");
    select("ItemMainBottle");
    go("mainBottlePlace");
    go("yellow");
    go("mainBottleZoom");
    for (const char* ink : {"", "ItemBottleYellow"}) {
        SCOPED_TRACE(*ink ? ink : "nothing selected");
        if (*ink) select(ink);
        soundsStarted();
        auto before = snapshot();
        // Four presses are more than one series, and the 2000 ms that follow outlast the pause
        // after a failed mix. Pours counted in secret would therefore show up as a tint, a sound
        // or a changed snapshot.
        for (int i = 0; i < 4; ++i) press(liquidSpot());
        timers.advanceBy(2000);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(soundsStarted().empty());
        EXPECT_TRUE(liquidInside()->colorTransform().isIdentity());
    }
}

// Series of three pours: which open the shaft, and which fail.
TEST_F(Room10Test, OnlyTwoCyanAndOneMagentaOpenTheShaft) {
    struct Case {
        std::vector<std::string> pours;
        bool opens;
    };
    const std::string C = "ItemBottleCyan", M = "ItemBottleMagenta", Y = "ItemBottleYellow";
    // The order of the pours does not matter, but the count does. A pour with nothing selected
    // uses up one of the three, so cyan, none, magenta fails although its inks are part of the
    // recipe.
    const Case cases[] = {
        {{C, C, M}, true},  {{C, M, C}, true},  {{M, C, C}, true},  {{C, C, C}, false},
        {{C, M, Y}, false}, {{C, C, Y}, false}, {{Y, C, M}, false}, {{C, "", M}, false},
        {{M, M, C}, false}, {{"", "", ""}, false},
    };
    for (const Case& c : cases) {
        std::string name;
        for (auto& p : c.pours) name += (p.empty() ? std::string("none") : leveltest::shortName(p)) + " ";
        SCOPED_TRACE(name);
        restart();
        playTo(Stage::InksHeld);
        for (std::size_t i = 0; i < c.pours.size(); ++i) {
            pour(c.pours[i]);
            EXPECT_TRUE(liquidInside()->visible());
        }
        auto heard = soundsStarted();
        // The number of selection sounds depends on the inks used and on whether the last one had
        // to be unselected, so they are left out of the comparison.
        std::erase(heard, SELECT);
        std::vector<std::string> expected(3, POUR);
        // The opening sound is expected last, after the third pour's own sound.
        if (c.opens) expected.push_back(WOOD_OPEN);
        EXPECT_EQ(heard, expected);
        EXPECT_EQ(part(main(), "_shaftOpen")->visible(), c.opens);
        EXPECT_EQ(part("SceneShaft", "_shaftOpen")->visible(), c.opens);
        EXPECT_EQ(part("SceneShaft", "shaft")->mouseEnabled(), c.opens);
        EXPECT_FALSE(liquidSpot()->mouseEnabled()) << "no pour right after a series";
        if (c.opens) {
            EXPECT_EQ(liquidInside()->colorTransform(), tint(92, 174, 255));
            EXPECT_TRUE(room->inventory().items().empty()) << "all three inks are put away";
            // Five times the pause of a failed mix, so an emptying that was wrongly scheduled for
            // the right mix would have run by now.
            timers.advanceBy(5000);
            EXPECT_FALSE(liquidSpot()->mouseEnabled()) << "the right mix stays for good";
            EXPECT_TRUE(liquidInside()->visible());
        }
        // Opening the shaft does not end the room; that takes a click on the shaft itself.
        EXPECT_EQ(finishedCount, 0);
    }
}

TEST_F(Room10Test, TheLiquidIsTintedAfterEveryPour) {
    playTo(Stage::InksHeld);
    pour("ItemBottleMagenta");
    // One magenta lowers green to 174. The yellow further down lowers blue by the same step, which
    // gives 255, 174, 174.
    EXPECT_EQ(liquidInside()->colorTransform(), tint(255, 174, 255));
    pour("");
    EXPECT_EQ(liquidInside()->colorTransform(), tint(255, 174, 255)) << "a pour with nothing adds no ink";
    pour("ItemBottleYellow");
    EXPECT_EQ(liquidInside()->colorTransform(), tint(255, 174, 174));
}

// The room view's flask shows the close view's ink, in its colour, after every pour.
TEST_F(Room10Test, TheRoomViewsFlaskShowsTheSameInk) {
    playTo(Stage::InksHeld);
    // The inks are poured one after the other without a restart, so the second round compares a
    // mix and not a single colour.
    for (const char* ink : {"ItemBottleCyan", "ItemBottleMagenta"}) {
        pour(ink);
        EXPECT_TRUE(part(main(), "_flaskInk")->visible()) << ink;
        EXPECT_EQ(part(main(), "_flaskInk")->colorTransform(), liquidInside()->colorTransform()) << ink;
    }
}

// A failed series shows its mix for 1000 ms, taking no pours, then the flask is emptied.
TEST_F(Room10Test, AFailedMixStaysASecondThenANewSeriesStarts) {
    // Both settings run the same steps, as the length of the pause must come from the timer and
    // not from the end of a pouring sound.
    for (bool soundsOn : {true, false}) {
        SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
        escapes::SoundManager::setSoundsEnabled(soundsOn);
        restart();
        playTo(Stage::InksHeld);
        pour("ItemBottleCyan");
        pour("ItemBottleCyan");
        pour("ItemBottleYellow");
        // Two cyan bring red down to 92 and one yellow brings blue to 174, while green stays at
        // 255.
        const auto failed = tint(92, 255, 174);
        EXPECT_EQ(liquidInside()->colorTransform(), failed);
        EXPECT_FALSE(isClickable(liquidSpot()));
        soundsStarted();
        auto before = snapshot();
        tap(liquidSpot());
        EXPECT_EQ(snapshot(), before) << "a pour during the pause is ignored";
        EXPECT_TRUE(soundsStarted().empty());

        // Checks both sides of the limit: after 999 ms the mix still shows, and one more
        // millisecond empties the flask, clears the tint and lets pours in again.
        timers.advanceBy(999);
        EXPECT_TRUE(liquidInside()->visible());
        EXPECT_EQ(liquidInside()->colorTransform(), failed);
        EXPECT_FALSE(liquidSpot()->mouseEnabled());
        timers.advanceBy(1);
        EXPECT_FALSE(liquidInside()->visible());
        EXPECT_TRUE(liquidInside()->colorTransform().isIdentity());
        EXPECT_TRUE(liquidSpot()->mouseEnabled());
        EXPECT_TRUE(held("ItemBottleCyan") && held("ItemBottleMagenta") && held("ItemBottleYellow"))
            << "pouring uses up no bottle";

        // The new series counts from nothing: a magenta and two cyan open the shaft.
        pour("ItemBottleMagenta");
        EXPECT_EQ(liquidInside()->colorTransform(), tint(255, 174, 255));
        pour("ItemBottleCyan");
        // Two pours into the new series the shaft is still shut, and the third opens it. A count
        // or an ink left over from the failed mix would upset one of these two checks.
        EXPECT_FALSE(part("SceneShaft", "_shaftOpen")->visible());
        pour("ItemBottleCyan");
        EXPECT_TRUE(part("SceneShaft", "_shaftOpen")->visible());
    }
    // The setting is static and would outlive this test, so it is switched back on for the ones
    // that follow.
    escapes::SoundManager::setSoundsEnabled(true);
}

TEST_F(Room10Test, TheYellowBottleIsPutAwayOnlyIfHeld) {
    // The cyan and magenta without ever taking the yellow one.
    lightTheFlame();
    // Uses the second button order, so the chest is also opened that way on a full way through to
    // the shaft.
    gatherInks(ORDER_2, false);
    go("mainBottleZoom");
    pour("ItemBottleCyan");
    pour("ItemBottleMagenta");
    pour("ItemBottleCyan");
    EXPECT_TRUE(room->inventory().items().empty());
    EXPECT_TRUE(part(main(), "yellow")->visible()) << "the yellow ink still stands on the table";
    back();
    // The yellow bottle can still be picked up after the shaft has opened, so putting the inks
    // away must not touch one that was not held.
    go("yellow");
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemBottleYellow"});
}

TEST_F(Room10Test, TheHammerBreaksTheJarAndFreesTheMagentaInk) {
    go("books");
    press(part("SceneBooks", "hammer"));
    EXPECT_FALSE(part("SceneBooks", "hammer")->visible());
    EXPECT_FALSE(part(main(), "_hammer")->visible()) << "gone from the shelf in the main view too";
    // Back in the main view the jar's scene can be opened. The bottle in it is checked as not
    // clickable first, so that the later click proves the hammer freed it.
    back();
    go("leftBottle");
    EXPECT_FALSE(isClickable(part("SceneLeftBottle", "bottle")));
    select("ItemHammer");
    soundsStarted();
    press(part("SceneLeftBottle", "jar"));
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{GLASS_BREAK});
    EXPECT_FALSE(held("ItemHammer"));
    EXPECT_TRUE(part("SceneLeftBottle", "_destroyed")->visible());
    EXPECT_FALSE(part("SceneLeftBottle", "jar")->mouseEnabled());
    // Breaking the jar changes just the close view. The main view's picture follows when the
    // bottle is taken, a few lines below.
    EXPECT_FALSE(part(main(), "_leftDestroyed")->visible()) << "the main view changes when the bottle is taken";
    press(part("SceneLeftBottle", "bottle"));
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemBottleMagenta"});
    EXPECT_TRUE(part("SceneLeftBottle", "_noBottle")->visible());
    EXPECT_TRUE(part(main(), "_leftDestroyed")->visible());
    EXPECT_FALSE(isClickable(part("SceneLeftBottle", "bottle")));
}

// Presses on the chest's buttons from all dark, and which are lit after them.
TEST_F(Room10Test, TheChestLightsOnlyALeadingRunOfAnOrder) {
    struct Case {
        const char* what;
        std::vector<int> presses;
        std::vector<int> litAfter;
    };
    // After each press the lit buttons must be the first few of one of the two orders, or all go
    // dark. Pressing a lit button turns it off and the same rule applies: 1, 2, 1 leaves button 2
    // alone, which starts no order, while 1, 2, 2 leaves button 1, which does.
    const Case cases[] = {
        {"l1 starts the first order", {1}, {1}},
        {"l5 starts the second order", {5}, {5}},
        {"any other first press leaves all dark", {2}, {}},
        {"a corner that starts no order", {9}, {}},
        {"a wrong second press darkens the first too", {1, 5}, {}},
        {"a wrong press late in the order darkens all", {1, 2, 3, 6, 9, 7}, {}},
        {"darkening the last lit button keeps the rest", {1, 2, 2}, {1}},
        {"darkening the first of two darkens both", {1, 2, 1}, {}},
        {"the second order, half way, last one off", {5, 4, 7, 8, 8}, {5, 4, 7}},
        {"mixing the orders darkens all", {5, 4, 3}, {}},
        {"eight of the first order", {1, 2, 3, 6, 9, 8, 7, 4}, {1, 2, 3, 6, 9, 8, 7, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        openChestView();
        soundsStarted();
        pressButtons(c.presses);
        EXPECT_EQ(buttonAlphas(), lit(c.litAfter));
        // Every press sounds the button, including one that darkens the rest, so the count equals
        // the number of presses.
        EXPECT_EQ(soundsStarted(), std::vector<std::string>(c.presses.size(), BUTTON));
        EXPECT_FALSE(part(chest(), "_c1")->visible());
        EXPECT_FALSE(part(chest(), "bottle")->mouseEnabled());
    }
}

TEST_F(Room10Test, EitherOrderOpensTheChest) {
    for (const auto* order : {&ORDER_1, &ORDER_2}) {
        SCOPED_TRACE(order == &ORDER_1 ? "clockwise into the middle" : "out of the middle");
        restart();
        openChestView();
        soundsStarted();
        pressButtons(*order);
        // Nine button sounds and then the chest: the ninth press still gives its own sound before
        // the opening one.
        std::vector<std::string> expected(9, BUTTON);
        expected.push_back(CHEST_OPEN);
        EXPECT_EQ(soundsStarted(), expected);
        EXPECT_EQ(buttonAlphas(), lit({1, 2, 3, 4, 5, 6, 7, 8, 9}));
        EXPECT_TRUE(part(chest(), "_c1")->visible());
        Ref bottle = part(chest(), "bottle");
        // The bottle stays at alpha 0 even when it can be clicked, as it is an area to press and
        // not a picture.
        EXPECT_EQ(bottle->alpha(), 0);
        ASSERT_TRUE(isClickable(bottle));
        press(bottle);
        EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemBottleCyan"});
        EXPECT_FALSE(bottle->visible());
        EXPECT_TRUE(part(chest(), "_c2")->visible());
    }
}

TEST_F(Room10Test, TheOpenChestsButtonsStillReact) {
    openChestView();
    pressButtons(ORDER_1);
    soundsStarted();
    press(button(6));  // a middle button of the order
    // Without button 6 the lit set is 1, 2, 3, 9, 8, 7, 4, 5. That is no leading run of either
    // order, so all go dark.
    EXPECT_EQ(buttonAlphas(), lit({}));
    EXPECT_TRUE(part(chest(), "_c1")->visible()) << "an open chest stays open";
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{BUTTON});

    pressButtons(ORDER_1);
    press(button(5));  // the last button off, and on again
    // Button 5 ends the first order, so turning it off leaves a run of eight, and these stay lit.
    EXPECT_EQ(buttonAlphas(), lit({1, 2, 3, 6, 9, 8, 7, 4}));
    soundsStarted();
    press(button(5));
    // Completing the order a second time plays the opening sound again, although the chest is
    // already open.
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{BUTTON, CHEST_OPEN}));
    press(part(chest(), "bottle"));
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemBottleCyan"});
    modalBack();
    openChestView();
    EXPECT_TRUE(part(chest(), "_c2")->visible()) << "the view keeps its state between visits";
}

TEST_F(Room10Test, TheShaftDoesNothingUntilTheRightMix) {
    go("shaft");
    Ref shaft = part("SceneShaft", "shaft");
    EXPECT_FALSE(isClickable(shaft));
    // The click is tried as well as the flag, and no finish may be counted from it.
    tap(shaft);
    EXPECT_EQ(finishedCount, 0);
}

TEST_F(Room10Test, TheEmptyingIsHarmlessAfterTheRoomIsGone) {
    playTo(Stage::InksHeld);
    // Three yellow pours make a failed mix, so the timer that empties the flask is pending when
    // the room goes.
    pour("ItemBottleYellow");
    pour("ItemBottleYellow");
    pour("ItemBottleYellow");
    std::weak_ptr<Room10> weak = room;
    room->removeFromParent();
    // The test drops its own references to the room and the chest view, so anything that still
    // holds the room afterwards would be a reference kept by the engine or the timer.
    room.reset();
    chestView.reset();
    EXPECT_TRUE(weak.expired()) << "a pending timer must not keep the room alive";
    // Runs past the 1000 ms pause, when the emptying would be due, with the room already
    // destroyed.
    timers.advanceBy(2000);
}

// The parameter says whether sounds are on. The walkthrough has to reach the same end with sounds
// off, when no sound end can drive a step.
class Room10Solution : public Room10Test, public ::testing::WithParamInterface<bool> {};

TEST_P(Room10Solution, FromTheEmptyFlaskUpTheShaft) {
    const bool soundsOn = GetParam();
    escapes::SoundManager::setSoundsEnabled(soundsOn);
    std::vector<std::string> heard;
    auto listen = [&] {
        for (auto& s : soundsStarted())
            if (s != SELECT && s != PICK_UP) heard.push_back(s);
    };
    soundsStarted();
    lightTheFlame();
    gatherInks(ORDER_1, true);
    go("mainBottleZoom");
    // The inks go in as cyan, magenta, cyan, one of the three orders that open the shaft.
    pour("ItemBottleCyan");
    pour("ItemBottleMagenta");
    pour("ItemBottleCyan");
    back();
    go("shaft");
    press(part("SceneShaft", "shaft"));
    listen();
    EXPECT_EQ(finishedCount, 1);
    // Finishing takes the room out of its parent as well as announcing the end once.
    EXPECT_EQ(room->parent(), nullptr);

    std::vector<std::string> expected;
    // With sounds off the expected list stays empty, so the comparison also checks that nothing
    // was started.
    if (soundsOn) {
        expected = {POT, FIRE_LIT, GLASS_BREAK};
        expected.insert(expected.end(), 9, BUTTON);
        expected.push_back(CHEST_OPEN);
        expected.insert(expected.end(), 3, POUR);
        expected.push_back(WOOD_OPEN);
    }
    EXPECT_EQ(heard, expected);

    settle();
    // The test's own reference to the chest view is dropped before the check that the room has
    // been freed, and settle has let pending work end by then.
    chestView.reset();
    expectRoomFreed();
    escapes::SoundManager::setSoundsEnabled(true);
}

// Bool() runs the walkthrough with false and with true, and the lambda gives each run a readable
// name in place of an index.
INSTANTIATE_TEST_SUITE_P(Sounds, Room10Solution, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SoundsOn" : "SoundsOff"; });

}  // namespace
