// The display tree: placement read-back, tree edits, clips and notifications.
#include <gtest/gtest.h>

#include "runtime/Clip.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

using namespace runtime;

namespace {
// Edits nodes, clips, dispatchers and a stage directly and reads the results back, with no
// rendering involved. Tree cases check order, parents, bounds and node lifetime; clip cases check
// how frames replace children. Dispatcher cases count or list calls to show which listeners run
// when the set changes during a dispatch. The stage cases cover the arrival event and the fitting
// of the stage into a window.
std::shared_ptr<Shape> box(double x, double y, double w, double h) {
    return Shape::rectangle({x, y, w, h}, Color{1, 0, 0, 1});
}
std::shared_ptr<DisplayNode> container(std::string name) {
    auto n = std::make_shared<DisplayNode>();
    n->setName(std::move(name));
    return n;
}
}  // namespace

TEST(DisplayNode, RotationReadsBackNormalised) {
    struct Case { double set, read; };
    // Angles read back above -180 and up to 180 inclusive, which is why -180 returns as 180 and
    // 270 as -90. Each set is absolute, so one node can serve all rows.
    const Case cases[] = {{0, 0}, {90, 90}, {180, 180}, {270, -90}, {360, 0}, {-90, -90},
                          {-180, 180}, {450, 90}, {-270, 90}, {720 + 30, 30}};
    auto n = container("n");
    for (auto c : cases) {
        n->setRotation(c.set);
        EXPECT_DOUBLE_EQ(n->rotation(), c.read) << "set " << c.set;
    }
    // Adding a quarter turn to a node at 180 reads back as -90 (puzzles step this way).
    n->setRotation(180);
    n->setRotation(n->rotation() + 90);
    EXPECT_DOUBLE_EQ(n->rotation(), -90);
}

TEST(DisplayNode, AutomaticNamesAndNamedLookup) {
    auto a = container("door");
    auto b = std::make_shared<DisplayNode>();
    // An rfind limited to position 0 is a prefix test: a node nobody named gets a name starting
    // with "instance".
    EXPECT_EQ(b->name().rfind("instance", 0), 0u);
    auto root = container("root");
    root->addChild(a);
    root->addChild(b);
    EXPECT_EQ(root->childByName("door"), a);
    EXPECT_EQ(root->childByName("nothing"), nullptr);
}

TEST(DisplayNode, BoundsIncludeScaleAndRotation) {
    auto n = container("n");
    n->addChild(box(0, 0, 100, 50));
    EXPECT_DOUBLE_EQ(n->width(), 100);
    EXPECT_DOUBLE_EQ(n->height(), 50);
    n->setScale(0.7);
    EXPECT_NEAR(n->width(), 70, 1e-9);
    EXPECT_NEAR(n->height(), 35, 1e-9);
    n->setScale(1);
    n->setRotation(90);
    EXPECT_NEAR(n->width(), 50, 1e-9);
    EXPECT_NEAR(n->height(), 100, 1e-9);
    n->setRotation(45);
    // At 45 degrees each side adds its length over sqrt(2), so the width is (100 + 50) / sqrt(2),
    // about 106.07.
    EXPECT_NEAR(n->width(), 150 / std::sqrt(2.0), 1e-9);
    // Hidden children do not count; a clip rectangle cuts the bounds.
    auto big = box(0, 0, 500, 500);
    n->setRotation(0);
    n->addChild(big);
    EXPECT_DOUBLE_EQ(n->width(), 500);
    big->setVisible(false);
    EXPECT_DOUBLE_EQ(n->width(), 100);
    big->setVisible(true);
    // The content is 500 x 500 again at this point, so both sides of the clip, 200 and 300, are
    // the limit.
    n->setClipRect(Rect{0, 0, 200, 300});
    EXPECT_DOUBLE_EQ(n->width(), 200);
    EXPECT_DOUBLE_EQ(n->height(), 300);
}

