// The hotspot reveal on a small hand-built stage: what it lights is what a
// click reaches and does something with, and holding it changes nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/HeadlessGame.h"
#include "app/HotspotReveal.h"
#include "app/ScenarioRunner.h"
#include "context/GameContext.h"
#include "platform/Services.h"
#include "platform/TimerQueue.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

using runtime::DisplayNode;
using runtime::Rect;

namespace {

std::shared_ptr<DisplayNode> box(const std::string& name, const Rect& r) {
    auto n = std::make_shared<DisplayNode>();
    n->setName(name);
    n->setPosition(r.x, r.y);
    n->addChild(runtime::Shape::rectangle({0, 0, r.w, r.h}, {0.5, 0.4, 0.3, 1}));
    return n;
}

std::shared_ptr<DisplayNode> listening(const std::string& name, const Rect& r) {
    auto n = box(name, r);
    n->addEventListener(runtime::MouseEvent::CLICK, [](runtime::Event&) {});
    return n;
}

struct HotspotRevealTest : ::testing::Test {
    runtime::Stage stage;
    std::shared_ptr<DisplayNode> scene = box("scene", {0, 0, 800, 405});

    void SetUp() override { stage.addChild(scene); }
    std::vector<std::string> lit() {
        std::vector<std::string> names;
        for (const app::Hotspot& h : app::revealedHotspots(stage)) names.push_back(h.node->name());
        return names;
    }
};

TEST_F(HotspotRevealTest, ItLightsWhatTakesAClickAndNothingElse) {
    scene->addChild(listening("door", {10, 10, 100, 100}));
    auto hand = box("hand", {120, 10, 50, 50});
    hand->setHandCursor(true);
    scene->addChild(hand);
    scene->addChild(box("picture", {200, 10, 50, 50}));  // takes the click, does nothing with it
    auto hidden = listening("hidden", {260, 10, 50, 50});
    hidden->setVisible(false);
    scene->addChild(hidden);
    auto off = listening("off", {320, 10, 50, 50});
    off->setMouseEnabled(false);
    scene->addChild(off);
    // A button that keeps its children's clicks: the button lights, its parts do not.
    auto button = listening("button", {380, 10, 100, 100});
    button->setChildrenMouseEnabled(false);
    button->addChild(listening("part", {0, 0, 20, 20}));
    scene->addChild(button);
    auto covered = listening("covered", {500, 10, 50, 50});
    scene->addChild(covered);
    scene->addChild(box("cover", {490, 0, 80, 80}));
    // Alpha 0 still takes clicks: an invisible hotspot lights.
    auto ghost = listening("ghost", {600, 10, 50, 50});
    ghost->setAlpha(0);
    scene->addChild(ghost);

    EXPECT_EQ(lit(), (std::vector<std::string>{"door", "hand", "button", "ghost"}));
}

TEST_F(HotspotRevealTest, HoldingItChangesNothingAndLettingGoHidesIt) {
    auto door = listening("door", {10, 10, 100, 100});
    int clicks = 0;
    door->addEventListener(runtime::MouseEvent::CLICK, [&](runtime::Event&) { ++clicks; });
    scene->addChild(door);

    app::HotspotReveal& reveal = app::HotspotReveal::ensure(stage);
    reveal.hold(true);
    EXPECT_TRUE(reveal.lights(door.get()));
    EXPECT_EQ(stage.childAt(stage.numChildren() - 1).get(), &reveal);
    // The glow lies on top but takes no clicks: they land as before.
    EXPECT_EQ(stage.pick({60, 60}), door.get());
    stage.clickAt({60, 60});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lit(), std::vector<std::string>{"door"});

    // Set unchanged, drawing unchanged: no repaint for a refresh.
    bool full = false;
    stage.takeDamage(full);
    reveal.refresh();
    EXPECT_FALSE(stage.hasDamage());
    door->setVisible(false);
    reveal.refresh();
    EXPECT_FALSE(reveal.lights(door.get()));

