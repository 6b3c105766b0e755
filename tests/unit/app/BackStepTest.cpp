// Esc and the mouse's back button go back one step as the on-screen back of
// what is on top would: the decision over a table of situations, then the
// same table played on the real game.
#include <gtest/gtest.h>

#include "app/BackStep.h"
#include "app/HeadlessGame.h"
#include "app/ScenarioRunner.h"

namespace {

using app::BackAction;
using app::BackKey;

// Checks the pure decision without a game. Read together, the rows fix an order: the menu wins
// over the zoom view, and the zoom view over the scene's back. Full screen comes before all of
// these for Esc but counts for nothing with the mouse button.
TEST(BackStepTest, TheDecisionTakesWhatIsOnTopFirst) {
    struct Case {
        const char* what;
        app::BackSituation situation;  // fullscreen, menu on top, zoom view open, scene back shown
        BackAction escape;
        BackAction mouseBack;
    };
    // Rows with several flags set are the ones that pin the order. For example {false, true, true,
    // true} has a menu, a zoom view and a scene back at once, and both keys must answer MENU_BACK.
    const Case cases[] = {
        {"title screen", {false, false, false, false}, BackAction::NOTHING, BackAction::NOTHING},
        {"menu screen", {false, true, false, false}, BackAction::MENU_BACK, BackAction::MENU_BACK},
        {"zoom view", {false, false, true, true}, BackAction::CLOSE_ZOOM_VIEW, BackAction::CLOSE_ZOOM_VIEW},
        {"scene with a back scene", {false, false, false, true}, BackAction::LEAVE_SCENE, BackAction::LEAVE_SCENE},
        {"menu over a room with a zoom view", {false, true, true, true}, BackAction::MENU_BACK, BackAction::MENU_BACK},
        {"full screen, title", {true, false, false, false}, BackAction::LEAVE_FULLSCREEN, BackAction::NOTHING},
        {"full screen, zoom view", {true, false, true, false}, BackAction::LEAVE_FULLSCREEN,
         BackAction::CLOSE_ZOOM_VIEW},
        {"full screen, menu screen", {true, true, false, false}, BackAction::LEAVE_FULLSCREEN, BackAction::MENU_BACK},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::decideBack(BackKey::ESCAPE, c.situation), c.escape) << c.what << ", Esc";
        EXPECT_EQ(app::decideBack(BackKey::MOUSE_BACK, c.situation), c.mouseBack) << c.what << ", mouse back";
    }
}

// Each case is played in three steps on one game: the `before` script sets the situation up,
// goBack takes the step, and the `after` script checks where the game ended.
TEST(BackStepTest, EachKeyDoesWhatTheOnScreenBackDoesInTheGame) {
    struct Case {
        const char* what;
        const char* before;  // scenario lines that bring the game there
        BackKey key;
        bool fullscreen;
        BackAction action;
        const char* after;  // scenario lines that hold afterwards
    };
    // The `after` lines also show that only one step was taken. Backing out of the menu over room
    // 1 must leave SceneRocks open, and Esc in full screen must leave SceneLockZoom shown.
    const Case cases[] = {
        {"zoom view", "start level 1\nclick SceneMain/gate\n", BackKey::ESCAPE, false, BackAction::CLOSE_ZOOM_VIEW,
         "expect hidden SceneLockZoom\nexpect scene SceneMain\nexpect level 1\n"},
        {"zoom view, mouse", "start level 1\nclick SceneMain/gate\n", BackKey::MOUSE_BACK, false,
         BackAction::CLOSE_ZOOM_VIEW, "expect hidden SceneLockZoom\nexpect scene SceneMain\n"},
        {"scene with a back scene", "start level 1\nclick SceneMain/rocks\n", BackKey::ESCAPE, false,
         BackAction::LEAVE_SCENE, "expect scene SceneMain\n"},
        {"main scene", "start level 1\n", BackKey::MOUSE_BACK, false, BackAction::NOTHING,
         "expect scene SceneMain\nexpect level 1\n"},
        {"menu screen", "start title\nclick Cover/options\nclick Options/howToPlay\n", BackKey::ESCAPE, false,
         BackAction::MENU_BACK, "expect screen Options\n"},
        {"menu over a room", "start level 1\nclick SceneMain/rocks\nclick gear\n", BackKey::ESCAPE, false,
         BackAction::MENU_BACK, "expect screen Room1\nexpect scene SceneRocks\n"},
        {"title screen", "start title\n", BackKey::ESCAPE, false, BackAction::NOTHING, "expect screen Cover\n"},
        {"full screen, Esc", "start level 1\nclick SceneMain/gate\n", BackKey::ESCAPE, true,
         BackAction::LEAVE_FULLSCREEN, "expect shown SceneLockZoom\n"},
        {"full screen, mouse", "start level 1\nclick SceneMain/gate\n", BackKey::MOUSE_BACK, true,
         BackAction::CLOSE_ZOOM_VIEW, "expect hidden SceneLockZoom\n"},
    };
    for (const Case& c : cases) {
        // A new game for each row, so no scene or menu left by one case reaches the next.
        app::HeadlessGame game;
        app::ScenarioResult r = app::runScenarioText(c.before, game);
        // A failed setup ends the whole test here, since the checks below would mean nothing; the
        // later EXPECTs let the remaining rows run.
        ASSERT_TRUE(r.passed) << c.what << ": " << r.message;
        int leftFullscreen = 0;
        // Full screen is passed in as a flag, and the callback only counts calls, so no real
        // window has to change.
        BackAction done = app::goBack(c.key, c.fullscreen, game.stage(), game.screenContainer(),
                                      [&] { ++leftFullscreen; });
        EXPECT_EQ(done, c.action) << c.what;
        EXPECT_EQ(leftFullscreen, c.action == BackAction::LEAVE_FULLSCREEN ? 1 : 0) << c.what;
        // Runs on the same game with no `start` line, so it judges the state goBack left.
        r = app::runScenarioText(c.after, game);
        EXPECT_TRUE(r.passed) << c.what << ": " << r.message;
    }
}

}  // namespace
