// Room 7, the hunting lodge, played through its own art: the turning picture
// and its frame, the stone that only the bar moves, the knife and chest order,
// the chest lock that stays live, the plates and the parchment, and the door
// that finishes the room once however often it is clicked.
#include "LevelTestSupport.h"

#include "escapes/Actions.h"
#include "escapes/ModalManager.h"
#include "escapes/SoundManager.h"
#include "levels/Room7.h"

using leveltest::LevelTest;
using leveltest::Ref;

namespace {

const std::string BUTTON = "shared/sounds/SoundButton";
const std::string PAINTING_REMOVE = "shared/sounds/SoundPaintingRemove";
const std::string STONE_BUTTON = "shared/sounds/SoundStoneButton";
const std::string CHEST_OPEN = "shared/sounds/SoundChestOpen";
const std::string DOORS_OPEN = "shared/sounds/SoundDoorsOpen";

class Room7Test : public LevelTest<Room7> {
protected:
    void back() { press(room->backButton()); }
    void go(const std::string& spot) { press(part("SceneMain", spot)); }
    Ref puzzle() const { return part("ScenePicture", "picturePuzzle"); }
    void take(const std::string& sceneClass, const std::string& name) { press(part(sceneClass, name)); }
    // Turns every piece upright, as a player does, from the main view.
    void solvePicture() {
        go("picture");
        for (std::size_t i = 1; i < puzzle()->children().size(); ++i)
            for (int n = 0; n < 4 && puzzle()->childAt(i)->rotation() != 0; ++n) press(puzzle()->childAt(i));
    }
    void clearStone() {
        select("ItemBar");
        auto stone = clip(scene("ScenePicture"), "stoneAnimation");
        for (int n = 0; n < 10 && stone->visible(); ++n) press(stone);
    }
    void stepTo(const Ref& parent, const std::string& name, const std::string& label) {
        auto c = clip(parent, name);
        for (int n = 0; n < 12 && c->currentFrameLabel() != label; ++n) press(c);
    }
    Ref lock() const { return escapes::ModalManager::topView(); }
    // From the start to the chest lock open on screen, the key shown.
    void openChest() {
        go("fireplace");
        take("SceneFireplace", "bar");
        back();
        solvePicture();
        clearStone();
        take("ScenePicture", "knife");
        press(part("ScenePicture", "chest"));
        for (const char* name : {"code1", "code2", "code3", "code4"}) stepTo(lock(), name, "right");
    }
};

TEST_F(Room7Test, AClickOnTheFrameTurnsNothingButSolvesAnUprightPicture) {
    go("picture");
    press(part(puzzle(), "frame"));
    std::vector<double> before;
    for (const Ref& piece : puzzle()->children()) before.push_back(piece->rotation());
    // Pieces that were scattered stay as they were, with no click sound.
    press(part(puzzle(), "frame"));
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(puzzle()->childAt(i)->rotation(), before[i]);
    EXPECT_TRUE(soundsStarted().empty());
    ASSERT_TRUE(escapes::Actions::areChildrenRotated(puzzle(), 1));

    // As if every piece had been dealt upright: the next frame click solves it.
    for (std::size_t i = 1; i < puzzle()->children().size(); ++i) puzzle()->childAt(i)->setRotation(0);
    const double x = puzzle()->x();
    press(part(puzzle(), "frame"));
    EXPECT_EQ(puzzle()->x(), x + Room7::PICTURE_SLIDE);
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{PAINTING_REMOVE});
    EXPECT_FALSE(isClickable(puzzle()));
    EXPECT_TRUE(part("ScenePicture", "stoneAnimation")->visible());
}

// The room view's small picture shows the close view's pieces as they are dealt and as
// they turn, piece by piece, and slides aside with it by the same share of its size.
TEST_F(Room7Test, TheRoomViewPictureTurnsAndSlidesWithTheCloseView) {
    Ref copy = part(part("SceneMain", "picture"), "_picturePuzzle");
    auto expectSame = [&](const std::string& when) {
        for (std::size_t i = 1; i < puzzle()->children().size(); ++i)
            EXPECT_EQ(part(copy, "_piece" + std::to_string(i))->rotation(), puzzle()->childAt(i)->rotation())
                << "piece " << i << " " << when;
    };
    expectSame("as dealt");
    go("picture");
    // One piece turned at a time, in an order that visits every piece and turns one twice.
    for (std::size_t i : {2u, 1u, 4u, 2u, 3u}) {
        if (!isClickable(puzzle())) break;
        press(puzzle()->childAt(i));
        expectSame("after turning piece " + std::to_string(i));
    }
    const double x = copy->x();
    back();
    solvePicture();
    expectSame("solved");
    EXPECT_DOUBLE_EQ(copy->x(), x + Room7::PICTURE_SLIDE * copy->scaleX());
}

