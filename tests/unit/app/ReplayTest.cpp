// The replay's pacing and controls, where a scenario cannot look: the step and
// pause rules, the turns its runner takes with the game, the captions, and the
// keys on a real replay in the headless game.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/HeadlessGame.h"
#include "app/Main.h"
#include "app/NodePath.h"
#include "app/Replay.h"
#include "app/ReplayPacing.h"
#include "app/ScenarioCommands.h"
#include "app/TakeTurns.h"
#include "platform/Audio.h"
#include "platform/TimerQueue.h"
#include "runtime/Stage.h"
#include "runtime/TextLayout.h"

using app::Replay;
using app::ReplayPacing;

TEST(ReplayPacing, FasterCyclesAndShortensOnlyTheReplaysOwnPauses) {
    ReplayPacing p;
    std::vector<int> speeds;
    for (int i = 0; i < 4; ++i) {
        speeds.push_back(p.speed());
        p.faster();
    }
    EXPECT_EQ(speeds, (std::vector<int>{1, 2, 4, 1}));
    p.faster();  // 2x, then 4x
    EXPECT_DOUBLE_EQ(p.glideMs(), ReplayPacing::GLIDE_MS / 4);
    EXPECT_DOUBLE_EQ(p.gapMs(), ReplayPacing::GAP_MS / 4);
}

TEST(ReplayPacing, StepPlaysToTheNextCaptionThenPauses) {
    // Each case: the commands' "starts a caption" flags after a step, and
    // before which of them the replay pauses again (-1: never).
    struct Case {
        std::vector<bool> startsCaption;
        int pausesBefore;
    } cases[] = {
        {{true, false, false, true, false}, 3},  // stepped at a caption: its commands, then the next
        {{false, false, true}, 2},               // stepped mid-step: the rest of it
        {{false, false, false}, -1},             // no caption follows
        {{true, true}, 1},
    };
    for (const Case& c : cases) {
        ReplayPacing p;
        p.togglePause();
        p.step();
        int pausedAt = -1;
        for (std::size_t i = 0; i < c.startsCaption.size(); ++i) {
            p.enterCommand(c.startsCaption[i]);
            if (p.paused()) {
                pausedAt = static_cast<int>(i);
                break;
            }
        }
        EXPECT_EQ(pausedAt, c.pausesBefore);
    }
    ReplayPacing p;
    p.step();
    p.togglePause();  // a pause ends the step; resume plays on freely
    p.togglePause();
    p.enterCommand(false);
    p.enterCommand(true);
    EXPECT_FALSE(p.paused());
}

TEST(ReplayPacing, TheGlideEasesFromStartToEnd) {
    runtime::Point from{10, 20}, to{110, 220};
    auto at = [&](double ms) { return ReplayPacing::glideAt(from, to, ms, 400); };
    EXPECT_DOUBLE_EQ(at(0).x, 10);
    EXPECT_DOUBLE_EQ(at(400).y, 220);
    EXPECT_DOUBLE_EQ(at(900).x, 110);  // stays at the point after the glide
    EXPECT_DOUBLE_EQ(at(200).x, 60);   // half way at half time
    EXPECT_LT(at(40).x - 10, 0.1 * 100);  // slow at the start ...
    EXPECT_LT(110 - at(360).x, 0.1 * 100);  // ... and at the end
    EXPECT_DOUBLE_EQ(ReplayPacing::glideAt(from, to, 0, 0).x, 110);  // no glide: there at once
}

TEST(TakeTurns, OwnerAndBodyRunStrictlyInTurns) {
    std::vector<std::string> order;
    app::TakeTurns* self = nullptr;
    app::TakeTurns turns([&] {
        for (int i = 0; i < 3; ++i) {
            order.push_back("body" + std::to_string(i));
            self->yield();
        }
    });
    self = &turns;
    int resumes = 0;
    while (turns.resume()) order.push_back("owner" + std::to_string(resumes++));
    EXPECT_EQ(order, (std::vector<std::string>{"body0", "owner0", "body1", "owner1", "body2", "owner2"}));
    EXPECT_TRUE(turns.finished());
    EXPECT_FALSE(turns.resume());
}

