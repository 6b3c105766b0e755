// Ready-made click handlers and the puzzle predicates.
#include "EngineTestSupport.h"

#include "core/Assert.h"
#include "escapes/Actions.h"
#include "escapes/Puzzles.h"

#include <set>

using namespace enginetest;
using escapes::Actions;
using escapes::Puzzles;

namespace {

// Gives each case a fresh room on the stage with two scenes, main and desk. The tests add pieces
// to them, hang a ready-made handler on a piece and then click it through the stage, so hit
// testing and the room's own wiring take part too.
class ActionsTest : public EngineTest {
protected:
    void SetUp() override {
        // Must come first: it creates the stage that putRoomOnStage adds the room to, and installs
        // the timers and audio.
        EngineTest::SetUp();
        room = putRoomOnStage();
        main = scene("test/scenes/SceneMain");
        desk = scene("test/scenes/SceneDesk");
        room->addScene(main);
        room->addScene(desk, main);
    }
    std::shared_ptr<TestRoom> room;
    Ref main, desk;
};

TEST_F(ActionsTest, MoveToAndZoomTo) {
    auto door = main->addChild(box("door", 10, 10, 80, 80));
    auto note = main->addChild(box("note", 200, 10, 80, 80));
    // Runs after both boxes are in main, so that they are there to be found.
    room->findAndEnableInteractive(main);
    door->addEventListener(runtime::MouseEvent::CLICK, Actions::moveTo(room.get(), desk));
    auto view = box("view", 20, 30, 300, 200);
    int hidden = 0;
    note->addEventListener(runtime::MouseEvent::CLICK, Actions::zoomTo(view, false, [&] { ++hidden; }));

    // click aims at the middle of what is drawn: for note, 200 + 80 / 2 and 10 + 80 / 2, so (240,
    // 50) in the scene.
    click(note);
    ASSERT_EQ(escapes::ModalManager::topView(), view);
    EXPECT_EQ(view->x(), 20) << "center false keeps the view's place";
    // Closes the view, which must run the callback exactly once, before the door in the scene is
    // clicked.
    click(escapes::ModalManager::topBackButton());
    EXPECT_EQ(hidden, 1);

    click(door);
    EXPECT_EQ(room->activeScene(), desk);
    EXPECT_TRUE(room->backButton()->visible());
}

TEST_F(ActionsTest, TakeHidesEverySpotBeforeAddingTheItem) {
    auto spot = main->addChild(box("key", 10, 10, 50, 50));
    // A second picture of the same object in the other scene; taking the key must hide it although
    // desk is not the scene on show.
    auto picture = desk->addChild(box("_key", 10, 10, 50, 50));
    room->findAndEnableInteractive(main);
    auto item = box("itemKey", 0, 0, 40, 40, "test/items/ItemKey");
    auto view = box("view", 0, 0, 100, 100);
    // Set by the listener below. Without the final check on it, a listener that was not called
    // would let the test pass with its expectations unrun.
    bool checked = false;
    spot->addEventListener(runtime::MouseEvent::CLICK, Actions::take(room.get(), {spot, picture}, item, view,
                                                                      "shared/sounds/SoundPaper"));
    // The item joins the stage as it goes into the strip: both spots are hidden by then.
    item->addEventListener(runtime::DisplayNode::ADDED_TO_STAGE,
                           [&checked, sp = spot.get(), pic = picture.get()](runtime::Event&) {
                               checked = true;
                               EXPECT_FALSE(sp->visible());
                               EXPECT_FALSE(pic->visible());
                           });
    // The result is dropped on purpose: the call moves the log marker on, so the next one reports
    // only sounds started from here.
    soundsStarted();
    click(spot);
    EXPECT_FALSE(spot->visible());
    EXPECT_FALSE(picture->visible());
    EXPECT_TRUE(room->inventory().hasItem(item));
    EXPECT_EQ(room->inventory().zoomViewOf(item), view);
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{PICK_UP});
    EXPECT_TRUE(checked);

    // The first item taken sits in slot 0. Selecting it plays the usual sound and then the one
    // handed to take.
    clickSlot(0);
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{SELECT, "shared/sounds/SoundPaper"}));
}

