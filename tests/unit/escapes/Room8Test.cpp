// Room 8, the gallery, played through its own art: the fern and its three
// stones, the owl, the vase, the knife and the garden painting (and the cut
// that must finish before the safe can be reached), the two sign and number
// locks, the two turning pictures and the door's 300 ms.
#include "LevelTestSupport.h"

#include "escapes/PuzzleWidget.h"
#include "levels/Room8.h"

using leveltest::LevelTest;
using leveltest::Ref;

namespace {

const std::string BUTTON = "shared/sounds/SoundButton";
const std::string PAINTING_REMOVE = "shared/sounds/SoundPaintingRemove";
const std::string CHEST_OPEN = "shared/sounds/SoundChestOpen";
const std::string SAFE_OPEN = "room8/sounds/SoundSafeOpen";
const std::string PUT_DOWN = "shared/sounds/SoundPutGlassHeavy";
const std::string STONE_DRAWER = "shared/sounds/SoundStoneDrawer";
const std::string GLASS_BREAK = "shared/sounds/SoundGlassBreak";
const std::string PAPER_CUT = "shared/sounds/SoundPaperCut";
const std::string DOORS_OPEN = "shared/sounds/SoundDoorsOpen";

// The frames labelled "right", as the clues read them: the lock box's signs
// moon, star, drop, leaf (frames 2, 3, 6, 5 of sun, moon, star, heart, leaf,
// drop) and the paper's 5 2 8 3 (digit d on frame d + 1).
const std::vector<int> TABLE_COMBINATION = {2, 3, 6, 5};
const std::vector<int> SAFE_COMBINATION = {6, 3, 9, 4};

// Listed in the order of play, because playTo compares stages with >=. A new stage has to go in at
// the point where it is reached.
enum class Stage { Start, PlantHeld, StatueHeld, KnifeHeld, PaintingCut, KeyHeld };

// The helpers that walk through the room begin in the main view. The scenes' locks and pictures
// are reached by their child order, so an index in a test is the position of a tile or dial in the
// art.
class Room8Test : public LevelTest<Room8> {
protected:
    Ref main() const { return scene("SceneMain"); }
    void back() { press(room->backButton()); }
    void go(const std::string& spot) { press(part(main(), spot)); }
    std::vector<Ref> pieces(const std::string& sceneClass) const {
        return part(sceneClass, "picture")->children();
    }
    // The cast gives null for a child that is not a clip, and callers use the results unchecked,
    // so codePuzzle may hold nothing but clips.
    std::vector<std::shared_ptr<runtime::Clip>> dials(const std::string& sceneClass) const {
        std::vector<std::shared_ptr<runtime::Clip>> out;
        for (const Ref& c : part(sceneClass, "codePuzzle")->children())
            out.push_back(std::dynamic_pointer_cast<runtime::Clip>(c));
        return out;
    }
    // Clicks each dial on to its frame of the combination.
    void dial(const std::string& sceneClass, const std::vector<int>& combination) {
        auto ds = dials(sceneClass);
        // Guards the loop below, which reads both lists with one index.
        ASSERT_EQ(ds.size(), combination.size());
        // A dial on frame 1 with target 6 gets five clicks, and one already on its frame gets
        // none. The limit of 12 ends the loop for a dial that never gets there, so the test fails
        // instead of hanging.
        for (std::size_t i = 0; i < ds.size(); ++i)
            for (int n = 0; n < 12 && ds[i]->currentFrame() != combination[i]; ++n) press(ds[i]);
    }