TEST(TakeTurns, StopEndsABodyHalfWayAndOneNeverStartedNeverRuns) {
    bool unwound = false, ranPastStop = false;
    app::TakeTurns* self = nullptr;
    app::TakeTurns turns([&] {
        struct Guard {
            bool& flag;
            ~Guard() { flag = true; }
        } guard{unwound};
        self->yield();
        ranPastStop = true;
    });
    self = &turns;
    EXPECT_TRUE(turns.resume());
    turns.stop();
    EXPECT_TRUE(unwound);
    EXPECT_FALSE(ranPastStop);
    EXPECT_TRUE(turns.finished());

    bool ran = false;
    {
        app::TakeTurns never([&] { ran = true; });
    }
    EXPECT_FALSE(ran);
}

TEST(ReplayCaptions, EachCommandCarriesTheStepAboveIt) {
    auto commands = app::parseScenario(
        "start level 1\n"
        "# Take the rock from the rubble\n"
        "click SceneMain/rocks\n"
        "#\n"
        "click SceneRocks/rocks\n"
        "  #   Turn the drums\n"
        "wait 10\n");
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].caption, "");
    EXPECT_FALSE(commands[0].startsCaption);
    EXPECT_EQ(commands[1].caption, "Take the rock from the rubble");
    EXPECT_TRUE(commands[1].startsCaption);
    EXPECT_EQ(commands[2].caption, "Take the rock from the rubble");  // an empty '#' names nothing new
    EXPECT_FALSE(commands[2].startsCaption);
    EXPECT_EQ(commands[3].caption, "Turn the drums");
    EXPECT_TRUE(commands[3].startsCaption);
}

namespace {

// Whether the caption's text, as laid out, fits its box.
bool captionFits(const Replay& replay) {
    const runtime::TextField& field = replay.captionField();
    const auto& f = field.format();
    runtime::TextRun run{field.text(), f.fontFamily, f.fontSize, f.bold, f.italic};
    return runtime::text::measureRun(run).w <= field.box().w;
}

class ReplayInGame : public ::testing::Test {
protected:
    void SetUp() override {
        Replay::setWalkthroughFolder(std::string(GLIM_ASSET_DIR) + "/walkthroughs");
        ASSERT_TRUE(app::runScenarioText("start level 1\n", game).passed);
    }
    void TearDown() override { Replay::setWalkthroughFolder({}); }
    void advance(double ms) { game.timers().advanceTo(game.timers().nowMs() + ms); }
    // Plays the level's walkthrough to its end; the captions shown, in order,
    // each checked to fit its plate.
    std::vector<std::string> playToTheEnd(int level = 1) {
        std::vector<std::string> seen;
        if (!game.main()->showMe(level)) return seen;
        Replay* replay = Replay::active();
        for (int i = 0; i < 6000 && Replay::active(); ++i) {
            if (seen.empty() || seen.back() != replay->caption()) {
                seen.push_back(replay->caption());
                EXPECT_TRUE(captionFits(*replay)) << seen.back();
            }
            advance(100);
        }
        EXPECT_EQ(Replay::active(), nullptr) << "level " << level << " still playing \"" << replay->caption() << "\"";
        return seen;
    }
    bool layerOnStage() { return app::findTopmostByClass(game.stage(), Replay::CLASS_NAME) != nullptr; }
    app::HeadlessGame game;
};

std::vector<std::string> captionsOf(const std::filesystem::path& file) {
    std::string why;
    auto commands = app::loadScenarioFile(file.string(), why);
    std::vector<std::string> out;
    if (!commands) return out;
    for (const auto& c : *commands)
        if (c.startsCaption) out.push_back(c.caption);
    return out;
}

}  // namespace

TEST_F(ReplayInGame, PauseHoldsItStepGoesOneCaptionOnEscClosesIt) {
    std::vector<std::string> steps = captionsOf(Replay::walkthroughFile(1));
    ASSERT_GE(steps.size(), 4u);
    ASSERT_TRUE(game.main()->showMe(1));
    Replay* replay = Replay::active();
    ASSERT_NE(replay, nullptr);
    advance(100);
    EXPECT_EQ(replay->caption(), steps[0]);

    replay->handleKey(Replay::Key::PAUSE);
    advance(3000);  // the command under way ends
    std::string held = replay->caption();
    runtime::Point at = replay->pointerAt();
    advance(30000);
    EXPECT_EQ(replay->caption(), held);
    EXPECT_DOUBLE_EQ(replay->pointerAt().x, at.x);
    EXPECT_DOUBLE_EQ(replay->pointerAt().y, at.y);

    // Step: on to the first command of the next caption, and paused there.
    auto next = std::find(steps.begin(), steps.end(), held);
    ASSERT_NE(next, steps.end());
    ASSERT_NE(next + 1, steps.end());
    replay->handleKey(Replay::Key::STEP);
    advance(30000);
    EXPECT_TRUE(replay->pacing().paused());
    EXPECT_EQ(replay->caption(), *(next + 1));
    replay->handleKey(Replay::Key::STEP);
    advance(30000);
    EXPECT_EQ(replay->caption(), *(next + 2));

    replay->handleKey(Replay::Key::CLOSE);
    EXPECT_EQ(Replay::active(), nullptr);
    EXPECT_FALSE(layerOnStage());
    EXPECT_EQ(game.currentLevel(), 1);
    EXPECT_EQ(game.activeSceneClass(), "room1/scenes/SceneMain");
    advance(60000);  // nothing of it is left to fire
    EXPECT_FALSE(layerOnStage());
}

