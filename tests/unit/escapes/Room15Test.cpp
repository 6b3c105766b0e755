// Room 15, the portal hall, played through its own art: the three portal
// panels and the exit that waits for both the portal and the shaft, the
// painting and the gate, the mallet and the crack, the chest, the spear as the
// missing pole and the flag on it, the row of flags, the box and the chains key.
#include "LevelTestSupport.h"

#include <cmath>

#include "escapes/PuzzleWidget.h"
#include "levels/Room15.h"

using leveltest::LevelTest;
using leveltest::Ref;

namespace {

const std::string PORTAL = "shared/sounds/SoundPortal";
const std::string STONE_BUTTON = "shared/sounds/SoundStoneButton";
const std::string STONE_DRAWER = "shared/sounds/SoundStoneDrawer";
const std::string STONE_BREAK = "shared/sounds/SoundStoneBreak";
const std::string CHEST_OPEN = "shared/sounds/SoundChestOpen";
const std::string PADLOCK_UNLOCK = "shared/sounds/SoundPadlockUnlock";
const std::string SHAFT_OPEN = "room2/sounds/SoundShaftOpen";
const std::string SPEAR_STAB = "room15/sounds/SoundSpearStab";
const std::string FLAG = "room15/sounds/SoundFlag";

// The frames labelled "right" of flag0 .. flag3, as the painting shows the row.
const std::vector<int> FLAG_CODE = {3, 2, 4, 1};

struct Panel {
    const char* scene;
    const char* way;      // the hall's way to it
    const char* overlay;  // the hall's picture of it solved
    const std::vector<double>* solution;
};
const Panel PANELS[] = {{"SceneFrontPuzzle", "frontPuzzle", "_frontSolved", &Room15::FRONT_SOLUTION},
                        {"SceneLeftPuzzle", "leftPuzzle", "_leftSolved", &Room15::LEFT_SOLUTION},
                        {"SceneRightPuzzle", "rightPuzzle", "_rightSolved", &Room15::RIGHT_SOLUTION}};

enum class Stage { Start, GateOpen, MalletMade, ChestKeyHeld, FlagAndSpearHeld, FlagHung, ChainsKeyHeld };

class Room15Test : public LevelTest<Room15> {
protected:
    Ref main() const { return scene("SceneMain"); }
    Ref outside(const std::string& name) const { return part("SceneOutside", name); }
    std::shared_ptr<runtime::Clip> flag(int i) const { return clip(outside("flags"), "flag" + std::to_string(i)); }
    std::shared_ptr<runtime::Clip> crack() const { return clip(scene("SceneWallCrack"), "crack"); }
    void back() { press(room->backButton()); }
    void go(const std::string& spot) { press(part(main(), spot)); }
    void useOn(const std::string& item, const Ref& spot) {
        select(item);
        press(spot);
    }
    static double angleOf(const Ref& piece) {
        double a = std::fmod(piece->rotation(), 360.0);
        return a < 0 ? a + 360 : a;
    }
    // Turns each piece of the container to its angle.
    void turn(const Ref& container, const std::vector<double>& angles) {
        auto pieces = container->children();
        ASSERT_EQ(pieces.size(), angles.size()) << container->name();
        for (std::size_t i = 0; i < pieces.size(); ++i)
            for (int n = 0; n < 4 && std::abs(angleOf(pieces[i]) - angles[i]) > 0.5; ++n) press(pieces[i]);
    }
    void solvePanel(const Panel& p) {
        go(p.way);
        turn(part(p.scene, "puzzle"), *p.solution);
        settle();
        back();
    }
    void setFlag(int i) {
        for (int n = 0; n < 4 && flag(i)->currentFrame() != FLAG_CODE[i]; ++n) press(flag(i));
    }
    // The sounds of the last steps, without the inventory's own (and without `alsoLeaveOut`).
    std::vector<std::string> heard(const std::string& alsoLeaveOut = "") {
        std::vector<std::string> out;
        for (const std::string& s : soundsStarted())
            if (s != enginetest::SELECT && s != enginetest::PICK_UP && s != alsoLeaveOut) out.push_back(s);
        return out;
    }