// The stone steps only for the bar; anything else leaves it still and silent.
TEST_F(Room7Test, TheStoneMovesOnlyForTheBar) {
    go("knife");
    take("SceneSaw", "saw");
    back();
    go("fireplace");
    take("SceneFireplace", "woods");
    take("SceneFireplace", "bar");
    back();
    solvePicture();
    soundsStarted();
    auto stone = clip(scene("ScenePicture"), "stoneAnimation");
    for (const char* selection : {"", "ItemSaw", "ItemWoods"}) {
        SCOPED_TRACE(selection);
        if (*selection) select(selection);
        soundsStarted();  // the selection's own sound does not count
        press(stone);
        EXPECT_EQ(stone->currentFrame(), 1);
        EXPECT_TRUE(soundsStarted().empty());
        if (*selection) clickItem(selection);
    }
    EXPECT_FALSE(isClickable(part("ScenePicture", "knife")));
    clearStone();
    EXPECT_EQ(heldNames(), (std::vector<std::string>{"ItemSaw", "ItemWoods"}));
    EXPECT_TRUE(isClickable(part("ScenePicture", "knife")));
    EXPECT_FALSE(isClickable(part("ScenePicture", "chest")));
}

// The lock stays live: a ring turned away and back shows the key again, and
// taking it again adds no second key.
TEST_F(Room7Test, TheChestKeyComesBackButIsHeldOnce) {
    openChest();
    ASSERT_TRUE(part(lock(), "key")->visible());
    press(part(lock(), "key"));
    auto ring = clip(lock(), "code1");
    const int right = ring->currentFrame();
    soundsStarted();
    press(ring);
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{BUTTON});
    // Ten rings: the last frame wraps to the first.
    for (int n = 0; n < ring->totalFrames() - 1; ++n) press(ring);
    EXPECT_EQ(ring->currentFrame(), right);
    EXPECT_TRUE(part(lock(), "key")->visible());
    press(part(lock(), "key"));
    EXPECT_EQ(heldNames(), (std::vector<std::string>{"ItemKnife", "ItemKey"}));
}

// The plates take the parchment away, selected or not, and take nothing when
// it was never found.
TEST_F(Room7Test, SolvedPlatesRemoveTheParchmentOnlyIfHeld) {
    for (bool found : {false, true}) {
        SCOPED_TRACE(found);
        restart();
        if (found) {
            go("fireplace");
            take("SceneFireplace", "bar");
            back();
            solvePicture();
            clearStone();
            take("ScenePicture", "knife");
            back();
            go("book");
            take("SceneBook", "bookFacedDown");
            select("ItemKnife");
            take("SceneBook", "bookBulge");
            take("SceneBook", "bookBulge");
            ASSERT_EQ(heldNames(), std::vector<std::string>{"ItemParchment"});
            back();
        }
        go("table");
        for (const char* plate : {"g1", "g2", "g3", "g4"}) stepTo(scene("SceneTable"), plate, "right");
        EXPECT_TRUE(heldNames().empty());
        EXPECT_TRUE(part("SceneTable", "_slotOpen")->visible());
        take("SceneTable", "slot");
        EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemMatches"});
    }
}

// Two clicks on the door with the key while it swings: one finish, when the
// sound ends; with the sound effects off, at once.
TEST_F(Room7Test, TheDoorFinishesTheRoomOnce) {
    for (bool soundsOn : {true, false}) {
        SCOPED_TRACE(soundsOn);
        escapes::SoundManager::setSoundsEnabled(soundsOn);
        restart();
        openChest();
        press(part(lock(), "key"));
        escapes::ModalManager::hide();
        back();
        press(part("SceneMain", "door"));
        EXPECT_EQ(finishedCount, 0);
        select("ItemKey");
        press(part("SceneMain", "door"));
        if (soundsOn) {
            EXPECT_EQ(finishedCount, 0);
            press(part("SceneMain", "door"));
        }
        settle();
        EXPECT_EQ(finishedCount, 1);
    }
    escapes::SoundManager::setSoundsEnabled(true);
}

TEST_F(Room7Test, NothingIsLeftAliveOnceTheRoomIsDropped) {
    openChest();
    expectRoomFreed();
}

}  // namespace