// A spot shown again while its item is held (the level gave the item back some
// other way) stays in the room: hiding it would lose the object for good.
TEST_F(ActionsTest, TakeOfAnItemHeldAlreadyLeavesTheSpot) {
    auto spot = main->addChild(box("stone", 10, 10, 50, 50));
    auto picture = desk->addChild(box("_stone", 10, 10, 50, 50));
    room->findAndEnableInteractive(main);
    auto item = box("itemStone", 0, 0, 40, 40);
    spot->addEventListener(runtime::MouseEvent::CLICK, Actions::take(room.get(), {spot, picture}, item));
    // Puts the item in the inventory without going through the spot, so the spot is still visible
    // when clicked.
    room->inventory().addItem(item);
    soundsStarted();

    click(spot);
    EXPECT_TRUE(spot->visible());
    EXPECT_TRUE(picture->visible());
    // Still held once: the refused take adds no second copy and makes no sound.
    EXPECT_EQ(room->inventory().items(), std::vector<Ref>{item});
    EXPECT_TRUE(soundsStarted().empty());

    // Once the item has left the inventory the spot takes it as usual.
    room->inventory().removeItem(item);
    click(spot);
    EXPECT_FALSE(spot->visible());
    EXPECT_FALSE(picture->visible());
    EXPECT_TRUE(room->inventory().hasItem(item));
}

TEST_F(ActionsTest, TakeWithOneSpotOrNone) {
    auto spot = main->addChild(box("coin", 10, 10, 50, 50));
    auto other = main->addChild(box("gem", 100, 10, 50, 50));
    room->findAndEnableInteractive(main);
    auto coin = box("itemCoin", 0, 0, 40, 40);
    auto gem = box("itemGem", 0, 0, 40, 40);
    spot->addEventListener(runtime::MouseEvent::CLICK, Actions::take(room.get(), spot, coin));
    // With null for the spot nothing is hidden: the clicked gem stays visible while its item is
    // still added.
    other->addEventListener(runtime::MouseEvent::CLICK, Actions::take(room.get(), nullptr, gem));
    // The gem is taken first although the coin was made first, so the list checked below shows the
    // order of taking.
    click(other);
    EXPECT_TRUE(other->visible());
    EXPECT_TRUE(room->inventory().hasItem(gem));
    click(spot);
    EXPECT_FALSE(spot->visible());
    EXPECT_EQ(room->inventory().items(), (std::vector<Ref>{gem, coin}));
}

TEST(ActionsGroups, IsRightCombinationCountsOnlyTheCurrentFramesOwnLabel) {
    // Frames count from 1, so the label "right" is on frame 2 of a and on frame 1 of b, where b
    // starts.
    auto a = clip("a", {"", "right", ""}, 0, 0);
    auto b = clip("b", {"right", "wrong"}, 0, 0);
    EXPECT_TRUE(Actions::isRightCombination(std::vector<Ref>{})) << "an empty list is right";
    EXPECT_FALSE(Actions::isRightCombination({a, b})) << "no label on a's first frame";
    a->gotoAndStop(2);
    EXPECT_TRUE(Actions::isRightCombination({a, b}));
    a->gotoAndStop(3);
    EXPECT_FALSE(Actions::isRightCombination({a, b})) << "a label passed on the way does not count";
    b->gotoAndStop(2);
    std::vector<std::shared_ptr<runtime::Clip>> clips{b};
    EXPECT_FALSE(Actions::isRightCombination(clips));
    // A node that is not a clip has no frame label, so it cannot be right.
    auto plain = box("plain", 0, 0, 10, 10);
    EXPECT_FALSE(Actions::isRightCombination({plain}));
}

TEST(ActionsGroups, RandomRotateChildrenGivesEveryOrientationFromStartIndex) {
    // These tests do not use the fixture, which would seed the generator, so it is done here to
    // keep the draws repeatable.
    Core::Random::seed(7);
    auto container = std::make_shared<runtime::DisplayNode>();
    auto frame = container->addChild(box("frame", 0, 0, 10, 10));
    // 33 is no multiple of 90, so a turn given to this child by mistake would show.
    frame->setRotation(33);
    for (int i = 0; i < 8; ++i) container->addChild(box("p" + std::to_string(i), 0, 0, 10, 10));
    std::set<double> seen;
    // 30 rounds over 8 pieces make 240 draws from four orientations, enough for each to turn up.
    for (int round = 0; round < 30; ++round) {
        Actions::randomRotateChildren(container, 1, 4);
        EXPECT_EQ(frame->rotation(), 33) << "children before startIndex are left alone";
        for (std::size_t i = 1; i < container->numChildren(); ++i) seen.insert(container->childAt(i)->rotation());
    }
    // The steps are 360 / 4 = 90 degrees; the fourth, 270, reads back as -90.
    EXPECT_EQ(seen, (std::set<double>{0, 90, 180, -90}));

    // Two orientations lie 180 degrees apart. Starting at index 0 now includes the frame, so its
    // 33 must go as well.
    Actions::randomRotateChildren(container, 0, 2);
    for (auto& c : container->children()) EXPECT_TRUE(c->rotation() == 0 || c->rotation() == 180);
}

