// The stage collects the areas that changed, so the renderer repaints only those.
#include <gtest/gtest.h>

#include "runtime/Shape.h"
#include "runtime/Stage.h"

using namespace runtime;

namespace {
// Changes nodes on a stage and checks the rectangles that takeDamage() hands back. Taking the
// damage also clears it, so each test first takes what its setup caused and then measures a single
// change. The flag passed in is set by the call and tells whether everything must be redrawn.
Rect unionOf(const std::vector<Rect>& rs) {
    Rect u;
    for (auto& r : rs) u = u.united(r);
    return u;
}
}  // namespace

TEST(Damage, MovingANodeDamagesOldAndNewPlacesOnly) {
    Stage stage;
    auto n = std::make_shared<DisplayNode>();
    n->addChild(Shape::rectangle({0, 0, 10, 10}, {}));
    stage.addChild(n);
    bool full = false;
    stage.takeDamage(full);
    EXPECT_TRUE(full) << "the first frame draws everything";

    n->setPosition(100, 100);
    auto d = stage.takeDamage(full);
    EXPECT_FALSE(full);
    Rect u = unionOf(d);
    EXPECT_TRUE(u.contains({5, 5}));
    EXPECT_TRUE(u.contains({105, 105}));
    // Areas are summed one by one because the union of both places spans 110 x 110, or 12100, and
    // would hide the difference.
    double area = 0;
    for (auto& r : d) area += r.w * r.h;
    EXPECT_LE(area, 200.0) << "two 10x10 rectangles, not the stage";

    EXPECT_TRUE(stage.takeDamage(full).empty()) << "nothing changed since";
    n->setPosition(100, 100);
    EXPECT_FALSE(stage.hasDamage()) << "setting the same value is no change";
}

TEST(Damage, HiddenAndOffStageChangesCostNothing) {
    Stage stage;
    auto n = std::make_shared<DisplayNode>();
    n->addChild(Shape::rectangle({0, 0, 10, 10}, {}));
    n->setVisible(false);
    stage.addChild(n);
    bool full;
    stage.takeDamage(full);
    n->setX(50);
    EXPECT_TRUE(stage.takeDamage(full).empty());
    auto off = std::make_shared<DisplayNode>();
    off->setX(5);
    EXPECT_FALSE(stage.hasDamage());
    // Removing a shown node damages where it was.
    n->setVisible(true);
    // Takes the damage from showing the node, so what follows comes from the removal alone. At x =
    // 50 the node covers 50 to 60, hence the point (55, 5).
    stage.takeDamage(full);
    stage.removeChild(n.get());
    EXPECT_TRUE(unionOf(stage.takeDamage(full)).contains({55, 5}));
}