    // Plays the room up to `stage`, ending in the hall with nothing selected
    // (ChainsKeyHeld and FlagHung end outside).
    void playTo(Stage stage) {
        if (stage >= Stage::GateOpen) {
            go("wallPicture");
            turn(part("SceneWallPaint", "picture"), std::vector<double>(6, 0));
            settle();
            back();
        }
        if (stage >= Stage::MalletMade) {
            go("destroyer");
            go("outside");
            press(outside("mallet"));
            select("ItemMallet");
            clickItem("ItemDestroyer");
            back();
        }
        if (stage >= Stage::ChestKeyHeld) {
            go("wallCrack");
            select("ItemMalletCombined");
            for (int n = 0; n < 3; ++n) press(crack());
            press(part("SceneWallCrack", "key"));
            back();
        }
        if (stage >= Stage::FlagAndSpearHeld) {
            go("chest");
            useOn("ItemChestKey", part("SceneChest", "keyhole"));
            settle();
            press(part("SceneChest", "flag"));
            back();
            go("rightShield");
            press(part("SceneRightShield", "spear"));
            back();
        }
        if (stage >= Stage::FlagHung) {
            go("outside");
            useOn("ItemSpear", outside("pole"));
            useOn("ItemFlag", outside("pole"));
            settle();
        }
        if (stage >= Stage::ChainsKeyHeld) {
            for (int i : {0, 1, 3, 2}) setFlag(i);
            settle();
            press(outside("chest"));
            press(part("SceneOutsideBox", "chest"));
            press(part("SceneOutsideBox", "key"));
            back();
            back();
        }
    }
    void openShaft() {
        go("frontPuzzle");
        useOn("ItemChainsKey", part("SceneFrontPuzzle", "keyhole"));
        back();
    }
    // _closedWorking, _openNotWorking, _openWorking.
    std::vector<bool> portalOverlays() const {
        return {part(main(), "_closedWorking")->visible(), part(main(), "_openNotWorking")->visible(),
                part(main(), "_openWorking")->visible()};
    }
};

TEST_F(Room15Test, StartsInTheHallWithEverythingShut) {
    EXPECT_EQ(room->className(), "Room15");
    std::vector<std::string> scenes;
    for (const Ref& s : room->roomArea()->children()) {
        scenes.push_back(s->shortClassName());
        if (s == main()) continue;
        EXPECT_EQ(room->backSceneOf(s), s->shortClassName() == "SceneOutsideBox" ? scene("SceneOutside") : main())
            << s->shortClassName();
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"SceneMain", "SceneChest", "SceneFrontPuzzle", "SceneLeftPuzzle",
                                                "SceneOutside", "SceneOutsideBox", "SceneRightPuzzle",
                                                "SceneLeftShield", "SceneRightShield", "SceneWallCrack",
                                                "SceneWallPaint"}));
    EXPECT_EQ(activeScene(), "SceneMain");
    EXPECT_FALSE(room->backButton()->visible());
    EXPECT_TRUE(room->inventory().items().empty());

    expectPictures({
        {"SceneMain", "_closedWorking", false}, {"SceneMain", "_openNotWorking", false},
        {"SceneMain", "_openWorking", false},   {"SceneMain", "_gatesOpen", false},
        {"SceneMain", "_flagPlaced", false},    {"SceneMain", "_pictureSolved", false},
        {"SceneMain", "_flagHung", false},
        {"SceneMain", "_spear", true},          {"SceneMain", "_crack2", false},
        {"SceneMain", "_crack4", false},        {"SceneMain", "_frontSolved", false},
        {"SceneMain", "_chestOpen", false},     {"SceneMain", "_crackKey", false},
        {"SceneChest", "_key", false},          {"SceneChest", "_chestOpen", false},
        {"SceneChest", "flag", false},          {"SceneFrontPuzzle", "_key", false},
        {"SceneFrontPuzzle", "_shaftOpen", false}, {"SceneOutside", "_pole", false},
        {"SceneOutside", "_chestRevealed", false}, {"SceneOutside", "_boxOpen", false},
        {"SceneOutsideBox", "_open", false},    {"SceneOutsideBox", "key", false},
        {"SceneWallCrack", "key", false},
    });
    for (const char* spot : {"outside", "exit"}) EXPECT_FALSE(isClickable(part(main(), spot))) << spot;
    EXPECT_FALSE(isClickable(outside("chest")));

    // The panels hold exactly as many pieces as their solutions, shuffled off them.
    for (const Panel& p : PANELS) {
        auto pieces = part(p.scene, "puzzle")->children();
        ASSERT_EQ(pieces.size(), p.solution->size()) << p.scene;
        bool solved = true;
        for (std::size_t i = 0; i < pieces.size(); ++i) solved = solved && angleOf(pieces[i]) == (*p.solution)[i];
        EXPECT_FALSE(solved) << p.scene;
    }
    EXPECT_EQ(part("SceneWallPaint", "picture")->numChildren(), 6u);

    // The crack rests on its first frame; the flag hung on the pole is the row's first, hidden.
    EXPECT_EQ(crack()->currentFrame(), 1);
    EXPECT_GE(crack()->totalFrames(), 3);
    EXPECT_EQ(outside("flags")->children().front(), Ref(flag(0)));
    EXPECT_FALSE(flag(0)->visible());
    // The frames labelled "right" are the row the painting shows.
    for (int i = 0; i < 4; ++i) {
        auto f = flag(i);
        ASSERT_TRUE(f);
        for (int frame = 1; frame <= f->totalFrames(); ++frame) {
            f->gotoAndStop(frame);
            EXPECT_EQ(f->currentFrameLabel() == "right", frame == FLAG_CODE[i]) << "flag" << i << " frame " << frame;
        }
        f->gotoAndStop(1);
    }
    EXPECT_TRUE(room->brokenInvariants().empty());
}

