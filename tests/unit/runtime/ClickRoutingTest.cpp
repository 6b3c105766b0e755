// Click routing through the hit test, and bubbling of clicks.
#include <gtest/gtest.h>

#include "runtime/Shape.h"
#include "runtime/Stage.h"

using namespace runtime;

namespace {
// Builds small trees of containers and shapes, then asks the stage which node a point picks or
// what a click at that point does. An expected hit is the container around a shape, not the shape
// itself, so the helpers wrap boxes and drawings in named containers. Points are given in stage
// coordinates and chosen so that one flag, clip, transform or hit area decides between a hit and a
// miss. The later routing cases assemble drawings from fill and group operations. The bubbling and
// announcement cases record what listeners hear, in order, in local variables.
std::shared_ptr<Shape> box(double x, double y, double w, double h) {
    return Shape::rectangle({x, y, w, h}, Color{0, 0, 1, 1});
}
std::shared_ptr<DisplayNode> container(std::string name) {
    auto n = std::make_shared<DisplayNode>();
    n->setName(std::move(name));
    return n;
}

// A hotspot lying beneath a container that holds a picture and a button child,
// all covering the point (50, 50):
//   stage
//   ├─ hotspot (container with a box)
//   └─ cover   (container)
//      ├─ picture (plain box)
//      └─ button  (container with a box, only over x < 30)
struct Scene {
    // The stage and the three nodes have to be declared before the constructor body runs, and the
    // body hangs them together. The locals of a test can drop their handles later, since the tree
    // shares ownership of its nodes.
    Stage stage;
    std::shared_ptr<DisplayNode> hotspot = container("hotspot");
    std::shared_ptr<DisplayNode> cover = container("cover");
    std::shared_ptr<DisplayNode> button = container("button");
    // Order of adding is stacking order: a later child lies above an earlier one. Cover goes in
    // after hotspot, and button after the picture, so at (10, 50) three boxes overlap with button
    // on top, while at (50, 50) the picture lies directly over hotspot. Swapping the two
    // stage.addChild calls would let hotspot win wherever cover is expected.
    Scene() {
        hotspot->addChild(box(0, 0, 100, 100));
        cover->addChild(box(0, 0, 100, 100));
        button->addChild(box(0, 0, 30, 100));
        cover->addChild(button);
        stage.addChild(hotspot);
        stage.addChild(cover);
    }
};
}  // namespace

TEST(ClickRouting, FlagCombinations) {
    struct Case {
        bool coverMouse, coverChildren;
        const char* onPicture;  // who takes a click at (50, 50): on cover's picture only
        const char* onButton;   // at (10, 50): on the button over the picture
    };
    // The first column is the cover's own mouse flag, the second is the flag for its children.
    // With the second off, a click on button is still taken by cover in row two, but falls to
    // hotspot in row four because cover refuses it as well.
    const Case cases[] = {
        {true, true, "cover", "button"},       // plain picture routes to its container
        {true, false, "cover", "cover"},       // the container takes its subtree's clicks as its own
        {false, true, "hotspot", "button"},    // takes none itself, children still may
        {false, false, "hotspot", "hotspot"},  // both off: clicks pass through to what lies beneath
    };
    for (const auto& c : cases) {
        // A fresh scene for each row keeps the flags of one row from leaking into the next.
        Scene s;
        s.cover->setMouseEnabled(c.coverMouse);
        s.cover->setChildrenMouseEnabled(c.coverChildren);
        // A miss comes back as a null pointer; turning it into a word lets the comparison fail
        // with a readable message instead of crashing.
        auto name = [](DisplayNode* n) { return n ? n->name() : std::string("nothing"); };
        // The two flags are printed as digits after a failure, so 10 means cover on and its
        // children off.
        EXPECT_EQ(name(s.stage.pick({50, 50})), c.onPicture) << c.coverMouse << c.coverChildren;
        EXPECT_EQ(name(s.stage.pick({10, 50})), c.onButton) << c.coverMouse << c.coverChildren;
    }
}

TEST(ClickRouting, HiddenTakesNothingAlphaZeroStillTakes) {
    Scene s;
    // The steps build on each other at one point: a fully transparent cover still takes the click,
    // hiding cover uncovers hotspot, and hiding hotspot as well leaves nothing to hit.
    s.cover->setAlpha(0);
    EXPECT_EQ(s.stage.pick({50, 50}), s.cover.get());
    s.cover->setVisible(false);
    EXPECT_EQ(s.stage.pick({50, 50}), s.hotspot.get());
    s.hotspot->setVisible(false);
    EXPECT_EQ(s.stage.pick({50, 50}), nullptr);
}