    // Plays the room up to `stage`, ending in the main view with nothing selected.
    void playTo(Stage stage) {
        // Each block runs for its own stage and for the later ones: KnifeHeld, for instance, runs
        // the first three. Every block starts and ends in the main view, which is what lets them
        // follow one another.
        if (stage >= Stage::PlantHeld) {
            go("plants");
            press(part("ScenePlants", "plant1Spot"));
            back();
        }
        if (stage >= Stage::StatueHeld) {
            go("plants");
            select("ItemPlant");
            // Setting the fern on the third stone opens the hole with the statue, so the statue
            // can be taken in the next line.
            press(part("ScenePlants", "plant3Spot"));
            press(part("ScenePlants", "statue"));
            back();
        }
        if (stage >= Stage::KnifeHeld) {
            go("vase");
            select("ItemStatue");
            // The statue is used up here and the broken vase gives access to the knife.
            press(part("SceneVase", "vaseHotspot"));
            press(part("SceneVase", "knife"));
            back();
        }
        if (stage >= Stage::PaintingCut) {
            go("paintingBottom");
            select("ItemKnife");
            press(part("SceneMainPaint", "painting"));
            // The painting counts as cut only when the sound has ended. Without this wait the next
            // stage would click a painting that does not yet lead to the safe.
            settle();
            back();
        }
        if (stage >= Stage::KeyHeld) {
            go("paintingBottom");
            // The same spot that took the knife is now the way into the safe.
            press(part("SceneMainPaint", "painting"));
            dial("SceneSafe", SAFE_COMBINATION);
            settle();
            press(part("SceneSafe", "key"));
            // Two steps out: the safe leads back to the painting, and the painting to the main
            // view.
            back();
            back();
        }
    }
};

TEST_F(Room8Test, StartsInTheGalleryWithEverythingShut) {
    EXPECT_EQ(room->className(), "Room8");
    std::vector<std::string> scenes;
    for (const Ref& s : room->roomArea()->children()) scenes.push_back(s->shortClassName());
    // Compares the order as well as the names, so moving a scene in the room area fails here.
    EXPECT_EQ(scenes, (std::vector<std::string>{"SceneMain", "SceneExit", "SceneLeftPaint", "ScenePlants",
                                                "SceneRightPaint", "SceneTable", "SceneVase", "SceneMainPaint",
                                                "SceneSafe"}));
    EXPECT_EQ(activeScene(), "SceneMain");
    EXPECT_FALSE(room->backButton()->visible());
    for (const Ref& s : room->roomArea()->children()) {
        if (s == main()) continue;
        // The safe is the one scene that does not lead back to the main view, because it is
        // entered through the painting.
        EXPECT_EQ(room->backSceneOf(s), s->shortClassName() == "SceneSafe" ? scene("SceneMainPaint") : main())
            << s->shortClassName();
    }

    // The starting state, one row for each picture: its scene, its name and whether it shows.
    expectPictures({
        {"SceneMain", "plant", true},           {"SceneMain", "_leftPicComplete", false},
        {"SceneMain", "_rightPicComplete", false}, {"SceneMain", "_plantMoved", false},
        {"SceneMain", "_vaseBroken", false},    {"SceneMain", "_paintingBottomBroken", false},
        {"SceneMain", "_exitOpen", false},      {"SceneExit", "_key", false},
        {"ScenePlants", "_plant1Visible", true}, {"ScenePlants", "_plant2Visible", false},
        {"ScenePlants", "_plant3Visible", false}, {"ScenePlants", "_holeOpen", false},
        {"ScenePlants", "statue", false},       {"SceneTable", "_hole", false},
        {"SceneTable", "paper", false},         {"SceneVase", "_vaseStart", true},
        {"SceneVase", "_vaseBroken", false},    {"SceneVase", "knife", false},
        {"SceneMainPaint", "_pictureDestroyed", false}, {"SceneSafe", "_safeOpen", false},
        {"SceneSafe", "key", false},
    });
    for (const char* spot : {"plant1Spot", "plant2Spot", "plant3Spot"}) {
        Ref s = part("ScenePlants", spot);
        // Fully transparent but not hidden: the spot must still take clicks while the art beneath
        // it is seen.
        EXPECT_EQ(s->alpha(), 0) << spot << " is an invisible hotspot";
        EXPECT_NE(s->className().find("Hotspot"), std::string::npos);
    }
    for (const char* lock : {"SceneTable", "SceneSafe"})
        for (auto& d : dials(lock)) EXPECT_EQ(d->currentFrame(), 1) << lock << "/" << d->name();
    // The lists of angles in the picture test hold one entry for each of these tiles, nine on the
    // left and six on the right.
    EXPECT_EQ(pieces("SceneLeftPaint").size(), 9u);
    EXPECT_EQ(pieces("SceneRightPaint").size(), 6u);
}

// The combinations the clues give are exactly the frames the art labels "right".
TEST_F(Room8Test, TheLocksOpenOnTheCombinationsTheCluesGive) {
    const std::pair<const char*, const std::vector<int>*> locks[] = {{"SceneTable", &TABLE_COMBINATION},
                                                                     {"SceneSafe", &SAFE_COMBINATION}};
    for (auto& [lock, combination] : locks) {
        auto ds = dials(lock);
        ASSERT_EQ(ds.size(), combination->size()) << lock;
        for (std::size_t i = 0; i < ds.size(); ++i)
            for (int f = 1; f <= ds[i]->totalFrames(); ++f) {
                // Sets the frame directly instead of clicking, so every frame of a dial can be
                // read, including those past the right one.
                ds[i]->gotoAndStop(f);
                // Checks both directions: the frame in the combination carries the label, and no
                // other frame of that dial does.
                EXPECT_EQ(ds[i]->currentFrameLabel() == "right", f == (*combination)[i]) << lock << " dial " << i << " frame " << f;
            }
        // Puts the dials back on frame 1, where the room started them.
        for (auto& d : ds) d->gotoAndStop(1);
    }

    for (bool soundsOn : {true, false}) {
        SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
        escapes::SoundManager::setSoundsEnabled(soundsOn);
        restart();
        go("table");
        dial("SceneTable", TABLE_COMBINATION);
        // The drawer waits for the sound of the last click. With sounds off there is nothing to
        // wait for, so it must be open at once, without a settle.
        if (soundsOn) {
            EXPECT_FALSE(part("SceneTable", "paper")->visible()) << "the drawer opens when the last click has sounded";
            settle();
        }
        EXPECT_TRUE(part("SceneTable", "_hole")->visible());
        EXPECT_TRUE(part("SceneTable", "paper")->visible());
        auto heard = soundsStarted();
        // Only the last sound matters, since the clicks on the dials come before it. The empty
        // case is handled apart because back() may not be called on an empty vector.
        EXPECT_EQ(heard.empty() ? "" : heard.back(), soundsOn ? CHEST_OPEN : "");
        // A solved lock no longer turns.
        auto before = snapshot();
        // The dials stand on the combination, so a turn that still worked would show up as a
        // difference between the snapshots.
        for (auto& d : dials("SceneTable")) tap(d);
        EXPECT_EQ(snapshot(), before);
        press(part("SceneTable", "paper"));
        EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemPaper"});
    }
}

// A spot that wants one item selected ignores every other item and none.
TEST_F(Room8Test, SpotsIgnoreAWrongItemOrNone) {
    // The stage is chosen so that the item is in the inventory by then; ItemKnife, for instance,
    // needs KnifeHeld.
    struct Case {
        Stage stage;
        const char* item;  // "" for none selected
        const char* way;   // the main view's way to the scene
        const char* scene;
        const char* spot;
    };
    // Each spot is tried with nothing selected, and the lock, the vase and the painting also with
    // items that belong elsewhere. The second and third stones are tried while the fern still
    // stands on the first, so there is no fern to put down.
    const Case cases[] = {
        {Stage::Start, "", "exit", "SceneExit", "lock"},
        {Stage::PlantHeld, "ItemPlant", "exit", "SceneExit", "lock"},
        {Stage::KnifeHeld, "ItemKnife", "exit", "SceneExit", "lock"},
        {Stage::Start, "", "vase", "SceneVase", "vaseHotspot"},
        {Stage::PlantHeld, "ItemPlant", "vase", "SceneVase", "vaseHotspot"},
        {Stage::Start, "", "paintingBottom", "SceneMainPaint", "painting"},
        {Stage::PlantHeld, "ItemPlant", "paintingBottom", "SceneMainPaint", "painting"},
        {Stage::StatueHeld, "ItemStatue", "paintingBottom", "SceneMainPaint", "painting"},
        {Stage::Start, "", "plants", "ScenePlants", "plant2Spot"},
        {Stage::Start, "", "plants", "ScenePlants", "plant3Spot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.spot) + " with " + (*c.item ? c.item : "nothing") + " selected");
        // A fresh room for each case, since playTo assumes that nothing has been done yet.
        restart();
        playTo(c.stage);
        go(c.way);
        ASSERT_EQ(activeScene(), c.scene);
        if (*c.item) select(c.item);
        soundsStarted();
        // Taken after the walk and the selection, so a difference can come only from the press or
        // from something it set off.
        auto before = snapshot();
        press(part(c.scene, c.spot));
        // Also gives a delayed reaction the time to show itself before the snapshots are compared.
        settle();
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(soundsStarted().empty());
        EXPECT_EQ(finishedCount, 0);
    }
}

TEST_F(Room8Test, TheFernMovesFreelyUntilItStandsOnTheThirdStone) {
    go("plants");
    Ref spot[3] = {part("ScenePlants", "plant1Spot"), part("ScenePlants", "plant2Spot"),
                   part("ScenePlants", "plant3Spot")};
    Ref standing[3] = {part("ScenePlants", "_plant1Visible"), part("ScenePlants", "_plant2Visible"),
                       part("ScenePlants", "_plant3Visible")};
    Ref mainPlant = part(main(), "plant");
    // Exactly the stone with index i may show the fern. With -1 no index matches, so all three
    // must be empty, as they are while the fern is carried.
    auto standsOn = [&](int i) {
        for (int k = 0; k < 3; ++k) EXPECT_EQ(standing[k]->visible(), k == i) << "stone " << k + 1;
    };

    // To the middle stone and back to the first, twice: nothing opens.
    for (int round = 0; round < 2; ++round) {
        // The target is the middle stone (1) first and the first stone (0) after it, so each round
        // ends where it began.
        for (int to : {1, 0}) {
            // Picks the fern up from where it stands: stone 0 on the way to 1, stone 1 on the way
            // to 0.
            press(spot[to == 1 ? 0 : 1]);
            EXPECT_TRUE(held("ItemPlant"));
            EXPECT_FALSE(mainPlant->visible());
            standsOn(-1);
            select("ItemPlant");
            soundsStarted();
            press(spot[to]);
            EXPECT_EQ(soundsStarted(), std::vector<std::string>{PUT_DOWN});
            EXPECT_FALSE(held("ItemPlant"));
            // The main view shows its plant again on either of the first two stones; it is hidden
            // only while the fern is carried.
            EXPECT_TRUE(mainPlant->visible());
            standsOn(to);
            EXPECT_FALSE(part("ScenePlants", "_holeOpen")->visible());
            EXPECT_FALSE(part("ScenePlants", "statue")->visible());
            EXPECT_FALSE(part(main(), "_plantMoved")->visible());
        }
    }

    press(spot[0]);
    select("ItemPlant");
    soundsStarted();
    press(spot[2]);
    // The third stone adds the drawer to the usual put-down sound, in this order.
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{PUT_DOWN, STONE_DRAWER}));
    standsOn(2);
    EXPECT_TRUE(part("ScenePlants", "_holeOpen")->visible());
    EXPECT_TRUE(part("ScenePlants", "statue")->visible());
    EXPECT_TRUE(part(main(), "_plantMoved")->visible());
    // The plant in its old place stays hidden, because _plantMoved now stands for it; showing both
    // would put two ferns in the main view.
    EXPECT_FALSE(mainPlant->visible());