// Whichever of the portal and the shaft comes last opens the exit, and the
// portal's pictures in the hall end alike either way.
TEST_F(Room15Test, TheExitOpensWhenThePortalWorksAndTheShaftIsOpenInEitherOrder) {
    for (bool soundsOn : {true, false})
        for (bool shaftFirst : {true, false}) {
            SCOPED_TRACE(std::string(soundsOn ? "sounds on, " : "sounds off, ") +
                         (shaftFirst ? "shaft first" : "portal first"));
            escapes::SoundManager::setSoundsEnabled(soundsOn);
            restart();
            playTo(Stage::ChainsKeyHeld);
            Ref exit = part(main(), "exit");
            auto wakePortal = [&] {
                for (const Panel& p : PANELS) {
                    EXPECT_FALSE(isClickable(exit));
                    soundsStarted();
                    solvePanel(p);
                    EXPECT_TRUE(part(main(), p.overlay)->visible()) << p.scene;
                }
            };
            if (shaftFirst) {
                openShaft();
                EXPECT_EQ(portalOverlays(), (std::vector<bool>{false, true, false}));
                EXPECT_FALSE(isClickable(exit));
                wakePortal();
            } else {
                wakePortal();
                EXPECT_EQ(portalOverlays(), (std::vector<bool>{true, false, false}));
                EXPECT_FALSE(isClickable(exit));
                openShaft();
            }
            // The exit opens at the click that completes the pair, with sounds still to come.
            EXPECT_EQ(portalOverlays(), (std::vector<bool>{false, true, true}));
            EXPECT_EQ(finishedCount, 0);
            press(exit);
            EXPECT_EQ(finishedCount, 1);
            EXPECT_EQ(room->parent(), nullptr);
            settle();
        }
    expectRoomFreed();
}

