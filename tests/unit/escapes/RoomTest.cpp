// Rooms: the interactive-children rule, scenes and back navigation, the room's
// layout, finishing, and that a finished room is freed.
#include "EngineTestSupport.h"

#include "context/GameContext.h"
#include "escapes/Actions.h"
#include "escapes/CodePuzzle.h"

using namespace enginetest;
using escapes::Room;

namespace {

class RoomTest : public EngineTest {};

// The child order is the stacking order, bottom to top: the modal surface comes last so that zoom
// views cover the scenes, the inventory and the back button.
TEST_F(RoomTest, LayoutOfTheRoomsChildren) {
    auto room = putRoomOnStage();
    ASSERT_EQ(room->numChildren(), 5u);
    EXPECT_EQ(room->childAt(0), room->readyViews());
    EXPECT_FALSE(room->readyViews()->visible());
    EXPECT_EQ(room->childAt(1), room->roomArea());
    EXPECT_EQ(room->childAt(2), room->inventoryNode());
    EXPECT_EQ(room->childAt(3), room->backButton());
    EXPECT_EQ(room->childAt(4), room->modalSurface());
    EXPECT_EQ(room->inventory().x(), 690);
    // Stops the test if there is no clip rectangle, since the next line dereferences it. The clip
    // ends at x 690, exactly where the inventory begins.
    ASSERT_TRUE(room->roomArea()->clipRect());
    EXPECT_EQ(*room->roomArea()->clipRect(), (runtime::Rect{0, 0, 690, 405}));

    const Ref& back = room->backButton();
    EXPECT_EQ(back->className(), "gameInterface/interface/BackButton");
    EXPECT_DOUBLE_EQ(back->scaleX(), 0.7);
    EXPECT_DOUBLE_EQ(back->scaleY(), 0.7);
    EXPECT_EQ(back->x(), 0);
    // The button sits in the bottom left corner of the 405 high room. Its height is scaled by 0.7,
    // so the sum is compared with a tolerance.
    EXPECT_NEAR(back->y() + back->height(), 405, 1e-9);
    EXPECT_TRUE(back->handCursor());
    EXPECT_FALSE(back->visible());
}

// The rule is applied by addScene, so the nodes are all added to the scene first. A leading
// underscore or a missing name makes a child decoration that lets clicks through; a named
// container becomes a button; a Hotspot class name makes a node transparent.
TEST_F(RoomTest, InteractiveChildrenRule) {
    auto room = putRoomOnStage();
    auto s = scene("test/scenes/SceneMain");
    // Bottom to top: a hotspot, then decoration and an unnamed container over it.
    auto hotspot = s->addChild(box("door", 100, 100, 100, 100, "test/scenes/HotspotDoor"));
    auto openDoor = s->addChild(box("_openDoor", 100, 100, 100, 100));
    // Covers 150 to 250 both ways, so the point (180, 180) used below lies in the hotspot, the
    // open door and this container at once.
    auto unnamed = s->addChild(box("", 150, 150, 100, 100));
    auto key = s->addChild(box("key", 400, 100, 60, 60));
    // On the stage this lies at (410, 110) to (430, 130), so the click at (415, 115) below lands
    // on it and must still be given to the key.
    auto inner = key->addChild(box("_shine", 10, 10, 20, 20));
    // A shape instead of a container: its Hotspot class makes it transparent like the door, but
    // its mouse flags must stay as they were.
    auto leaf = std::dynamic_pointer_cast<runtime::DisplayNode>(
        runtime::Shape::rectangle(runtime::Rect{500, 300, 40, 40}, runtime::Color{1, 0, 0, 1}));
    leaf->setName("plainPicture");
    leaf->setClassName("test/scenes/HotspotPicture");
    s->addChild(leaf);
    room->addScene(s);

    // rfind with position 0 tests for a prefix. The automatic name has no underscore, so the rule
    // has to recognise it separately to treat the node as decoration.
    ASSERT_EQ(unnamed->name().rfind("instance", 0), 0u) << "nodes without a name get an automatic one";

    // The state expected of each node after addScene: mouse and childrenMouse are its two mouse
    // flags, hand is the hand cursor.
    struct Case {
        Ref node;
        double alpha;
        bool mouse, childrenMouse, hand;
    };
    std::vector<Case> cases = {
        {hotspot, 0, true, false, true},     {openDoor, 1, false, false, false}, {unnamed, 1, false, false, false},
        {key, 1, true, false, true},         {inner, 1, true, true, false},     // grandchildren are left alone
        {leaf, 0, true, true, false},                                            // plain pictures keep their flags
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node->name());
        EXPECT_EQ(c.node->alpha(), c.alpha);
        EXPECT_EQ(c.node->mouseEnabled(), c.mouse);
        EXPECT_EQ(c.node->childrenMouseEnabled(), c.childrenMouse);
        EXPECT_EQ(c.node->handCursor(), c.hand);
    }
    // The hotspot is hidden through alpha 0 alone; its visible flag stays on, and the clicks below
    // still find it.
    EXPECT_TRUE(hotspot->visible());
    EXPECT_FALSE(s->mouseEnabled()) << "the scene's background takes no clicks";