    // The stones are dead now: the fern stays, the main view keeps it on the third stone.
    auto before = snapshot();
    for (auto& s : spot) {
        EXPECT_FALSE(isClickable(s));
        tap(s);
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(soundsStarted().empty());
    press(part("ScenePlants", "statue"));
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemStatue"});
    EXPECT_FALSE(isClickable(part("ScenePlants", "statue")));
    // Taking the statue must not bring the old plant back beside the moved one.
    EXPECT_FALSE(mainPlant->visible());
    EXPECT_TRUE(part(main(), "_plantMoved")->visible());
}

TEST_F(Room8Test, TheVaseBreaksOnceAndOnlyForTheOwl) {
    playTo(Stage::StatueHeld);
    go("vase");
    // The knife has to stay out of reach until the vase is broken.
    EXPECT_FALSE(isClickable(part("SceneVase", "knife")));
    select("ItemStatue");
    soundsStarted();
    press(part("SceneVase", "vaseHotspot"));
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{GLASS_BREAK});
    // The statue was the only item held, so an empty inventory shows that it was used up.
    EXPECT_TRUE(room->inventory().items().empty());
    EXPECT_FALSE(part("SceneVase", "_vaseStart")->visible());
    EXPECT_TRUE(part("SceneVase", "_vaseBroken")->visible());
    EXPECT_TRUE(part(main(), "_vaseBroken")->visible());
    // With the hotspot off, the vase cannot be broken again and clicks reach the knife.
    EXPECT_FALSE(part("SceneVase", "vaseHotspot")->mouseEnabled());
    press(part("SceneVase", "knife"));
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemKnife"});
    EXPECT_FALSE(isClickable(part("SceneVase", "knife")));
}