TEST(ClickRouting, FollowsTheDrawnShapeNotTheBox) {
    Stage stage;
    auto ring = container("ring");
    auto d = std::make_shared<Drawing>();
    DrawOp op;
    // A circle of radius 50 around (50, 50), drawn as four Béziers.
    const double k = 0.5522847498 * 50;
    // Here k is about 27.61, so the first curve leaves (100, 50) towards (100, 77.61) and reaches
    // (50, 100) from (77.61, 100). The other three repeat this for the remaining quarters.
    op.path = {{PathCommand::Op::MoveTo, {100, 50}},
               {PathCommand::Op::CurveTo, {100, 50 + k, 50 + k, 100, 50, 100}},
               {PathCommand::Op::CurveTo, {50 - k, 100, 0, 50 + k, 0, 50}},
               {PathCommand::Op::CurveTo, {0, 50 - k, 50 - k, 0, 50, 0}},
               {PathCommand::Op::CurveTo, {50 + k, 0, 100, 50 - k, 100, 50}},
               {PathCommand::Op::Close, {}}};
    op.fill.kind = Paint::Kind::Solid;
    d->ops.push_back(op);
    // Bounds are worked out from the operations, so this has to follow the last change to them.
    d->computeBounds();
    ring->addChild(std::make_shared<Shape>(d));
    stage.addChild(ring);
    EXPECT_EQ(stage.pick({50, 50}), ring.get());
    // From the centre (50, 50) to (5, 5) is 45 * sqrt(2), about 63.6, which is more than the
    // radius of 50.
    EXPECT_EQ(stage.pick({5, 5}), nullptr) << "the corner of the bounding box is outside the circle";
    // Rotated and scaled, the test follows the transform.
    ring->setPosition(200, 200);
    ring->setScale(2);
    // Undoing the placement gives (300 - 200) / 2 = 50 on both axes, the circle's centre. The next
    // point, (210, 210), becomes (5, 5), the same empty corner as before.
    EXPECT_EQ(stage.pick({300, 300}), ring.get());
    EXPECT_EQ(stage.pick({210, 210}), nullptr);
}

TEST(ClickRouting, HitAreaReplacesOwnShape) {
    Stage stage;
    auto strip = container("strip");
    auto area = box(0, 0, 110, 405);
    area->setAlpha(0);
    strip->addChild(area);
    strip->addChild(box(10, 10, 20, 20));
    // The area is also a child of strip and is fully transparent, yet it still counts as the place
    // to click. With the children's mouse flag off, every hit is reported as strip.
    strip->setHitArea(area);
    strip->setChildrenMouseEnabled(false);
    stage.addChild(strip);
    // The drawn square spans only 10 to 30 on both axes, so this hit can come only from the 110 x
    // 405 area. The miss at x = 120 lies just beyond the area's right edge.
    EXPECT_EQ(stage.pick({100, 400}), strip.get());
    EXPECT_EQ(stage.pick({20, 20}), strip.get());
    EXPECT_EQ(stage.pick({120, 20}), nullptr);
    // A hit area smaller than the drawing wins over the drawing.
    auto small = container("small");
    auto smallArea = box(0, 0, 10, 10);
    small->addChild(box(0, 0, 100, 100));
    small->addChild(smallArea);
    small->setHitArea(smallArea);
    small->setPosition(300, 0);
    stage.addChild(small);
    // With small placed at x = 300 the point is (5, 5) locally, inside the 10 x 10 area. The next
    // point is (50, 50) locally: on the 100 x 100 drawing but outside the area, so it misses.
    EXPECT_EQ(stage.pick({305, 5}), small.get());
    EXPECT_EQ(stage.pick({350, 50}), nullptr);
}

TEST(ClickRouting, ClipRectCutsHitsOff) {
    Stage stage;
    auto area = container("roomArea");
    area->setClipRect(Rect{0, 0, 690, 405});
    auto wide = container("wide");
    wide->addChild(box(600, 0, 200, 100));
    area->addChild(wide);
    stage.addChild(area);
    // The box runs from x = 600 to 800 but the clip of its parent ends at 690. So 650 is inside
    // both, while 700 is on the box and still hits nothing.
    EXPECT_EQ(stage.pick({650, 50}), wide.get());
    EXPECT_EQ(stage.pick({700, 50}), nullptr);
}

