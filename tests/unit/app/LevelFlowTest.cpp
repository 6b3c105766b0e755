// The level flow: what follows a finished level, the in-room controls, and the
// one-time rating prompt on level 4.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/CreateRoom.h"
#include "app/HeadlessGame.h"
#include "app/LevelFlow.h"
#include "app/Main.h"
#include "app/RunOptions.h"
#include "app/ScenarioRunner.h"
#include "escapes/Room.h"
#include "menus/MenuStack.h"
#include "menus/Quad.h"
#include "platform/HouseAdvert.h"
#include "publisher/Save.h"

namespace {

using publisher::Save;

// Each test drives one headless game through scenario text and then looks at the objects left
// behind. Calls of run share the game until fresh replaces it, so a later script continues from
// where the earlier one stopped.
struct LevelFlowTest : ::testing::Test {
    std::unique_ptr<app::HeadlessGame> game;

    void SetUp() override { fresh(); }
    // A new run (one headless game at a time: the old one goes first).
    void fresh() {
        game.reset();
        game = std::make_unique<app::HeadlessGame>(app::HeadlessGame::Options{});
    }
    void TearDown() override { game.reset(); }

    // The assertion is fatal only inside run: after a failed script it leaves this function, but
    // the calling test carries on with its own checks.
    void run(const std::string& text) {
        app::ScenarioResult r = app::runScenarioText(text, *game);
        ASSERT_TRUE(r.passed) << r.message;
    }
    runtime::DisplayNode& container() { return *game->screenContainer(); }
    // Counts only direct children of the screen container that are Quads, found by their dynamic
    // type; a Quad nested inside a room is not counted.
    int coversInContainer() {
        int n = 0;
        for (const auto& c : container().children())
            if (dynamic_cast<menuAssets::Quad*>(c.get())) ++n;
        return n;
    }
};

TEST_F(LevelFlowTest, TheFirstFourLevelsLeadStraightToTheNext) {
    for (int level : {1, 2, 3, 4}) {
        SCOPED_TRACE("level " + std::to_string(level));
        // A new run for each level, so the finished and available levels seen below come from this
        // level alone.
        fresh();
        std::string n = std::to_string(level), next = std::to_string(level + 1);
        // For level 1 the script finishes the room and expects level 2, screen Room2, level 1
        // finished and level 2 available, with the gear and question shown there.
        run("start level " + n + "\nexpect level " + n + "\nfinish-room\nexpect level " + next +
            "\nexpect screen Room" + next + "\nexpect finished " + n + "\nexpect available " + next +
            "\nexpect shown gear\nexpect shown question\n");
        EXPECT_EQ(coversInContainer(), 0);
        EXPECT_EQ(game->adverts().counters().showsAttempted, 0);
        EXPECT_EQ(container().numChildren(), 1u);  // the finished room is gone
    }
}

TEST_F(LevelFlowTest, AfterLevelsFiveToSeventeenTheAdvertPlaysBehindABlackCover) {
    struct Case {
        int level;
        const char* advert;
        bool waitsForThePlayer;
    };
    // Levels 5 and 17 are the ends of the range and 11 lies inside it. With an advert that is not
    // ready or fails to show, the flow must go on without a click.
    for (Case c : {Case{5, "ready", true}, Case{11, "ready", true}, Case{17, "ready", true}, Case{5, "unready", false},
                   Case{9, "failing", false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", advert " + c.advert);
        fresh();
        std::string n = std::to_string(c.level), next = std::to_string(c.level + 1);
        run(std::string("advert ") + c.advert + "\nstart level " + n + "\nwait 1000\nfinish-room\nexpect finished " + n +
            "\nexpect available " + next);
        // Only a ready advert stops the flow here; in the other cases finish-room has already led
        // to the next room and the checks after this block apply directly.
        if (c.waitsForThePlayer) {
            // The room has gone; the cover waits, black, over the whole stage, under the advert.
            run("expect screen Quad\nexpect shown HouseAdvert\n");
            ASSERT_EQ(coversInContainer(), 1);
            // The last child is the topmost, so this also proves that nothing in the container
            // lies over the cover.
            auto* cover = dynamic_cast<menuAssets::Quad*>(container().childAt(container().numChildren() - 1).get());
            ASSERT_NE(cover, nullptr);
            EXPECT_EQ(cover->color(), 0x000000u);
            EXPECT_DOUBLE_EQ(cover->width(), LevelFlow::COVER_WIDTH);
            EXPECT_DOUBLE_EQ(cover->height(), LevelFlow::COVER_HEIGHT);
            EXPECT_EQ(game->currentRoom(), nullptr);
            // Read while the advert is still open, so the rise checked below comes from closing
            // it.
            int loads = game->adverts().counters().loadsRequested;
            run("click HouseAdvert/close\n");
            EXPECT_GT(game->adverts().counters().loadsRequested, loads);  // the next advert is asked for
        }
        run("expect level " + next + "\nexpect screen Room" + next + "\nexpect shown gear\n");
        EXPECT_EQ(coversInContainer(), 0);
        EXPECT_EQ(container().numChildren(), 1u);
        EXPECT_EQ(game->adverts().counters().shown, c.waitsForThePlayer ? 1 : 0);
    }
}

TEST_F(LevelFlowTest, OnAmazonPremiumThereIsNoAdvertAndNoWait) {
    run("target amazonPremium\nadvert ready\nstart level 6\nfinish-room\nexpect level 7\nexpect hidden HouseAdvert\n");
    EXPECT_EQ(coversInContainer(), 0);
    // No advert object is even made on this target, though the script sets the advert to ready.
    EXPECT_EQ(game->adverts().counters().created, 0);
}

TEST_F(LevelFlowTest, AfterTheLastLevelComesTheFinishScreen) {
    run("start level 18\nfinish-room\nexpect finished 18\nexpect screen Finish\n");
    EXPECT_EQ(game->currentRoom(), nullptr);
    EXPECT_EQ(coversInContainer(), 0);
    // Level 18 is the last, so finishing it must not unlock a nineteenth.
    EXPECT_FALSE(Save::isLevelAvailable(19));
}

TEST_F(LevelFlowTest, AFinishedLevelPlayedAgainGoesOnAsTheFirstTime) {
    run("start level 2\nfinish-room\nexpect level 3\nstart level 2\nexpect level 2\nfinish-room\nexpect level 3\n");
    EXPECT_EQ(container().numChildren(), 1u);
}

// Overlays over a running level (the in-game options) are not screens a Back
// goes to: however they were opened and closed, and whatever was open when the
// level finished, every Back lands where the menu stack says and the container
// ends up holding exactly one screen.
TEST_F(LevelFlowTest, EveryBackAfterTheInGameOptionsLandsWhereTheMenuStackSays) {
    using Stack = std::vector<std::string>;
    // Usable only in level 2, since it ends by expecting Room2.
    const std::string openClose = "click gear\nexpect screen OptionsIngame\nclick OptionsIngame/back\nexpect screen Room2\n";
    const std::string finish = "finish-room\n";
    // The stack names the screens beneath the room, not the room itself or its overlays; a script
    // that starts a level directly gets the same two entries.
    const Stack afterPlay = {"Cover", "LevelSelectInstantiator"};
    struct Case {
        const char* what;
        std::string script;
        const char* screen;
        Stack stack;
    };
    // The expected screen depends on how many levels the script finishes: starting at 1, one
    // finish gives Room2 and two give Room3. Only the main menu case leaves the level, so its
    // stack holds Cover alone.
    const Case cases[] = {
        {"options opened and closed once, level finished", "start level 2\n" + openClose + finish, "Room3", afterPlay},
        {"options opened and closed twice, level finished", "start level 2\n" + openClose + openClose + finish,
         "Room3", afterPlay},
        {"options still open when the level finishes",
         "start level 1\nclick gear\nfinish-room\nexpect level 2\n", "Room2", afterPlay},
        {"options still open when the level finishes, then the next level finished",
         "start level 1\nclick gear\nfinish-room\nexpect screen Room2\n" + finish, "Room3", afterPlay},
        {"walkthroughs from the options, Back, close, then the level finished",
         "start level 2\nclick gear\nclick OptionsIngame/walkthroughs\nclick WalkthroughsInstantiator/back\n"
         "expect screen OptionsIngame\nclick OptionsIngame/back\nexpect screen Room2\n" + finish,
         "Room3", afterPlay},
        {"a walkthrough page from the options open when the level finishes",
         "start level 1\nclick gear\nclick OptionsIngame/walkthroughs\nfinish-room\n", "Room2", afterPlay},
        {"main menu from the options, then options and Back",
         "start level 2\nclick gear\nclick OptionsIngame/mainMenu\nexpect screen Cover\nclick Cover/options\n"
         "click Options/back\n", "Cover", {"Cover"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        run(c.script + "expect screen " + c.screen + "\n");
        // The stack and the container are checked separately, because an overlay could be gone
        // from one and still lie in the other.
        EXPECT_EQ(menuAssets::MenuStack::stack(), c.stack);
        EXPECT_EQ(container().numChildren(), 1u) << "left in the container beneath " << c.screen;
    }
}

TEST_F(LevelFlowTest, TheInRoomControlsLieAboveTheRoomAndItsZoomViews) {
    run("start level 1\n");
    escapes::Room* room = game->currentRoom();
    ASSERT_NE(room, nullptr);
    auto gear = room->childByName(LevelFlow::GEAR_NAME);
    auto question = room->childByName(LevelFlow::QUESTION_NAME);
    ASSERT_TRUE(gear && question);
    EXPECT_DOUBLE_EQ(gear->x(), 627);
    EXPECT_DOUBLE_EQ(gear->y(), 0);
    EXPECT_DOUBLE_EQ(question->x(), 566);
    int surface = room->childIndex(room->modalSurface().get());
    // A surface that is not a child must stop the test: a negative index would let the comparisons
    // below pass without proving anything.
    ASSERT_GE(surface, 0);
    EXPECT_GT(room->childIndex(gear.get()), surface);
    EXPECT_GT(room->childIndex(question.get()), surface);
    auto label = room->childByName("levelText");
    ASSERT_NE(label, nullptr);
    EXPECT_GT(room->childIndex(label.get()), surface);
    // The label lies over the room, so it and its children must let clicks through to what is
    // beneath.
    EXPECT_FALSE(label->mouseEnabled());
    EXPECT_FALSE(label->childrenMouseEnabled());
    // The gear opens the options over the room without a click; so does the question its offer.
    run("click gear\nexpect screen OptionsIngame\nexpect not-played Click\nclick OptionsIngame/back\n"
        "expect screen Room1\nclick question\nexpect screen Watch\nexpect not-played Click\n");
}

TEST_F(LevelFlowTest, TheRatingPromptComesOnceOnLevelFourAndIsStoredAtOnce) {
    run("start level 3\nexpect hidden Rate\nstart level 4\nexpect shown Rate\n");
    EXPECT_TRUE(Save::data().ratingShown);
    // Already on disk, before the player has answered.
    std::ifstream in(Save::recordPath());
    std::stringstream text;
    text << in.rdbuf();
    // Searches the raw file text, so the test depends on the key's spelling and the single space
    // after the colon.
    EXPECT_NE(text.str().find("\"ratingShown\": true"), std::string::npos) << text.str();
    run("click Rate/skip\nexpect hidden Rate\nstart level 4\nexpect hidden Rate\n");
    // Finishing level 3 into level 4 does not bring it back either.
    run("start level 3\nfinish-room\nexpect level 4\nexpect hidden Rate\n");
}

TEST(LevelFlowAcrossRuns, TheRatingPromptStaysAnsweredInTheNextRun) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's directory.
    fs::path dir = fs::temp_directory_path() / ("glim-rating-" + std::to_string(::getpid()));
    // A record left by an earlier run under the same id would hide the prompt in the first
    // scenario.
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    auto write = [&](const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // its path is returned.
        std::ofstream(p) << text;
        return p.string();
    };
    app::RunOptions options;
    options.dataDir = dir / "data";
    std::ostringstream out;
    // The first run leaves the prompt unanswered: only showing it counts.
    EXPECT_EQ(app::runScenarioFile(write("first.scn", "start level 4\nexpect shown Rate\n"), options, out), 0)
        << out.str();
    // The same data directory as the first run: the prompt must be hidden though nothing answered
    // it.
    EXPECT_EQ(app::runScenarioFile(write("second.scn", "start level 4\nexpect hidden Rate\nexpect level 4\n"), options, out),
              0)
        << out.str();
    // A fresh storage directory shows it again: the record, not the process, remembers.
    options.dataDir = dir / "other";
    EXPECT_EQ(app::runScenarioFile(write("third.scn", "start level 4\nexpect shown Rate\n"), options, out), 0)
        << out.str();
    fs::remove_all(dir);
}

}  // namespace