// The cut shows only when SoundPaperCut has ended; until then the painting leads nowhere.
class Room8PaperCut : public Room8Test, public ::testing::WithParamInterface<bool> {};

TEST_P(Room8PaperCut, TheSafeOpensToViewOnlyAfterTheCut) {
    const bool soundsOn = GetParam();
    escapes::SoundManager::setSoundsEnabled(soundsOn);
    playTo(Stage::KnifeHeld);
    go("paintingBottom");
    select("ItemKnife");
    soundsStarted();
    press(part("SceneMainPaint", "painting"));
    // The knife is gone at once, before the cut shows, so the item cannot be used a second time
    // during the sound.
    EXPECT_FALSE(held("ItemKnife"));
    Ref destroyed = part("SceneMainPaint", "_pictureDestroyed");
    if (soundsOn) {
        EXPECT_EQ(soundsStarted(), std::vector<std::string>{PAPER_CUT});
        // Puts the next click in the middle of the wait, while the sound is still playing.
        timers.advanceBy(100);
        press(part("SceneMainPaint", "painting"));
        EXPECT_EQ(activeScene(), "SceneMainPaint");
        EXPECT_FALSE(destroyed->visible());
        EXPECT_FALSE(part(main(), "_paintingBottomBroken")->visible());
        settle();
    }
    // With sounds off this is reached with no settle at all, so the cut must already show.
    EXPECT_TRUE(destroyed->visible());
    EXPECT_TRUE(part(main(), "_paintingBottomBroken")->visible());
    press(part("SceneMainPaint", "painting"));
    EXPECT_EQ(activeScene(), "SceneSafe");
    // Back from the safe leads to the painting, one step at a time, and not straight to the main
    // view.
    back();
    EXPECT_EQ(activeScene(), "SceneMainPaint");
}