TEST(ClickBubbling, TargetAndCurrentTargetAndLocalPosition) {
    Stage stage;
    auto scene = container("scene");
    auto door = container("door");
    door->addChild(box(0, 0, 50, 80));
    door->setPosition(100, 100);
    scene->addChild(door);
    stage.addChild(scene);

    std::vector<std::pair<std::string, std::string>> seen;
    // Each listener overwrites these, so after the click they hold what the last one saw, the
    // scene's.
    double lx = -1, ly = -1;
    auto record = [&](Event& e) {
        auto& me = static_cast<MouseEvent&>(e);
        seen.emplace_back(me.targetNode->name(), me.currentTargetNode->name());
        lx = me.localX;
        ly = me.localY;
    };
    door->addEventListener(MouseEvent::CLICK, record);
    scene->addEventListener(MouseEvent::CLICK, record);
    EXPECT_EQ(stage.clickAt({110, 130}), door.get());
    // This has to be an ASSERT, since the following lines index into the vector.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::pair<std::string, std::string>{"door", "door"}));
    EXPECT_EQ(seen[1], (std::pair<std::string, std::string>{"door", "scene"}));
    // The click at (110, 130) less the door's position (100, 100) gives (10, 30). The scene sits
    // at the origin and would give (110, 130), so the position stays relative to the target while
    // the event bubbles.
    EXPECT_DOUBLE_EQ(lx, 10);
    EXPECT_DOUBLE_EQ(ly, 30);
}

TEST(ClickBubbling, HandlerMayRemoveAndFreeItsOwnNode) {
    Stage stage;
    auto room = container("room");
    auto exit = container("exit");
    exit->addChild(box(0, 0, 10, 10));
    room->addChild(exit);
    stage.addChild(room);
    bool outerRan = false;
    std::weak_ptr<DisplayNode> weakRoom = room;
    // The room is reached through a weak pointer because the local handles are gone by the time of
    // the click. The temporary from lock() keeps the room alive until removeChild has returned.
    exit->addEventListener(MouseEvent::CLICK, [&](Event&) { stage.removeChild(weakRoom.lock().get()); });
    room->addEventListener(MouseEvent::CLICK, [&](Event&) { outerRan = true; });
    // Dropping both local handles leaves the tree as the owner. Otherwise the room would outlive
    // its removal and the expired() check below would fail.
    room.reset();
    exit.reset();
    stage.clickAt({5, 5});
    EXPECT_TRUE(outerRan) << "the click keeps bubbling along the chain it started on";
    EXPECT_TRUE(weakRoom.expired()) << "and the removed room is freed afterwards";
}

TEST(ClickRouting, HandCursorFollowsTheTarget) {
    Scene s;
    s.button->setHandCursor(true);
    // At x = 10 the target is button, which has the hand set; at x = 50 it is cover, which has
    // not.
    EXPECT_TRUE(s.stage.handCursorAt({10, 50}));
    EXPECT_FALSE(s.stage.handCursorAt({50, 50}));
}

namespace {
Path rectPath(double x, double y, double w, double h) {
    return {{PathCommand::Op::MoveTo, {x, y}},
            {PathCommand::Op::LineTo, {x + w, y}},
            {PathCommand::Op::LineTo, {x + w, y + h}},
            {PathCommand::Op::LineTo, {x, y + h}},
            {PathCommand::Op::Close, {}}};
}
DrawOp fillOp(Path p) {
    DrawOp op;
    op.path = std::move(p);
    op.fill.kind = Paint::Kind::Solid;
    return op;
}
// Opens a group whose contents show only inside the given path, with the matrix applied to that
// path. An empty path leaves the group unclipped. Each call needs a matching endGroup() later in
// the list, or the clip goes on to the operations after it.
DrawOp beginClip(Path clip, Matrix m = {}) {
    DrawOp op;
    op.kind = DrawOp::Kind::BeginGroup;
    op.path = std::move(clip);
    op.transform = m;
    return op;
}
DrawOp endGroup() {
    DrawOp op;
    op.kind = DrawOp::Kind::EndGroup;
    return op;
}
// Takes the operations in drawing order and computes the bounds once they are in place. The
// container makes the whole picture answer as one node in pick().
std::shared_ptr<DisplayNode> tileOf(std::vector<DrawOp> ops) {
    auto d = std::make_shared<Drawing>();
    d->ops = std::move(ops);
    d->computeBounds();
    auto tile = container("tile");
    tile->addChild(std::make_shared<Shape>(d));
    return tile;
}
}  // namespace

