// The room commands on a small level of our own, run in the real headless game:
// start level, the inventory clicked through its slots, unshuffle, finish-room.
#include <gtest/gtest.h>

#include "app/CreateRoom.h"
#include "app/HeadlessGame.h"
#include "escapes/Inventory.h"
#include "escapes/LevelRoom.h"
#include "escapes/Room.h"
#include "escapes/SubstitutionPuzzle.h"
#include "runtime/Shape.h"

using runtime::DisplayNode;

namespace {

std::shared_ptr<DisplayNode> box(const std::string& name, const runtime::Rect& r, const std::string& cls = "") {
    auto n = std::make_shared<DisplayNode>();
    n->setName(name);
    n->setClassName(cls);
    n->setPosition(r.x, r.y);
    n->addChild(runtime::Shape::rectangle({0, 0, r.w, r.h}, {0.6, 0.5, 0.3, 1}));
    return n;
}

// A room with one scene: a door that hands out a key when clicked, and a row of four tiles for the
// puzzle. It takes the class name Room1 because the scripts expect that screen.
class TrialRoom : public escapes::Room {
public:
    TrialRoom() {
        setClassName("Room1");
        auto main = box("main", {0, 0, 690, 405}, "room1/scenes/SceneMain");
        main->addChild(box("door", {40, 40, 100, 200}));
        auto tiles = std::make_shared<DisplayNode>();
        tiles->setName("tiles");
        // The tiles start at x 200, 290, 380 and 470, each 80 wide with a gap of 10, so none
        // covers another.
        for (int i = 0; i < 4; ++i) tiles->addChild(box("t" + std::to_string(i), {200.0 + 90 * i, 250, 80, 80}));
        main->addChild(tiles);
        addScene(main);
        // The puzzle is built once the tiles are in their container, and the member keeps it alive
        // after the constructor.
        _puzzle = std::make_shared<escapes::SubstitutionPuzzle>(tiles);
        // The key is not added to the scene. The door's click puts it in the inventory, so "expect
        // no-item" holds until then.
        _key = box("key", {0, 0, 60, 60}, "room1/items/ItemKey");
        main->childByName("door")->addEventListener(runtime::MouseEvent::CLICK,
                                                    [this](runtime::Event&) { inventory().addItem(_key); });
    }
    std::shared_ptr<escapes::SubstitutionPuzzle> _puzzle;
    std::shared_ptr<DisplayNode> _key;
};

// A level whose one door, once knocked, loses the key it needs.
class FragileLevel : public escapes::LevelRoom {
public:
    FragileLevel() : LevelRoom(1) {
        auto main = box("main", {0, 0, 690, 405}, "room1/scenes/SceneMain");
        addScene(main);
        // The door fills the whole scene, so random clicks are bound to hit it sooner or later.
        onClick(main->addChild(box("door", {0, 0, 690, 405})), [this] { _knocked = true; });
    }
    std::vector<std::string> brokenInvariants() const override {
        // An empty list means the level can still be solved, so the monkey has nothing to report
        // until the door is clicked.
        if (!_knocked) return {};
        return {"the key fell down the well"};
    }
    bool _knocked = false;
};

struct ScenarioRoomTest : ::testing::Test {
    // The game's level 1 makes way for the trial room and comes back afterwards.
    const CreateRoom::Constructor _room1 = CreateRoom::registered("Room1");
    // The registry outlives a single test. The former constructor is saved when the fixture is
    // built, before this call replaces it, and TearDown restores it even if the test registered
    // yet another room.
    void SetUp() override { CreateRoom::registerRoom("Room1", CreateRoom::constructorFor<TrialRoom>()); }
    void TearDown() override { CreateRoom::registerRoom("Room1", _room1); }
    app::ScenarioResult run(const std::string& text) {
        // Each script gets a new game, so neither inventory nor progress carries over between two
        // runs in one test.
        app::HeadlessGame game;
        return app::runScenarioText(text, game);
    }
};

}  // namespace

TEST_F(ScenarioRoomTest, ALevelIsPlayedThroughTheRoomCommands) {
    // The order matters: the key must be absent before the door is clicked and present after it,
    // and the tiles are checked for taking no clicks after unshuffle has solved them.
    app::ScenarioResult r = run(
        "start level 1\nexpect level 1\nexpect screen Room1\nexpect scene SceneMain\nexpect room-not-finished\n"
        "expect hidden back\nexpect no-item ItemKey\nclick SceneMain/door\nexpect item ItemKey\n"
        "expect clickable ItemKey\nclick ItemKey\nexpect selected ItemKey\nmonkey 1 seed 1\n"
        "unshuffle SceneMain/tiles\nexpect not-clickable SceneMain/tiles\nexpect label SceneMain/tiles x\n");
    // The last line fails on purpose: the tiles are no clip. Everything before it held.
    EXPECT_EQ(r.failedLine, 16) << r.message;
    EXPECT_NE(r.message.find("is not a clip"), std::string::npos) << r.message;
}

TEST_F(ScenarioRoomTest, FinishRoomAnnouncesOnce) {
    app::ScenarioResult r = run("start level 1\nfinish-room\nexpect room-finished\n");
    EXPECT_TRUE(r.passed) << r.message;
    r = run("start level 1\nexpect room-finished\n");
    // The second game never runs finish-room, so the count of announcements is 0 and the message
    // quotes it.
    EXPECT_EQ(r.message, "line 2: expect room-finished: the room announced \"roomFinished\" 0 times");
}

TEST_F(ScenarioRoomTest, MonkeyFailsWithTheLevelAndTheInvariantItBroke) {
    // Replaces the trial room that SetUp registered. The fixed seed in the script repeats the same
    // clicks on each run.
    CreateRoom::registerRoom("Room1", CreateRoom::constructorFor<FragileLevel>());
    app::ScenarioResult r = run("start level 1\nmonkey 50 seed 2\n");
    EXPECT_EQ(r.failedLine, 2) << r.message;
    EXPECT_NE(r.message.find("Room1 is unsolvable: the key fell down the well"), std::string::npos) << r.message;
}
