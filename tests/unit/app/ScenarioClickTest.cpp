// The click point search: a scenario clicks where a player could, and when no
// such point exists the failure says why.
#include <gtest/gtest.h>

#include "app/ScenarioCommandsClick.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

using runtime::DisplayNode;
using runtime::Rect;

namespace {

// A container drawing one filled rectangle (in its parent's coordinates).
std::shared_ptr<DisplayNode> box(const std::string& name, const Rect& r, const std::string& cls = "") {
    // Position carries the rectangle's corner while the fill is drawn from local 0, 0, so moving
    // the node moves what it draws. That one child is the container's whole drawing.
    auto n = std::make_shared<DisplayNode>();
    n->setName(name);
    n->setClassName(cls);
    n->setPosition(r.x, r.y);
    n->addChild(runtime::Shape::rectangle({0, 0, r.w, r.h}, {0.5, 0.4, 0.3, 1}));
    return n;
}

// The target covers x 100..300 and y 100..200 and sits above the screen's own fill. Boxes that the
// tests add to the screen later are siblings drawn above the target, which is how they come to
// cover it.
struct ClickFixture : ::testing::Test {
    std::shared_ptr<runtime::Stage> stage = std::make_shared<runtime::Stage>();
    std::shared_ptr<DisplayNode> screen = box("screen", {0, 0, 800, 405}, "menuAssets/screens/Cover");
    std::shared_ptr<DisplayNode> target = box("target", {100, 100, 200, 100});

    void SetUp() override {
        stage->addChild(screen);
        screen->addChild(target);
    }
    app::ClickPoint search() { return app::findClickPoint(*stage, *target); }
    // The failure must carry a reason, and the test names just a fragment of it, so the wording
    // around that fragment can change. The full reason is printed on a mismatch.
    void expectWhy(const std::string& part) {
        app::ClickPoint cp = search();
        EXPECT_FALSE(cp.point);
        EXPECT_NE(cp.why.find(part), std::string::npos) << cp.why;
    }
    // Picks again at the found point, so the result is held against the stage's own hit test and
    // not just against the search. A failed ASSERT leaves this helper but not the calling test.
    void expectReached() {
        app::ClickPoint cp = search();
        ASSERT_TRUE(cp.point) << cp.why;
        EXPECT_TRUE(target->isAncestorOf(stage->pick(*cp.point)));
    }
};

}  // namespace

TEST_F(ClickFixture, AnOpenNodeIsClickedAtItsCentre) {
    app::ClickPoint cp = search();
    ASSERT_TRUE(cp.point);
    // 100 + 200 / 2 = 200 across and 100 + 100 / 2 = 150 down.
    EXPECT_DOUBLE_EQ(cp.point->x, 200);
    EXPECT_DOUBLE_EQ(cp.point->y, 150);
}

TEST_F(ClickFixture, AHalfCoveredNodeIsClickedInItsOpenHalf) {
    // The cover takes clicks and hides the left half and the centre.
    auto cover = box("cover", {50, 50, 160, 200});
    screen->addChild(cover);
    expectReached();
    // The cover ends at x 50 + 160 = 210, past the target's centre at 200, so a point in the open
    // part needs at least 210.
    EXPECT_GE(search().point->x, 210);
}

TEST_F(ClickFixture, ASmallOpenCornerIsStillFound) {
    // The cover spans 90..290 both ways, so what stays open of the target is x 290..300. The
    // centre fails, and the search has to try points close to the edge.
    screen->addChild(box("cover", {90, 90, 200, 200}));  // leaves a 10 x 10 corner at the right
    expectReached();
}

TEST_F(ClickFixture, AFullyCoveredNodeNamesWhatCoversIt) {
    // The lid spans x 90..390 and y 90..290, beyond the target on each side. The reason names it
    // by the last part of the screen's class, then the child name.
    screen->addChild(box("lid", {90, 90, 300, 200}));
    expectWhy("covered by Cover/lid");
}

TEST_F(ClickFixture, ACoverThatTakesNoClicksLetsThemThrough) {
    auto glass = box("glass", {90, 90, 300, 200});
    // Both switches go off, the node's own and the one for its children, so nothing inside the
    // glass can take the click although it is drawn over the whole target.
    glass->setMouseEnabled(false);
    glass->setChildrenMouseEnabled(false);
    screen->addChild(glass);
    expectReached();
}

TEST_F(ClickFixture, MouseDisabledNodeIsNotClickable) {
    // The filled rectangle inside the target does not count as a clickable child: switching off
    // the container alone is enough to make the search fail.
    target->setMouseEnabled(false);
    expectWhy("mouse-enabled is off");
}

TEST_F(ClickFixture, MouseDisabledContainerWithAClickableChildIsReachedThroughIt) {
    target->setMouseEnabled(false);
    // The knob lies at 110..130 both ways on the stage, away from the target's centre at 200, 150,
    // so the search must go on past the centre to find it.
    target->addChild(box("knob", {10, 10, 20, 20}));
    expectReached();
    EXPECT_EQ(stage->pick(*search().point)->name(), "knob");
}

TEST_F(ClickFixture, AnAncestorThatKeepsItsChildrensClicks) {
    screen->setChildrenMouseEnabled(false);
    expectWhy("Cover takes the clicks on its children as its own");
}

TEST_F(ClickFixture, HiddenNodesSayWhichNodeIsHidden) {
    target->setVisible(false);
    expectWhy("hidden (its visible flag is off)");
    // The target is shown again first, so that the hidden ancestor is the one cause left for the
    // second reason.
    target->setVisible(true);
    screen->setVisible(false);
    expectWhy("hidden (Cover is not visible)");
}

// Unlike the visible flag, an alpha of 0 does not take a node out of hit testing.
TEST_F(ClickFixture, AlphaZeroStillTakesClicks) {
    target->setAlpha(0);
    expectReached();
}

TEST_F(ClickFixture, OffTheStageOrOutsideIt) {
    target->removeFromParent();
    expectWhy("not on the stage");
    screen->addChild(target);
    target->setPosition(900, 500);
    expectWhy("outside the stage");
    // The target goes back into view before its rectangle is removed. Otherwise its position would
    // still be a reason to fail, and the empty drawing would not be tested by itself.
    target->setPosition(100, 100);
    target->removeChildAt(0);
    expectWhy("draws nothing");
}

TEST_F(ClickFixture, ClippedAwayByAnAncestor) {
    screen->setClipRect(Rect{0, 0, 120, 405});  // only x 100..120 of the target remains
    expectReached();
    EXPECT_LT(search().point->x, 120);
}

// A hidden node is refused by the click search, yet its bounds can still be measured from its
// position and drawing.
TEST(TapBounds, HiddenNodesKeepTheirPlace) {
    auto stage = std::make_shared<runtime::Stage>();
    auto n = box("n", {10, 20, 30, 40});
    stage->addChild(n);
    n->setVisible(false);
    Rect r = app::tapBounds(*stage, *n);
    EXPECT_DOUBLE_EQ(r.x, 10);
    EXPECT_DOUBLE_EQ(r.w, 30);
}