// A solved panel's pieces are dead and its handler is detached, so a second
// announcement of the same panel never counts towards the three.
TEST_F(Room15Test, EachPanelCountsOnceTowardsThePortal) {
    const Panel& front = PANELS[0];
    go(front.way);
    turn(part(front.scene, "puzzle"), *front.solution);
    EXPECT_TRUE(heard(STONE_BUTTON).empty()) << "the panel completes when the click has sounded";
    EXPECT_FALSE(part(main(), front.overlay)->visible());
    settle();
    EXPECT_EQ(heard(), std::vector<std::string>{STONE_DRAWER});
    EXPECT_TRUE(part(main(), front.overlay)->visible());

    auto before = snapshot();
    for (const Ref& piece : part(front.scene, "puzzle")->children()) {
        EXPECT_FALSE(isClickable(piece));
        runtime::MouseEvent click;
        piece->dispatchEvent(click);
    }
    escapes::PuzzleWidget* widget = escapes::PuzzleWidget::widgetOf(part(front.scene, "puzzle").get());
    ASSERT_TRUE(widget);
    widget->dispatchEvent(escapes::PuzzleWidget::COMPLETE);
    widget->dispatchEvent(escapes::PuzzleWidget::COMPLETE);
    settle();
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(heard().empty());
    back();

    // Two more panels are the third and last: the portal wakes once, with the second of them.
    solvePanel(PANELS[1]);
    EXPECT_EQ(portalOverlays(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(heard(STONE_BUTTON), std::vector<std::string>{STONE_DRAWER});
    solvePanel(PANELS[2]);
    EXPECT_EQ(heard(STONE_BUTTON), (std::vector<std::string>{PORTAL, STONE_DRAWER}));
    EXPECT_EQ(portalOverlays(), (std::vector<bool>{true, false, false}));
}

// The hall draws each panel's tiles too; they must stand as the close-up's
// pieces stand from the start (shuffled at random) and after every turn.
TEST_F(Room15Test, TheHallsTilesTurnWithTheCloseUps) {
    struct Tiles {
        const char* scene;
        const char* container;
        const char* way;
        const char* prefix;
        std::vector<double> solution;
    };
    const Tiles tiles[] = {{"SceneFrontPuzzle", "puzzle", "frontPuzzle", "_front", Room15::FRONT_SOLUTION},
                           {"SceneLeftPuzzle", "puzzle", "leftPuzzle", "_left", Room15::LEFT_SOLUTION},
                           {"SceneRightPuzzle", "puzzle", "rightPuzzle", "_right", Room15::RIGHT_SOLUTION},
                           {"SceneWallPaint", "picture", "wallPicture", "_paint", std::vector<double>(6, 0)}};
    for (const Tiles& t : tiles) {
        SCOPED_TRACE(t.scene);
        const auto pieces = part(t.scene, t.container)->children();
        auto expectAlike = [&](const std::string& when) {
            for (std::size_t i = 0; i < pieces.size(); ++i)
                EXPECT_EQ(angleOf(part(part(main(), t.way), t.prefix + std::to_string(i + 1))), angleOf(pieces[i]))
                    << when << ", tile " << i + 1;
        };
        expectAlike("at start");
        go(t.way);
        press(pieces[0]);
        expectAlike("after one turn");
        turn(part(t.scene, t.container), t.solution);
        settle();
        expectAlike("solved");
        back();
    }
}

TEST_F(Room15Test, TheGateOpensOnlyWithThePainting) {
    tap(part(main(), "outside"));
    EXPECT_EQ(activeScene(), "SceneMain");
    go("wallPicture");
    turn(part("SceneWallPaint", "picture"), std::vector<double>(6, 0));
    EXPECT_TRUE(heard("shared/sounds/SoundButton").empty());
    EXPECT_FALSE(part(main(), "_gatesOpen")->visible());
    settle();
    EXPECT_EQ(heard(), std::vector<std::string>{"room15/sounds/SoundLiftHeavyDoors"});
    EXPECT_TRUE(part(main(), "_gatesOpen")->visible());
    EXPECT_TRUE(part(main(), "_pictureSolved")->visible());
    back();
    go("outside");
    EXPECT_EQ(activeScene(), "SceneOutside");
}

// Two hits of the combined mallet, used up on the second; the next click,
// with another item or none selected, shows the key, and the crack is done.
TEST_F(Room15Test, TheCrackTakesTwoHitsAndOneMorePush) {
    for (const char* lastPush : {"", "ItemSpear"}) {
        SCOPED_TRACE(*lastPush ? lastPush : "nothing selected");
        restart();
        playTo(Stage::MalletMade);
        go("rightShield");
        press(part("SceneRightShield", "spear"));
        back();
        go("wallCrack");

        // Before the mallet: nothing, and the spear, do nothing.
        for (const char* item : {"", "ItemSpear"}) {
            if (*item) select(item);
            soundsStarted();
            auto before = snapshot();
            press(crack());
            EXPECT_EQ(snapshot(), before) << (*item ? item : "nothing");
            EXPECT_TRUE(soundsStarted().empty());
            if (*item) clickItem(item);
        }

        select("ItemMalletCombined");
        press(crack());
        EXPECT_EQ(crack()->currentFrame(), 2);
        EXPECT_EQ(heard(), std::vector<std::string>{STONE_BREAK});
        EXPECT_TRUE(held("ItemMalletCombined"));
        EXPECT_TRUE(part(main(), "_crack2")->visible());
        press(crack());
        EXPECT_EQ(crack()->currentFrame(), 3);
        EXPECT_EQ(heard(), std::vector<std::string>{STONE_BREAK});
        EXPECT_FALSE(held("ItemMalletCombined")) << "used up on the hit to the second-to-last frame";
        EXPECT_TRUE(part(main(), "_crack3")->visible());
        EXPECT_FALSE(part("SceneWallCrack", "key")->visible());

        if (*lastPush) select(lastPush);
        press(crack());
        EXPECT_EQ(crack()->currentFrame(), 4);
        EXPECT_EQ(heard(), std::vector<std::string>{CHEST_OPEN});
        EXPECT_TRUE(part("SceneWallCrack", "key")->visible());
        EXPECT_TRUE(part(main(), "_crack4")->visible());
        EXPECT_TRUE(part(main(), "_crackKey")->visible());
        if (*lastPush) {
            EXPECT_TRUE(held(lastPush)) << "the last push uses nothing up";
        }

        EXPECT_FALSE(crack()->mouseEnabled());
        auto before = snapshot();
        runtime::MouseEvent click;
        crack()->dispatchEvent(click);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(soundsStarted().empty());
        press(part("SceneWallCrack", "key"));
        EXPECT_TRUE(held("ItemChestKey"));
        EXPECT_FALSE(part(main(), "_crackKey")->visible());
        EXPECT_FALSE(isClickable(part("SceneWallCrack", "key")));
        EXPECT_EQ(crack()->currentFrame(), 4);
    }
}

// The chest key turns, and the lid opens when the lock has sounded (at once
// with sounds off); the chest opens once and its flag is taken once.
TEST_F(Room15Test, TheChestOpensOnceOnTheFlag) {
    for (bool soundsOn : {true, false}) {
        SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
        escapes::SoundManager::setSoundsEnabled(soundsOn);
        restart();
        playTo(Stage::ChestKeyHeld);
        go("rightShield");
        press(part("SceneRightShield", "spear"));
        back();
        go("chest");
        Ref keyhole = part("SceneChest", "keyhole");
        auto before = snapshot();
        useOn("ItemSpear", keyhole);
        clickItem("ItemSpear");
        EXPECT_EQ(snapshot(), before);

        soundsStarted();
        useOn("ItemChestKey", keyhole);
        EXPECT_FALSE(held("ItemChestKey"));
        EXPECT_TRUE(part("SceneChest", "_key")->visible());
        EXPECT_TRUE(part(main(), "_chestKey")->visible());
        EXPECT_FALSE(keyhole->mouseEnabled());
        if (soundsOn) {
            EXPECT_EQ(heard(), std::vector<std::string>{PADLOCK_UNLOCK});
            EXPECT_FALSE(part("SceneChest", "flag")->visible());
            settle();
            EXPECT_EQ(heard(), std::vector<std::string>{CHEST_OPEN});
        }
        for (const char* shown : {"_chestOpen", "flag"}) EXPECT_TRUE(part("SceneChest", shown)->visible()) << shown;
        for (const char* shown : {"_chestOpen", "_chestFlag"}) EXPECT_TRUE(part(main(), shown)->visible()) << shown;
        press(part("SceneChest", "flag"));
        EXPECT_TRUE(held("ItemFlag"));
        EXPECT_FALSE(part(main(), "_chestFlag")->visible());
        EXPECT_FALSE(isClickable(part("SceneChest", "flag")));
        EXPECT_FALSE(isClickable(keyhole));
    }
}

// The socket ignores the flag before the spear, and everything once the flag hangs.
TEST_F(Room15Test, TheSocketTakesTheSpearThenTheFlag) {
    playTo(Stage::FlagAndSpearHeld);
    go("outside");
    Ref pole = outside("pole");
    for (const char* item : {"", "ItemFlag"}) {
        SCOPED_TRACE(*item ? item : "nothing selected");
        if (*item) select(item);
        soundsStarted();
        auto before = snapshot();
        press(pole);
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(soundsStarted().empty());
        if (*item) clickItem(item);
    }
    useOn("ItemSpear", pole);
    EXPECT_EQ(heard(), std::vector<std::string>{SPEAR_STAB});
    EXPECT_FALSE(held("ItemSpear"));
    EXPECT_TRUE(outside("_pole")->visible());
    EXPECT_TRUE(part(main(), "_flagPlaced")->visible()) << "the spear, not the flag, shows beyond the gate";
    auto hallFlag = clip(main(), "_flagHung");
    EXPECT_FALSE(flag(0)->visible());
    EXPECT_FALSE(hallFlag->visible());
    useOn("ItemFlag", pole);
    EXPECT_EQ(heard(), std::vector<std::string>{FLAG});
    EXPECT_FALSE(held("ItemFlag"));
    EXPECT_TRUE(flag(0)->visible());
    EXPECT_FALSE(pole->mouseEnabled());
    EXPECT_EQ(flag(0)->currentFrame(), 1);
    // The hall sees the hung flag under the gate, turned as it is outside, all the way round.
    EXPECT_TRUE(hallFlag->visible());
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(hallFlag->currentFrame(), flag(0)->currentFrame()) << "after " << n << " turns";
        press(flag(0));
    }
}

// The hung flag takes no clicks while hidden but counts from the start: the
// three wooden poles' flags set right do not bare the box.
TEST_F(Room15Test, TheHungFlagCountsInTheRowFromTheStart) {
    playTo(Stage::FlagAndSpearHeld);
    go("outside");
    EXPECT_FALSE(isClickable(flag(0)));
    for (int i : {1, 2, 3}) setFlag(i);
    settle();
    EXPECT_FALSE(outside("_chestRevealed")->visible());
    EXPECT_FALSE(isClickable(outside("chest")));

    useOn("ItemSpear", outside("pole"));
    useOn("ItemFlag", outside("pole"));
    settle();
    soundsStarted();
    setFlag(0);
    EXPECT_EQ(heard(), (std::vector<std::string>{FLAG, FLAG}));
    EXPECT_FALSE(outside("_chestRevealed")->visible());
    settle();
    EXPECT_EQ(heard(), std::vector<std::string>{STONE_DRAWER});
    EXPECT_TRUE(outside("_chestRevealed")->visible());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(isClickable(flag(i))) << "flag" << i;

    // The box opens once, on the chains key.
    press(outside("chest"));
    ASSERT_EQ(activeScene(), "SceneOutsideBox");
    press(part("SceneOutsideBox", "chest"));
    EXPECT_EQ(heard(), std::vector<std::string>{CHEST_OPEN});
    EXPECT_FALSE(part("SceneOutsideBox", "chest")->mouseEnabled());
    for (const char* shown : {"_boxOpen", "_boxKey"}) EXPECT_TRUE(outside(shown)->visible()) << shown;
    press(part("SceneOutsideBox", "key"));
    EXPECT_TRUE(held("ItemChainsKey"));
    EXPECT_FALSE(outside("_boxKey")->visible());
    EXPECT_TRUE(outside("_boxOpen")->visible());
    EXPECT_FALSE(isClickable(part("SceneOutsideBox", "key")));
}

// The padlock opens in the hall at the click; the close view's cover comes off
// when the lock has sounded (at once with sounds off).
TEST_F(Room15Test, TheChainsKeyOpensTheShaft) {
    for (bool soundsOn : {true, false}) {
        SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
        escapes::SoundManager::setSoundsEnabled(soundsOn);
        restart();
        playTo(Stage::ChainsKeyHeld);
        go("frontPuzzle");
        Ref keyhole = part("SceneFrontPuzzle", "keyhole");
        auto before = snapshot();
        press(keyhole);
        EXPECT_EQ(snapshot(), before);
        soundsStarted();
        useOn("ItemChainsKey", keyhole);
        EXPECT_FALSE(held("ItemChainsKey"));
        EXPECT_FALSE(keyhole->mouseEnabled());
        EXPECT_EQ(portalOverlays(), (std::vector<bool>{false, true, false}));
        if (soundsOn) {
            EXPECT_EQ(heard(), std::vector<std::string>{PADLOCK_UNLOCK});
            EXPECT_TRUE(part("SceneFrontPuzzle", "_key")->visible());
            EXPECT_FALSE(part("SceneFrontPuzzle", "_shaftOpen")->visible());
            settle();
            EXPECT_EQ(heard(), std::vector<std::string>{SHAFT_OPEN});
        }
        EXPECT_FALSE(part("SceneFrontPuzzle", "_key")->visible());
        EXPECT_TRUE(part("SceneFrontPuzzle", "_shaftOpen")->visible());
        EXPECT_FALSE(isClickable(part(main(), "exit")));
    }
}

// The rule the monkey checks: an item the level needs that is neither held,
// nor lying in the room, nor used is reported by name.
TEST_F(Room15Test, ALostItemIsReported) {
    struct Case {
        Stage stage;
        const char* item;
    };
    const Case cases[] = {{Stage::MalletMade, "ItemMalletCombined"}, {Stage::ChestKeyHeld, "ItemChestKey"},
                          {Stage::FlagAndSpearHeld, "ItemFlag"},     {Stage::FlagAndSpearHeld, "ItemSpear"},
                          {Stage::ChainsKeyHeld, "ItemChainsKey"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        restart();
        playTo(c.stage);
        EXPECT_TRUE(room->brokenInvariants().empty());
        Ref item = held(c.item);
        ASSERT_TRUE(item);
        room->inventory().removeItem(item);
        auto broken = room->brokenInvariants();
        ASSERT_FALSE(broken.empty());
        EXPECT_EQ(broken.back().rfind(c.item, 0), 0u) << broken.back();
    }
    // The halves of the mallet, taken and lost before they are fitted together.
    restart();
    playTo(Stage::GateOpen);
    go("destroyer");
    room->inventory().removeItem(held("ItemDestroyer"));
    EXPECT_EQ(room->brokenInvariants().size(), 2u) << "the destroyer, and with it the mallet to be";
}

}  // namespace