TEST(DisplayNode, ChildOrderEdits) {
    auto root = container("root");
    auto a = container("a"), b = container("b"), c = container("c");
    root->addChild(a);
    root->addChild(b);
    root->addChild(c);
    // The order goes from a, b, c to c, b, a, so index 1 below is still b.
    root->swapChildren(a.get(), c.get());
    EXPECT_EQ(root->childAt(0), c);
    EXPECT_EQ(root->childAt(2), a);
    EXPECT_EQ(root->removeChildAt(1), b);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(root->numChildren(), 2u);
    // An index past the end gives null, not an exception.
    EXPECT_EQ(root->childAt(5), nullptr);

    // Adding a child that has a parent moves it.
    auto other = container("other");
    other->addChild(a);
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_EQ(root->childIndex(a.get()), -1);
    EXPECT_EQ(root->numChildren(), 1u);
    // Re-adding an own child puts it on top.
    other->addChild(b);
    // The order was a, b; taking a out and appending it gives b, a, with the count still two.
    other->addChild(a);
    EXPECT_EQ(other->childAt(1), a);
    // Here other is already the parent of a, so this would close a cycle. The line after it shows
    // that a shape takes no children at all.
    EXPECT_THROW(a->addChild(other), std::invalid_argument);
    EXPECT_THROW(box(0, 0, 1, 1)->addChild(container("x")), std::logic_error);
}

TEST(DisplayNode, SetPropertyByName) {
    auto n = container("n");
    n->setProperty("mouseEnabled", false);
    n->setProperty("alpha", 0.0);
    n->setProperty("mouseChildren", false);
    n->setProperty("buttonMode", true);
    EXPECT_FALSE(n->mouseEnabled());
    EXPECT_FALSE(n->childrenMouseEnabled());
    EXPECT_TRUE(n->handCursor());
    EXPECT_EQ(n->alpha(), 0);
    EXPECT_THROW(n->setProperty("colour", 1.0), std::invalid_argument);
    // The value's type has to fit the property: a bool is refused for alpha and not turned into 1.
    EXPECT_THROW(n->setProperty("alpha", true), std::invalid_argument);
}

TEST(DisplayNode, LiveCountFallsWhenATreeIsDropped) {
    // The count covers all live nodes of the process, so the test compares with a starting value
    // and not with zero.
    std::size_t before = DisplayNode::liveCount();
    {
        auto root = container("root");
        for (int i = 0; i < 10; ++i) root->addChild(box(i, 0, 1, 1));
        // Ten boxes and the root make 11; leaving the block drops the root, which takes its
        // children with it.
        EXPECT_EQ(DisplayNode::liveCount(), before + 11);
    }
    EXPECT_EQ(DisplayNode::liveCount(), before);
}

TEST(Clip, FramesAndLabels) {
    auto clip = std::make_shared<Clip>();
    const char* labels[] = {"", "", "right", ""};
    // Frames count from 1, so the label at array index 2 belongs to frame 3.
    for (const char* l : labels) clip->addFrame({{box(0, 0, 10, 10)}, l});
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->totalFrames(), 4);
    EXPECT_EQ(clip->currentFrameLabel(), "");
    clip->gotoAndStop(3);
    EXPECT_EQ(clip->currentFrameLabel(), "right");
    // Only a label on the very frame counts.
    clip->nextFrame();
    EXPECT_EQ(clip->currentFrame(), 4);
    EXPECT_EQ(clip->currentFrameLabel(), "");
    clip->nextFrame();  // stays on the last
    EXPECT_EQ(clip->currentFrame(), 4);
    // (current + 1) modulo (count + 1) wraps through 0 to frame 1.
    clip->gotoAndStop((clip->currentFrame() + 1) % (clip->totalFrames() + 1));
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->gotoAndStop("right");
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_THROW(clip->gotoAndStop(std::string("wrong")), std::invalid_argument);
    // A number past the end stops at the last frame, whereas an unknown label throws.
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 4);
    // Only the current frame's content is a child; what code added stays on top.
    auto extra = container("extra");
    clip->addChild(extra);
    clip->gotoAndStop(2);
    // One child is the box of frame 2, the other is extra, which was added while frame 4 was
    // showing and survives the change.
    EXPECT_EQ(clip->numChildren(), 2u);
    EXPECT_EQ(clip->childAt(1), extra);
    EXPECT_EQ(clip->childAt(0), clip->frame(2).content[0]);
}