    reveal.hold(false);
    EXPECT_FALSE(reveal.visible());
    EXPECT_TRUE(reveal.hotspots().empty());
    EXPECT_EQ(&app::HotspotReveal::ensure(stage), &reveal);  // one reveal per stage
}

TEST_F(HotspotRevealTest, ATouchRevealStartsOnlyOnAnEmptySpot) {
    scene->addChild(listening("door", {10, 10, 100, 100}));
    EXPECT_FALSE(app::HotspotReveal::isEmptySpot(stage, {60, 60}));
    EXPECT_TRUE(app::HotspotReveal::isEmptySpot(stage, {400, 300}));  // the scene's backdrop does nothing
}

TEST_F(HotspotRevealTest, ATouchRevealShowsForItsTimeThenFadesAndAHoldTakesOver) {
    platform::Services saved = platform::services();
    platform::TimerQueue timers;
    platform::services().timers = &timers;
    {
        game::GameContext context;
        scene->addChild(listening("door", {10, 10, 100, 100}));
        app::HotspotReveal& reveal = app::HotspotReveal::ensure(stage);
        reveal.touch();
        EXPECT_TRUE(reveal.visible());
        timers.advanceTo(app::HotspotReveal::TOUCH_SHOW_MS);
        EXPECT_DOUBLE_EQ(reveal.alpha(), 1);
        timers.advanceTo(app::HotspotReveal::TOUCH_SHOW_MS + app::HotspotReveal::FADE_MS / 2);
        EXPECT_GT(reveal.alpha(), 0.2);
        EXPECT_LT(reveal.alpha(), 0.8);
        timers.advanceTo(app::HotspotReveal::TOUCH_SHOW_MS + app::HotspotReveal::FADE_MS);
        EXPECT_FALSE(reveal.visible());

        // Space pressed while a touch reveal fades: it stays while held.
        reveal.touch();
        timers.advanceTo(timers.nowMs() + app::HotspotReveal::TOUCH_SHOW_MS + 10);
        reveal.hold(true);
        timers.advanceTo(timers.nowMs() + 10 * app::HotspotReveal::FADE_MS);
        EXPECT_TRUE(reveal.visible());
        EXPECT_DOUBLE_EQ(reveal.alpha(), 1);
        reveal.hold(false);
        while (stage.numChildren() > 0) stage.removeChildAt(0);
    }
    platform::services() = saved;
}

// The scenario commands: a reveal that is not held checks nothing, and a
// failure names what is lit.
TEST(HotspotRevealScenarioTest, ExpectationsNeedTheRevealHeldAndSayWhatIsLit) {
    struct Case {
        const char* text;
        const char* failure;  // part of the message; "" when it passes
    };
    const Case cases[] = {
        {"start level 1\nexpect not-revealed SceneMain/rocks\n", "the reveal is not held"},
        {"start level 1\nreveal on\nreveal off\nexpect revealed SceneMain/rocks\n", "the reveal is not held"},
        {"start level 1\nreveal on\nexpect revealed back\n", "lit: SceneMain/leftWall, SceneMain/gate"},
        {"start level 1\nreveal on\nexpect not-revealed SceneMain\n", "is lit (SceneMain/"},
        {"start level 1\nreveal on\nexpect revealed NoSuchNode\n", "no node of class NoSuchNode"},
        {"start level 1\nreveal on\nexpect not-revealed NoSuchNode\nexpect revealed SceneMain\n", ""},
        {"reveal maybe\n", "on or off"},
        {"expect revealed\n", "missing a path"},
    };
    for (const Case& c : cases) {
        app::HeadlessGame game;
        app::ScenarioResult r = app::runScenarioText(c.text, game);
        if (!*c.failure) {
            EXPECT_TRUE(r.passed) << c.text << r.message;
            continue;
        }
        EXPECT_FALSE(r.passed) << c.text;
        EXPECT_NE(r.message.find(c.failure), std::string::npos) << c.text << r.message;
    }
}

}  // namespace