    // The hotspot is invisible but clickable, through the decoration above it.
    EXPECT_EQ(clickAt(120, 120), hotspot.get());
    EXPECT_EQ(clickAt(180, 180), hotspot.get()) << "under both the '_' picture and the unnamed container";
    EXPECT_TRUE(stage->handCursorAt({120, 120}));
    // A button takes the click as one whole, wherever it is hit.
    EXPECT_EQ(clickAt(415, 115), key.get());
    // The background and a plain picture on it take nothing.
    EXPECT_EQ(clickAt(30, 30), nullptr);
    EXPECT_EQ(clickAt(520, 320), nullptr);
}

TEST_F(RoomTest, ScenesAndBackNavigation) {
    auto room = putRoomOnStage();
    auto a = scene("test/scenes/SceneA");
    auto b = scene("test/scenes/SceneB");
    auto c = scene("test/scenes/SceneC");
    room->addScene(a);
    EXPECT_EQ(room->activeScene(), a) << "the first registered scene is active at once";
    EXPECT_TRUE(a->visible());
    // The second argument is the scene the back button leads to. Scene a was added without one, so
    // it shows no button.
    room->addScene(b, a);
    room->addScene(c, b);
    EXPECT_EQ(room->activeScene(), a);
    EXPECT_FALSE(b->visible());
    EXPECT_FALSE(c->visible());
    EXPECT_EQ(room->roomArea()->childAt(2), c) << "scenes lie in the order of registration";
    EXPECT_FALSE(room->backButton()->visible());

    // Jumps from a straight to c. Back must then lead to b, the scene registered for c, and not to
    // a, where the player came from.
    room->setActiveScene(c);
    EXPECT_FALSE(a->visible());
    EXPECT_TRUE(c->visible());
    EXPECT_TRUE(room->backButton()->visible());

    EXPECT_EQ(click(room->backButton()), room->backButton().get());
    EXPECT_EQ(room->activeScene(), b);
    EXPECT_FALSE(c->visible());
    EXPECT_TRUE(b->visible());
    EXPECT_TRUE(room->backButton()->visible());
    click(room->backButton());
    EXPECT_EQ(room->activeScene(), a);
    EXPECT_FALSE(room->backButton()->visible());

    // Activating the active scene changes nothing, even after hiding it by hand.
    a->setVisible(false);
    // Scene a is already active, so the call returns without showing it again. Code that hides the
    // active scene by hand has to show it by hand too.
    room->setActiveScene(a);
    EXPECT_FALSE(a->visible());
}

// The button's visibility is worked out when a scene is activated, not when its back scene
// changes.
TEST_F(RoomTest, ChangeBackSceneTakesEffectOnTheNextActivation) {
    auto room = putRoomOnStage();
    auto a = scene("test/scenes/SceneA");
    auto b = scene("test/scenes/SceneB");
    auto c = scene("test/scenes/SceneC");
    room->addScene(a);
    room->addScene(b, a);
    room->addScene(c);

    room->changeBackScene(a, c);
    EXPECT_FALSE(room->backButton()->visible()) << "the active scene's button keeps its visibility";
    // Activating a while it is active does nothing, so the button is still hidden although a now
    // has a back scene.
    room->setActiveScene(a);
    EXPECT_FALSE(room->backButton()->visible());
    // Leaving a and returning is a real activation, which brings the button up and sends it to c.
    room->setActiveScene(b);
    room->setActiveScene(a);
    EXPECT_TRUE(room->backButton()->visible());
    click(room->backButton());
    EXPECT_EQ(room->activeScene(), c);

    room->setActiveScene(b);
    // The reverse case: clearing the back scene of the active b leaves the button showing until b
    // is next activated.
    room->changeBackScene(b, nullptr);
    EXPECT_TRUE(room->backButton()->visible());
    room->setActiveScene(a);
    room->setActiveScene(b);
    EXPECT_FALSE(room->backButton()->visible());
}