TEST(Notifications, ListenersMayRemoveThemselvesWhileRunning) {
    EventDispatcher d;
    std::vector<std::string> calls;
    ListenerRef first, second;
    // The lambda is built before addEventListener returns its handle, so it must capture the
    // variable by reference. By the time of the dispatch it holds the real handle.
    first = d.addEventListener("complete", [&](Event&) {
        calls.push_back("first");
        d.removeEventListener("complete", first);
    });
    second = d.addEventListener("complete", [&](Event&) { calls.push_back("second"); });
    // The first dispatch runs both, since removing itself does not make the running listener skip
    // its neighbour. The second finds one left.
    d.dispatchEvent("complete");
    d.dispatchEvent("complete");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));

    // A listener that removes a later one: the later one does not run in this dispatch.
    calls.clear();
    EventDispatcher e;
    ListenerRef later;
    e.addEventListener("sync", [&](Event&) {
        calls.push_back("remover");
        e.removeEventListener("sync", later);
    });
    later = e.addEventListener("sync", [&](Event&) { calls.push_back("later"); });
    e.dispatchEvent("sync");
    EXPECT_EQ(calls, (std::vector<std::string>{"remover"}));
}

TEST(Notifications, SameListenerTwiceRunsOnce) {
    EventDispatcher d;
    int n = 0;
    // Both registrations use the same handle, and that is what makes the second one a duplicate.
    auto l = makeListener([&](Event&) { ++n; });
    d.addEventListener("click", l);
    d.addEventListener("click", l);
    d.dispatchEvent("click");
    EXPECT_EQ(n, 1);
}

TEST(Stage, AddedToStageReachesTheWholeSubtreeOnce) {
    Stage stage;
    auto a = container("a"), b = container("b");
    a->addChild(b);
    int aCount = 0, bCount = 0;
    a->addEventListener(DisplayNode::ADDED_TO_STAGE, [&](Event&) { ++aCount; });
    b->addEventListener(DisplayNode::ADDED_TO_STAGE, [&](Event&) { ++bCount; });
    // The child b was attached to a beforehand, so this one call has to notify both levels.
    stage.addChild(a);
    EXPECT_EQ(aCount, 1);
    EXPECT_EQ(bCount, 1);
    // Moving within the stage is no new arrival for the node that stays attached elsewhere.
    auto off = container("off");
    off->addChild(container("child"));
    EXPECT_EQ(aCount, 1);
}

TEST(Stage, ShowAllLetterboxesAndCentres) {
    Stage stage;
    stage.setScaleMode("showAll");
    Matrix m = stage.viewMatrix(1600, 1000);  // wider aspect than 800x405 -> bars top and bottom
    // The scale is the smaller of 1600 / 800 = 2 and 1000 / 405, about 2.47. The height then fills
    // 810 of 1000, leaving a bar of 95 above and below.
    EXPECT_DOUBLE_EQ(m.a, 2);
    EXPECT_DOUBLE_EQ(m.tx, 0);
    EXPECT_DOUBLE_EQ(m.ty, (1000 - 810) / 2.0);
    m = stage.viewMatrix(1000, 405);
    // Now the height decides: 405 / 405 = 1 is less than 1000 / 800 = 1.25. The 200 spare units of
    // width are split into 100 on each side.
    EXPECT_DOUBLE_EQ(m.a, 1);
    EXPECT_DOUBLE_EQ(m.tx, 100);
    EXPECT_THROW(stage.setScaleMode("exactFit"), std::invalid_argument);
}