TEST(ClickRouting, ClipPathOfPictureContentCutsHitsOff) {
    // A tile 100 x 100 whose picture shows only through a clip, as SVG clip-paths come in.
    struct Case {
        const char* what;
        std::vector<DrawOp> ops;
        std::vector<std::pair<Point, bool>> hits;
    };
    // Points sit on either side of the clip edge. For the nested pair, x < 50 and y < 50 leave
    // just the upper left quarter, so (25, 75) and (75, 25) fail one clip each. In the transform
    // case the 25 wide path is doubled to 50, which lets 40 in and keeps 60 out.
    const Case cases[] = {
        {"clip to the left half",
         {beginClip(rectPath(0, 0, 50, 100)), fillOp(rectPath(0, 0, 100, 100)), endGroup()},
         {{{25, 50}, true}, {{75, 50}, false}}},
        {"nested clips intersect",
         {beginClip(rectPath(0, 0, 50, 100)), beginClip(rectPath(0, 0, 100, 50)), fillOp(rectPath(0, 0, 100, 100)),
          endGroup(), endGroup()},
         {{{25, 25}, true}, {{25, 75}, false}, {{75, 25}, false}}},
        {"the clip ends with its group",
         {beginClip(rectPath(0, 0, 50, 100)), fillOp(rectPath(0, 0, 100, 50)), endGroup(),
          fillOp(rectPath(0, 50, 100, 50))},
         {{{75, 25}, false}, {{75, 75}, true}, {{25, 25}, true}}},
        {"the clip follows its own transform",
         {beginClip(rectPath(0, 0, 25, 100), Matrix::scaling(2, 1)), fillOp(rectPath(0, 0, 100, 100)), endGroup()},
         {{{40, 50}, true}, {{60, 50}, false}}},
        {"a group without a path clips nothing",
         {beginClip({}), fillOp(rectPath(0, 0, 100, 100)), endGroup()},
         {{{75, 50}, true}}},
        {"a clip scaled to nothing shows nothing",
         {beginClip(rectPath(0, 0, 50, 100), Matrix::scaling(0, 0)), fillOp(rectPath(0, 0, 100, 100)), endGroup()},
         {{{25, 50}, false}}},
    };
    for (const auto& c : cases) {
        Stage stage;
        auto tile = tileOf(c.ops);
        stage.addChild(tile);
        for (auto [pt, expected] : c.hits)
            EXPECT_EQ(stage.pick(pt), expected ? tile.get() : nullptr) << c.what << " at " << pt.x << "," << pt.y;
    }
}

TEST(ClickRouting, ClipScaledToNothingLeavesLaterHitTestsWorking) {
    // Art made in code may hold a clip with a singular transform: it shows
    // nothing, and must not spoil the hit test of anything tested after it.
    Stage stage;
    // Scaling x by 0 squeezes the 100 wide clip to a line, and such a matrix has no inverse to map
    // a point back with.
    auto flat = tileOf({beginClip(rectPath(0, 0, 100, 100), Matrix::scaling(0, 1)), fillOp(rectPath(0, 0, 100, 100)),
                        endGroup()});
    auto other = tileOf({fillOp(rectPath(200, 0, 50, 50))});
    stage.addChild(other);
    // Added last, flat lies above other, so the second pick has to get past the singular clip to
    // find other.
    stage.addChild(flat);
    EXPECT_EQ(stage.pick({50, 50}), nullptr);
    EXPECT_EQ(stage.pick({220, 20}), other.get());
}

// The stage announces each click before its first listener and after its
// last, with the node hit, or with none when the click hit nothing.
TEST(ClickAnnouncements, FrameEveryClickHitOrNot) {
    Stage stage;
    auto button = std::make_shared<DisplayNode>();
    button->addChild(Shape::rectangle({0, 0, 10, 10}, Color{1, 0, 0, 1}));
    stage.addChild(button);
    // All listeners write to this one list, so it shows their order across nodes and not just
    // their number.
    std::vector<std::string> heard;
    button->addEventListener(MouseEvent::CLICK, [&](Event&) { heard.push_back("click"); });
    auto announce = [&](Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        // Naming an unexpected node " other" keeps a wrong target apart from a miss in the failure
        // output.
        heard.push_back(e.type + (m.targetNode == button.get() ? " button" : m.targetNode ? " other" : " none"));
    };
    stage.addEventListener(Stage::CLICK_STARTING, announce);
    stage.addEventListener(Stage::CLICK_ENDED, announce);
    stage.clickAt({5, 5});
    // This point is outside the 10 x 10 button, so the two announcements follow each other with no
    // click between them.
    stage.clickAt({50, 50});
    EXPECT_EQ(heard, (std::vector<std::string>{"clickStarting button", "click", "clickEnded button",
                                               "clickStarting none", "clickEnded none"}));
}