TEST(ActionsGroups, AreChildrenRotated) {
    auto container = std::make_shared<runtime::DisplayNode>();
    auto frame = container->addChild(box("frame", 0, 0, 10, 10));
    auto piece = container->addChild(box("piece", 0, 0, 10, 10));
    frame->setRotation(90);
    EXPECT_TRUE(Actions::areChildrenRotated(container));
    // Starting at index 1 skips the turned frame, and the piece is still at 0.
    EXPECT_FALSE(Actions::areChildrenRotated(container, 1));
    piece->setRotation(360);
    EXPECT_FALSE(Actions::areChildrenRotated(container, 1)) << "360 reads back as 0";
    piece->setRotation(-90);
    EXPECT_TRUE(Actions::areChildrenRotated(container, 1));
}

TEST(ActionsGroups, SetPropertyOnAllSprites) {
    std::vector<Ref> nodes{box("a", 0, 0, 1, 1), box("b", 0, 0, 1, 1)};
    Actions::setPropertyOnAllSprites(nodes, "mouseEnabled", false);
    Actions::setPropertyOnAllSprites(nodes, "alpha", 0);
    for (auto& n : nodes) {
        EXPECT_FALSE(n->mouseEnabled());
        EXPECT_EQ(n->alpha(), 0);
    }
    Actions::setPropertyOnAllSprites(nodes, "alpha", 0.25);
    EXPECT_EQ(nodes[1]->alpha(), 0.25);
    // A name the helper does not know throws instead of being ignored.
    EXPECT_THROW(Actions::setPropertyOnAllSprites(nodes, "colour", 1.0), std::invalid_argument);
}

// --- Puzzles -------------------------------------------------------------

std::vector<Ref> threeNodes() { return {box("n0", 0, 0, 1, 1), box("n1", 0, 0, 1, 1), box("n2", 0, 0, 1, 1)}; }

// Sets every node on or off, so nothing is left over from the case before. The order within shown
// does not matter, and only one property is touched: alpha or visibility.
void showOnly(const std::vector<Ref>& nodes, const std::vector<int>& shown, bool byAlpha) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        bool on = std::find(shown.begin(), shown.end(), static_cast<int>(i)) != shown.end();
        if (byAlpha) nodes[i]->setAlpha(on ? 1 : 0);
        else nodes[i]->setVisible(on);
    }
}

TEST(PuzzlesTest, AreSpritesInOrder) {
    struct Case {
        std::vector<int> shown;
        bool expected;
    };
    // Node indices in the order they must appear. The shown nodes must form an unbroken run from
    // its start: {2, 0} is right so far, while {2, 1} skips 0 and {0} lacks 2.
    const std::vector<int> solution{2, 0, 1};
    const std::vector<Case> cases{
        {{2}, true}, {{2, 0}, true}, {{0}, false}, {{0, 1, 2}, true}, {{}, true}, {{2, 1}, false}, {{1}, false},
    };
    for (bool byAlpha : {false, true}) {
        // New nodes for each mode, as those hidden by visibility would stay hidden in the pass by
        // alpha.
        auto nodes = threeNodes();
        for (const Case& c : cases) {
            showOnly(nodes, c.shown, byAlpha);
            EXPECT_EQ(Puzzles::areSpritesInOrder(nodes, solution, byAlpha), c.expected)
                << "shown " << ::testing::PrintToString(c.shown) << (byAlpha ? " by alpha" : " by visibility");
        }
    }
    // By alpha, a half-lit node is neither hidden nor shown: it neither ends the run nor breaks it.
    auto nodes = threeNodes();
    showOnly(nodes, {2}, true);
    nodes[0]->setAlpha(0.5);
    EXPECT_TRUE(Puzzles::areSpritesInOrder(nodes, solution, true));
    nodes[1]->setAlpha(1);
    EXPECT_TRUE(Puzzles::areSpritesInOrder(nodes, solution, true));
    // Fully hidden, node 0 now ends the run after node 2, so node 1 shown behind it is wrong.
    nodes[0]->setAlpha(0);
    EXPECT_FALSE(Puzzles::areSpritesInOrder(nodes, solution, true));
}