TEST_F(RoomTest, ScenesAreClippedAndNeverCoverTheInventory) {
    auto room = putRoomOnStage();
    auto s = scene("test/scenes/SceneMain");
    // Spans x 600 to 800 and y 0 to 500, so it sticks out of the 690 by 405 room area to the right
    // and at the bottom.
    auto wide = s->addChild(box("curtain", 600, 0, 200, 500));
    room->addScene(s);
    EXPECT_EQ(clickAt(650, 100), wide.get());
    // x 700 is inside the curtain but past the clip, so the click belongs to the inventory beside
    // it.
    EXPECT_EQ(clickAt(700, 100), room->inventoryNode().get());
    // Half a unit above the lower edge at 405 still counts as inside the clip.
    EXPECT_EQ(clickAt(650, 404.5), wide.get());
    runtime::Rect drawn = wide->drawnStageBounds();
    EXPECT_LE(drawn.right(), 690);
    EXPECT_LE(drawn.bottom(), 405);
}

TEST_F(RoomTest, ButtonsAddedAfterTheRoomIsOnStageLieAboveZoomViews) {
    auto room = putRoomOnStage();
    auto s = scene("test/scenes/SceneMain");
    auto spot = s->addChild(box("spot", 600, 0, 80, 60));
    room->addScene(s);
    // Added to the room itself after its own five children, so it lies above the modal surface.
    auto gear = room->addChild(box("gear", 627, 0, 60, 60));
    escapes::ModalManager::show(box("view", 0, 0, 300, 200));
    // The point is inside both the gear (x 627 to 687) and the spot (x 600 to 680), and the gear
    // wins even with a view open.
    EXPECT_EQ(clickAt(640, 20), gear.get());
    // At x 610 only the spot is there, left of the gear, and the backdrop keeps the click from
    // reaching it.
    EXPECT_NE(clickAt(610, 50), spot.get()) << "the scene lies beneath the modal backdrop";
}

TEST_F(RoomTest, FinishRoomRemovesTheRoomBeforeAnnouncing) {
    auto container = std::make_shared<runtime::DisplayNode>();
    stage->addChild(container);
    auto room = std::make_shared<TestRoom>();
    container->addChild(room);
    std::shared_ptr<TestRoom> next;
    int announcements = 0;
    // The room must have left its container before this event fires, because a listener may put
    // the next room there at once. The lambda captures by reference, so the room's own listener
    // does not hold a shared pointer to the room.
    room->addEventListener(Room::ROOM_FINISHED, [&](runtime::Event&) {
        ++announcements;
        EXPECT_EQ(room->parent(), nullptr);
        EXPECT_EQ(container->numChildren(), 0u);
        next = std::make_shared<TestRoom>();
        container->addChild(next);
    });
    room->finishRoom();
    EXPECT_EQ(announcements, 1);
    ASSERT_EQ(container->numChildren(), 1u);
    EXPECT_EQ(container->childAt(0), next);
    // The new room was built while the old one still existed, and finishing the old one must not
    // take the modal layer away from it.
    EXPECT_EQ(escapes::ModalManager::surface(), next->modalSurface()) << "the modal layer belongs to the newest room";
}