TEST_F(ReplayInGame, AMissingWalkthroughIsLoggedAndShowsNothing) {
    Replay::setWalkthroughFolder(std::string(GLIM_TEST_DATA) + "/replay/no-such-folder");
    EXPECT_FALSE(game.main()->showMe(1));
    EXPECT_FALSE(layerOnStage());
    auto log = game.logTail();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("replay: no walkthrough to play: "), std::string::npos) << log.back();
    EXPECT_NE(log.back().find("room1.scn: cannot read the scenario file"), std::string::npos) << log.back();
}

TEST_F(ReplayInGame, AMismatchStopsWithItsMessageAndLogsTheFileAndLine) {
    Replay::setWalkthroughFolder(std::string(GLIM_TEST_DATA) + "/replay/broken");
    ASSERT_TRUE(game.main()->showMe(1));
    Replay* replay = Replay::active();
    for (int i = 0; i < 120 && !replay->mismatched(); ++i) advance(250);
    ASSERT_EQ(Replay::active(), replay);  // it stays a while to say so
    EXPECT_TRUE(replay->mismatched());
    EXPECT_EQ(replay->caption(), Replay::MISMATCH);
    auto log = game.logTail();
    bool named = std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.find("replay/broken/room1.scn: line 19: click SceneMain/boneHeap:") != std::string::npos;
    });
    EXPECT_TRUE(named);
    advance(Replay::MISMATCH_BEAT_MS);
    EXPECT_FALSE(layerOnStage());
}

TEST_F(ReplayInGame, EveryCaptionStaysOnThePlateClearOfTheControls) {
    std::vector<std::string> seen = playToTheEnd();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), Replay::SOLVED);
    EXPECT_GE(seen.size(), 8u);
}

// What the player is shown is what the tests prove: every level's shipped
// walkthrough plays to "Level solved" in the replay, over the room on show.
TEST_F(ReplayInGame, EveryShippedWalkthroughPlaysToItsEnd) {
    for (int level = 1; level <= 18; ++level) {
        std::size_t logged = game.logTail().size();
        std::vector<std::string> seen = playToTheEnd(level);
        ASSERT_FALSE(seen.empty()) << "level " << level;
        if (seen.back() == Replay::SOLVED) continue;
        std::string why;
        std::vector<std::string> log = game.logTail();
        for (std::size_t i = std::min(logged, log.size()); i < log.size(); ++i)
            if (log[i].find("replay: ") != std::string::npos) why += "\n  " + log[i];
        ADD_FAILURE() << "level " << level << ": " << why;
    }
}

TEST_F(ReplayInGame, WithThePlayersSoundsOffItPlaysSilentlyAndSkipsTheSoundChecks) {
    game.setSounds(false);
    std::size_t started = game.audio()->startLog().size();
    std::vector<std::string> seen = playToTheEnd();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), Replay::SOLVED);  // not stopped by an `expect played`
    EXPECT_EQ(game.audio()->startLog().size(), started);
}

TEST_F(ReplayInGame, AWaitGivesTheGameItsTurnWhileATimerIsDueRightNow) {
    // A timer of the game's, due at the very moment of each of the replay's ticks.
    std::function<void()> again = [&] { game.timers().setTimeout(Replay::TICK_MS, again); };
    app::ScenarioResult result;
    bool ended = false;
    auto replay = std::make_shared<Replay>(app::parseScenario("wait 100\nwait 100\n"), "two waits", game);
    replay->start(game.stage(), [&](const app::ScenarioResult& r) {
        result = r;
        ended = true;
    });
    game.timers().setTimeout(Replay::TICK_MS, again);
    advance(2000);
    EXPECT_TRUE(ended);
    EXPECT_TRUE(result.passed) << result.message;
}