TEST(PuzzlesTest, AreSpecificSpritesVisible) {
    auto nodes = threeNodes();
    showOnly(nodes, {0, 2}, false);
    EXPECT_TRUE(Puzzles::areSpecificSpritesVisible(nodes, {2, 0}));
    // The match is exact: node 2 is shown as well but not listed. The order of the list is free.
    EXPECT_FALSE(Puzzles::areSpecificSpritesVisible(nodes, {0}));
    EXPECT_FALSE(Puzzles::areSpecificSpritesVisible(nodes, {0, 1, 2}));

    showOnly(nodes, {0}, true);
    nodes[1]->setAlpha(0.5);
    EXPECT_TRUE(Puzzles::areSpecificSpritesVisible(nodes, {0}, true)) << "alpha 0.5 counts as not shown";
    EXPECT_FALSE(Puzzles::areSpecificSpritesVisible(nodes, {0, 1}, true));
}

TEST(PuzzlesTest, AreAllSpritesVisible) {
    auto nodes = threeNodes();
    EXPECT_TRUE(Puzzles::areAllSpritesVisible({}));
    EXPECT_TRUE(Puzzles::areAllSpritesVisible(nodes));
    // Half-lit is enough here, unlike in areSpecificSpritesVisible: only alpha 0 counts as hidden.
    nodes[1]->setAlpha(0.5);
    EXPECT_TRUE(Puzzles::areAllSpritesVisible(nodes, true));
    nodes[1]->setAlpha(0);
    EXPECT_FALSE(Puzzles::areAllSpritesVisible(nodes, true));
    // Without the alpha flag only visibility counts, so the node at alpha 0 still passes.
    EXPECT_TRUE(Puzzles::areAllSpritesVisible(nodes, false));
    nodes[2]->setVisible(false);
    EXPECT_FALSE(Puzzles::areAllSpritesVisible(nodes, false));
}

TEST(PuzzlesTest, AreSpritesRotatedProperly) {
    auto nodes = threeNodes();
    // Reads back as -90 and must match 270 in the solution, since -90 + 360 = 270.
    nodes[0]->setRotation(270);
    nodes[1]->setRotation(180);
    nodes[2]->setRotation(90.7);
    ASSERT_EQ(nodes[0]->rotation(), -90);
    EXPECT_TRUE(Puzzles::areSpritesRotatedProperly(nodes, {270, 180, 90}));
    EXPECT_FALSE(Puzzles::areSpritesRotatedProperly(nodes, {-90, 180, 90})) << "solutions are written 0 to 359";
    // Cut towards zero, -0.5 gives 0; rounding down would give -1, which is 359.
    nodes[2]->setRotation(-0.5);
    EXPECT_TRUE(Puzzles::areSpritesRotatedProperly(nodes, {270, 180, 0})) << "the fraction drops towards zero";
}

TEST(PuzzlesTest, SolutionsOfTheWrongLengthAreProgrammingErrors) {
    auto nodes = threeNodes();
    // Runs the call and wants an AssertionError with exactly this message. A call that returns
    // normally reaches ADD_FAILURE, and an exception of another type is not caught here, so it
    // fails the test too.
    auto expectAssert = [](auto fn) {
        try {
            fn();
            ADD_FAILURE() << "no error";
        } catch (const AssertionError& e) {
            EXPECT_STREQ(e.what(), "Solution must include all sprites.");
        }
    };
    // One solution is too short and the other too long for three nodes, so both directions of the
    // length check are covered.
    expectAssert([&] { Puzzles::areSpritesInOrder(nodes, {0, 1}); });
    expectAssert([&] { Puzzles::areSpritesRotatedProperly(nodes, {0, 0, 0, 0}); });
}

}  // namespace