// Bool() runs the test with both settings, and the lambda puts SoundsOn or SoundsOff into the
// test's name instead of a bare index.
INSTANTIATE_TEST_SUITE_P(Sounds, Room8PaperCut, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SoundsOn" : "SoundsOff"; });

TEST_F(Room8Test, TheCutIsHarmlessAfterTheRoomIsGone) {
    playTo(Stage::KnifeHeld);
    go("paintingBottom");
    select("ItemKnife");
    press(part("SceneMainPaint", "painting"));
    // A weak pointer does not own the room. Once its parent and the fixture have let go, it
    // expires unless something else, such as the callback waiting for the sound, still holds the
    // room.
    std::weak_ptr<Room8> weak = room;
    room->removeFromParent();
    room.reset();
    EXPECT_TRUE(weak.expired()) << "a sound still playing must not keep the room alive";
    // Ends the sound with the room already gone; its callback has to find that out and do nothing.
    settle();
}

// The left picture's star tiles 0 and 2 turn but never count; the right picture counts every tile.
TEST_F(Room8Test, ThePicturesSlideAsideOnceWhenTheirCountedTilesStand) {
    struct Case {
        const char* scene;
        const char* way;
        const char* mainOverlay;
        // Set directly, not by clicks, so the picture cannot solve itself on the way. In both
        // cases tile 1 stands at 270 and one quarter turn, 270 + 90 = 360, sets it upright. On the
        // left, tiles 0 and 2 stay at 90 and 180, which shows that they do not count.
        std::vector<double> askew;  // the angle each tile is left at before the last click
    };
    const Case cases[] = {
        {"SceneLeftPaint", "leftPainting", "_leftPicComplete", {90, 270, 180, 0, 0, 0, 0, 0, 0}},
        {"SceneRightPaint", "rightPainting", "_rightPicComplete", {0, 270, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        restart();
        go(c.way);
        auto ps = pieces(c.scene);
        ASSERT_EQ(ps.size(), c.askew.size());
        for (std::size_t i = 0; i < ps.size(); ++i) ps[i]->setRotation(c.askew[i]);
        Ref picture = part(c.scene, "picture");
        Ref frame = part(c.scene, "_frame");
        // The slide is measured from the positions in the art, so the check does not depend on
        // where they are.
        const double pictureX = picture->x(), frameX = frame->x();
        soundsStarted();
        // The click that solves the picture still plays the ordinary button sound; the slide and
        // its own sound follow only after it.
        press(ps[1]);
        EXPECT_EQ(soundsStarted(), std::vector<std::string>{BUTTON});
        EXPECT_EQ(picture->x(), pictureX) << "it slides when the click has sounded";
        settle();
        EXPECT_EQ(soundsStarted(), std::vector<std::string>{PAINTING_REMOVE});
        EXPECT_EQ(picture->x(), pictureX + 300);
        // Picture and frame are separate children of the scene and must move by the same 300, or
        // they would come apart.
        EXPECT_EQ(frame->x(), frameX + 300);
        EXPECT_TRUE(part(main(), c.mainOverlay)->visible());
        auto before = snapshot();
        for (const Ref& p : ps) {
            EXPECT_FALSE(isClickable(p));
            // Sends the event straight to the tile, past the check for clickability, so a listener
            // still attached to a solved picture would be found.
            runtime::MouseEvent click;
            p->dispatchEvent(click);
        }
        // A second slide would come only after a wait, so time has to pass before the position is
        // checked.
        settle();
        EXPECT_EQ(picture->x(), pictureX + 300) << "the slide happens once";
        EXPECT_TRUE(soundsStarted().empty());
    }
    // A solved picture's widget and its listener go with the room.
    expectRoomFreed();
}

TEST_F(Room8Test, TheDoorOpens300MsAfterTheKeyEvenIfThePlayerLeft) {
    for (bool soundsOn : {true, false}) {
        SCOPED_TRACE(soundsOn ? "sounds on" : "sounds off");
        escapes::SoundManager::setSoundsEnabled(soundsOn);
        // Each round needs a new room, because the one before has been finished and removed.
        restart();
        playTo(Stage::KeyHeld);
        go("exit");
        ASSERT_EQ(activeScene(), "SceneExit");
        select("ItemKey");
        soundsStarted();
        press(part("SceneExit", "lock"));
        // With sounds off no sound starts, yet the wait below stays the same: the delay comes from
        // a timer and not from the end of the sound.
        EXPECT_EQ(soundsStarted(), soundsOn ? std::vector<std::string>{DOORS_OPEN} : std::vector<std::string>{});
        EXPECT_TRUE(room->inventory().items().empty());
        EXPECT_TRUE(part("SceneExit", "_key")->visible());
        EXPECT_TRUE(part(main(), "_exitOpen")->visible());
        // The player walks off to another scene during the wait, so the timer fires with
        // SceneTable active.
        back();
        go("table");
        // One millisecond short of the delay: 299 must change nothing, and the next one makes 300
        // and brings the player back to the main view.
        timers.advanceBy(299);
        EXPECT_EQ(activeScene(), "SceneTable");
        timers.advanceBy(1);
        EXPECT_EQ(activeScene(), "SceneMain");
        EXPECT_EQ(finishedCount, 0);
        // With the door open, the exit no longer leads to SceneExit but finishes the room.
        go("exit");
        EXPECT_EQ(finishedCount, 1);
        // The finished room has also taken itself off its parent.
        EXPECT_EQ(room->parent(), nullptr);
    }
    settle();
    expectRoomFreed();
}

// The counterpart of the test with the cut painting, with a timer pending in place of a sound.
TEST_F(Room8Test, TheDoorTimerIsHarmlessAfterTheRoomIsGone) {
    playTo(Stage::KeyHeld);
    go("exit");
    select("ItemKey");
    press(part("SceneExit", "lock"));
    std::weak_ptr<Room8> weak = room;
    // The parent and the fixture each hold the room, so both have to let go before it can be
    // freed.
    room->removeFromParent();
    room.reset();
    EXPECT_TRUE(weak.expired()) << "a pending timer must not keep the room alive";
    // Goes well past the 300 ms, so the timer comes due while the room no longer exists.
    timers.advanceBy(1000);
}

TEST_F(Room8Test, ThePaperIsReadAndNeverUsedUp) {
    go("table");
    dial("SceneTable", TABLE_COMBINATION);
    settle();
    press(part("SceneTable", "paper"));
    // The second round shows that reading neither uses the paper up nor leaves anything behind
    // that stops it from opening again.
    for (int i = 0; i < 2; ++i) {
        soundsStarted();
        clickItem("ItemPaper");
        // The click selects the paper first and then opens it, hence two sounds in this order.
        EXPECT_EQ(soundsStarted(), (std::vector<std::string>{enginetest::SELECT, "shared/sounds/SoundPaper"}));
        EXPECT_EQ(escapes::ModalManager::layerCount(), 1u);
        press(escapes::ModalManager::topBackButton());
        EXPECT_EQ(escapes::ModalManager::layerCount(), 0u);
        // Closing the zoom view also clears the selection, so the next click counts as a new
        // selection and opens the paper again.
        EXPECT_EQ(room->inventory().selectedItem(), nullptr);
        EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemPaper"});
    }
    // The solved lock box, its listener and the paper's zoom view go with the room.
    expectRoomFreed();
}

}  // namespace