// A level with the usual wiring: moves, takes, zoom views, an item with a
// view, a puzzle, a sound callback still pending when the room finishes.
class WiredRoom : public TestRoom {
public:
    WiredRoom() {
        _main = scene("test/scenes/SceneMain");
        _desk = scene("test/scenes/SceneDesk");
        auto toDesk = _main->addChild(box("toDesk", 10, 10, 100, 100));
        auto key = _main->addChild(box("key", 200, 10, 50, 50));
        auto drawer = _main->addChild(box("drawer", 300, 10, 50, 50));
        // The same key seen from the desk. The underscore makes it mere decoration, and the take
        // below gets both pictures.
        auto keyPicture = _desk->addChild(box("_key", 200, 10, 50, 50));
        auto noteSpot = _desk->addChild(box("note", 300, 10, 50, 50));
        auto toMain = _desk->addChild(box("toMain", 10, 200, 100, 100));
        _code = std::make_shared<runtime::DisplayNode>();
        _code->setName("code");
        // Each piece has two frames, the second labelled "right", so one click on each solves the
        // puzzle.
        _code->addChild(clip("a", {"", "right"}, 0, 0));
        _code->addChild(clip("b", {"", "right"}, 60, 0));
        _code->setPosition(400, 200);
        _main->addChild(_code);

        addScene(_main);
        addScene(_desk, _main);

        _itemKey = box("itemKey", 0, 0, 40, 40, "test/items/ItemKey");
        _itemNote = box("itemNote", 0, 0, 40, 40, "test/items/ItemNote");
        _noteView = box("noteView", 0, 0, 300, 200, "test/scenes/ViewNote");
        _noteView->addChild(box("close", 250, 0, 50, 50));
        // The view is never registered with addScene, so the interactive rule has to be applied to
        // it by hand.
        findAndEnableInteractive(_noteView);

        toDesk->addEventListener(runtime::MouseEvent::CLICK, escapes::Actions::moveTo(this, _desk));
        toMain->addEventListener(runtime::MouseEvent::CLICK, escapes::Actions::moveTo(this, _main));
        key->addEventListener(runtime::MouseEvent::CLICK,
                              escapes::Actions::take(this, {key, keyPicture}, _itemKey));
        // The last argument ties the view to the item: clicking the note's inventory slot opens
        // it.
        noteSpot->addEventListener(runtime::MouseEvent::CLICK,
                                   escapes::Actions::take(this, noteSpot, _itemNote, _noteView));
        _noteView->childByName("close")->addEventListener(runtime::MouseEvent::CLICK,
                                                           [](runtime::Event&) { escapes::ModalManager::hide(); });
        drawer->addEventListener(runtime::MouseEvent::CLICK, escapes::Actions::zoomTo(_noteView, false));

        _puzzle = std::make_shared<escapes::CodePuzzle>(_code);
        _puzzle->setOnPieceClickSound("shared/sounds/SoundButton");
        // Captures the plain pointer. The room owns the puzzle, so a shared pointer to the room
        // here would form a cycle and neither would ever be freed.
        _puzzle->addEventListener(escapes::PuzzleWidget::COMPLETE, [this](runtime::Event&) { finishRoom(); });
        inventory().defineCombination(_itemKey, _itemNote, box("itemBoth", 0, 0, 40, 40));
    }
    // Strong references from the room to its own nodes; nothing below may hold the room strongly
    // in return, or it outlives its finish.
    Ref _main, _desk, _code, _itemKey, _itemNote, _noteView;
    std::shared_ptr<escapes::CodePuzzle> _puzzle;
};

TEST_F(RoomTest, AFinishedRoomIsFreed) {
    // Plays one room from start to finish. The local pointer is the last owner after finishRoom
    // takes the room off the stage, so the room should die as the lambda returns.
    auto play = [&](bool solvePuzzle) {
        auto room = std::make_shared<WiredRoom>();
        stage->addChild(room);
        click(room->_main->childByName("key"));
        click(room->_main->childByName("toDesk"));
        click(room->_desk->childByName("note"));
        // Slots fill in the order of taking: the key is in slot 0 and the note in slot 1.
        clickSlot(1);  // the note's zoom view opens
        EXPECT_EQ(escapes::ModalManager::layerCount(), 1u);
        clickSlot(1);
        click(room->_desk->childByName("toMain"));
        clickSlot(0);  // the key stays selected
        if (solvePuzzle) {
            // The solving click's sound is still playing when the test lets go.
            click(room->_code->childAt(0));
            click(room->_code->childAt(1));
            EXPECT_TRUE(room->_puzzle->isComplete());
        }
        click(room->_main->childByName("drawer"));  // a zoom view left open
        EXPECT_EQ(escapes::ModalManager::layerCount(), 1u);
        // Finishes by a direct call with a zoom view open and an item selected; in the solved run
        // the puzzle's own finish is still waiting for its sound.
        room->finishRoom();
        // Left behind on purpose: a sound and a timer that fire after the room is gone.
        escapes::SoundManager::play("shared/sounds/SoundMagic", [r = room.get()] { r->setActiveScene(r->_desk); },
                                    room.get());
        game::GameContext::current().after(*room, 300, [r = room.get()] { r->finishRoom(); });
    };
    play(false);  // first build: any cache of the art library fills here
    settle();
    // The baseline is taken after the first play has settled, so nodes that stay in a cache are
    // part of it and do not look like a leak.
    const std::size_t before = runtime::DisplayNode::liveCount();
    play(false);
    // Compared before settle(), so the room must be gone at once and not merely after its pending
    // sounds and timers have run out.
    EXPECT_EQ(runtime::DisplayNode::liveCount(), before);
    settle();
    play(true);
    EXPECT_EQ(runtime::DisplayNode::liveCount(), before);
    settle();  // the puzzle's pending "complete" must not reach the freed room
    EXPECT_EQ(runtime::DisplayNode::liveCount(), before);
    EXPECT_EQ(escapes::ModalManager::surface(), nullptr);
}

}  // namespace
