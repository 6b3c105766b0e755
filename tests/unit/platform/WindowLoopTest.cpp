// The window's main loop on SDL's offscreen "dummy" video driver: clicks reach
// the stage at the right point, timers and posted work run, the application
// hears focus changes, and only damage causes a redraw.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

#include "platform/Services.h"
#include "platform/window/MainLoop.h"
#include "platform/window/SdlWindow.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

namespace {

using platform::window::MainLoop;
using platform::window::SdlWindow;

// Holds what a MainLoop takes by reference, so these parts outlive the loop each test creates on
// its stack. The tests queue their events, timers and tasks first and then call run(), which
// returns by itself once exitAfterMs has passed.
class WindowLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before the window is created, because SDL reads the variable when it starts
        // its video driver.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        _saved = platform::services();
        platform::services().log = [](const std::string&) {};
        std::string error;
        window = SdlWindow::create({}, error);
        // Skipping here leaves out the test body, but TearDown still runs, with a null window.
        if (!window) GTEST_SKIP() << "no SDL video: " << error;
        button = std::make_shared<runtime::DisplayNode>();
        // Covers stage x 180 to 220 and y 80 to 120, so the point (200, 100) used by the click
        // tests is its centre, with 20 units to spare on each side.
        button->addChild(runtime::Shape::rectangle({180, 80, 40, 40}, {0.8, 0.2, 0.2, 1}));
        // Records the stage coordinates the event carries, so a test can check the mapping from
        // window to stage as well as the number of clicks.
        button->addEventListener(runtime::MouseEvent::CLICK, [this](runtime::Event& e) {
            auto& m = static_cast<runtime::MouseEvent&>(e);
            clicks.push_back({m.stageX, m.stageY});
        });
        stage.setScaleMode("showAll");
        stage.addChild(button);
    }
    // Putting the services back also removes a log hook that a single test installed over the
    // silent one.
    void TearDown() override {
        window.reset();
        platform::services() = _saved;
    }

    // SDL copies the event into its queue, so the local may go out of scope. Nothing is handled
    // until the loop runs.
    static void pushMouse(uint32_t type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void pushWindowEvent(uint8_t what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }

    std::unique_ptr<SdlWindow> window;
    runtime::Stage stage;
    platform::TimerQueue timers;
    platform::MainThreadQueue mainThread;
    runtime::EventDispatcher application;
    runtime::DisplayNode::Ref button;
    std::vector<runtime::Point> clicks;

private:
    platform::Services _saved;
};

TEST_F(WindowLoopTest, ClickOnTheSameSpotReachesTheStagePoint) {
    MainLoop loop(*window, stage, timers, mainThread, application);
    int w = 0, h = 0;
    window->pixelSize(w, h);
    // The width is a divisor in the expected position below.
    ASSERT_GT(w, 0);
    // Where the stage point (200, 100) lands in the window.
    runtime::Point px = stage.viewMatrix(w, h).apply({200, 100});
    int x = int(px.x), y = int(px.y);
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    pushMouse(SDL_MOUSEBUTTONUP, x + 2, y + 1);  // a small slide still counts
    pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    pushMouse(SDL_MOUSEBUTTONUP, x + 100, y);  // a drag is no click
    pushMouse(SDL_MOUSEBUTTONUP, x, y);        // an up without a down is no click
    MainLoop::Options o;
    o.exitAfterMs = 50;
    EXPECT_EQ(loop.run(o), 0);
    ASSERT_EQ(clicks.size(), 1u);
    // The click is reported where the button was released, 2 pixels right and 1 down, converted
    // back to stage units. In a window 800 wide that is 200 + 2 * 800 / 800 = 202. The tolerance
    // absorbs the cut to whole pixels above.
    EXPECT_NEAR(clicks[0].x, 200 + 2.0 * 800 / w, 1.5);
    EXPECT_NEAR(clicks[0].y, 100 + 1.0 * 405 / h, 1.5);
}

TEST_F(WindowLoopTest, TimersPostedWorkAndFocusRunOnTheLoop) {
    MainLoop loop(*window, stage, timers, mainThread, application);
    std::vector<std::string> seen;
    application.addEventListener(platform::Services::DEACTIVATE, [&](runtime::Event&) { seen.push_back("deactivate"); });
    application.addEventListener(platform::Services::ACTIVATE, [&](runtime::Event&) { seen.push_back("activate"); });
    timers.setTimeout(20, [&] {
        seen.push_back("timer");
        button->setX(10);  // damage: one more frame
    });
    // Posts from another thread to exercise the hand-over. The join makes sure the task is queued
    // before the loop starts.
    std::thread poster([&] { mainThread.post([&] { seen.push_back("posted"); }); });
    poster.join();
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // already in the background: no second notice
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);

    MainLoop::Options o;
    o.exitAfterMs = 200;
    loop.run(o);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "timer"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "posted"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "deactivate"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "activate"), 1);
    EXPECT_GE(timers.nowMs(), 20);
    // The first frame, and one after the timer moved the button; nothing else.
    EXPECT_EQ(loop.framesDrawn(), 2);
}

// A fault in one handler is logged with what was running; the work after it still runs.
TEST_F(WindowLoopTest, AFaultInAHandlerIsLoggedAndTheLoopGoesOn) {
    std::vector<std::string> logged;
    platform::services().log = [&](const std::string& line) { logged.push_back(line); };
    MainLoop loop(*window, stage, timers, mainThread, application);
    std::vector<std::string> ran;
    // A second listener beside the recording one from SetUp, whose entries in clicks are still
    // expected although this one throws.
    button->addEventListener(runtime::MouseEvent::CLICK,
                             [](runtime::Event&) { throw std::runtime_error("no art for the button"); });
    // Both timers are due at the same time and the faulty one is set first, so the second runs
    // only if the loop survives the throw.
    timers.setTimeout(10, [] { throw std::runtime_error("unknown label"); });
    timers.setTimeout(10, [&] { ran.push_back("timer after the faulty one"); });
    mainThread.post([] { throw std::logic_error("unknown screen kind"); });
    mainThread.post([&] { ran.push_back("task after the faulty one"); });
    int w = 0, h = 0;
    window->pixelSize(w, h);
    runtime::Point px = stage.viewMatrix(w, h).apply({200, 100});
    // Two full clicks: a throw during the first release must not upset the press and release
    // tracking for the second.
    for (int i = 0; i < 2; ++i) {
        pushMouse(SDL_MOUSEBUTTONDOWN, int(px.x), int(px.y));
        pushMouse(SDL_MOUSEBUTTONUP, int(px.x), int(px.y));
    }

    MainLoop::Options o;
    o.exitAfterMs = 100;
    EXPECT_EQ(loop.run(o), 0);
    EXPECT_EQ(clicks.size(), 2u) << "the click after the faulty one is still handled";
    // The posted task comes first because it is ready at once, while the timer has to wait for 10
    // ms.
    EXPECT_EQ(ran, (std::vector<std::string>{"task after the faulty one", "timer after the faulty one"}));
    // Counts the lines that hold both texts, so the place of the fault and its message must be
    // logged together.
    auto loggedWith = [&](const std::string& a, const std::string& b) {
        return std::count_if(logged.begin(), logged.end(), [&](const std::string& line) {
            return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
        });
    };
    EXPECT_EQ(loggedWith("mouse button release", "no art for the button"), 2);
    EXPECT_EQ(loggedWith("timer due at 10 ms", "unknown label"), 1);
    EXPECT_EQ(loggedWith("task posted to the game thread", "unknown screen kind"), 1);
}

// A task that posts itself again and throws each time costs one run per turn:
// the loop still reaches its exit time.
TEST_F(WindowLoopTest, ATaskThatKeepsFailingDoesNotFreezeTheLoop) {
    MainLoop loop(*window, stage, timers, mainThread, application);
    int runs = 0;
    // Captures itself by reference, so it must stay alive while the loop runs. It posts before it
    // throws, since nothing after the throw would run. A turn that kept going until the queue was
    // empty would never end.
    std::function<void()> failing = [&] {
        ++runs;
        mainThread.post(failing);
        throw std::runtime_error("still broken");
    };
    mainThread.post(failing);
    bool timerFired = false;
    timers.setTimeout(20, [&] { timerFired = true; });
    MainLoop::Options o;
    o.exitAfterMs = 60;
    EXPECT_EQ(loop.run(o), 0);
    // More than one run shows that the task posted again is picked up on a later turn and not
    // dropped after its first failure.
    EXPECT_GT(runs, 1);
    EXPECT_TRUE(timerFired);
}

// The first frame is announced once, and each presented frame is a line of the
// frame log: time since start, render and present times, pixels repainted.
TEST_F(WindowLoopTest, FirstFrameIsAnnouncedAndEveryFrameIsLogged) {
    std::vector<std::string> lines;
    platform::services().log = [&](const std::string& line) { lines.push_back(line); };
    // The process id keeps test runs going on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("glim-framelog-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    MainLoop loop(*window, stage, timers, mainThread, application);
    timers.setTimeout(20, [&] { button->setX(10); });  // damage: a second, smaller frame
    int firstFrameCalls = 0;
    MainLoop::Options o;
    o.exitAfterMs = 100;
    o.frameLog = dir / "frames.tsv";
    o.firstFramePresented = [&] { ++firstFrameCalls; };
    loop.run(o);
    EXPECT_EQ(firstFrameCalls, 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "window: first frame presented"), 1);

    std::ifstream in(o.frameLog);
    std::vector<std::vector<double>> frames;
    // Splits each line at its tabs. A field that does not start with a number makes stod throw, so
    // a heading line in the log would fail the test.
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::vector<double> f;
        for (std::string field; std::getline(fields, field, '\t');) f.push_back(std::stod(field));
        frames.push_back(f);
    }
    // Removed before the fatal checks, which would leave the function early and the directory
    // behind. The contents are already in memory.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(frames.size(), 2u);
    int w = 0, h = 0;
    window->pixelSize(w, h);
    for (const auto& f : frames) {
        ASSERT_EQ(f.size(), 4u);
        EXPECT_GE(f[1], 0.0);
        EXPECT_GE(f[2], 0.0);
    }
    EXPECT_LT(frames[0][0], frames[1][0]);
    EXPECT_GE(frames[1][0], 20.0) << "the second frame follows the 20 ms timer";
    // The last field counts pixels: a window of 800 x 405 would give 324000. The product is taken
    // in double to match the parsed value.
    EXPECT_EQ(frames[0][3], double(w) * h) << "the first frame fills the window";
    EXPECT_GT(frames[1][3], 0.0);
    EXPECT_LT(frames[1][3], double(w) * h) << "a moved button repaints only around it";
}

TEST_F(WindowLoopTest, ScreenshotIsTheBackBuffer) {
    MainLoop loop(*window, stage, timers, mainThread, application);
    auto file = std::filesystem::temp_directory_path() / ("glim-window-" + std::to_string(getpid()) + ".png");
    MainLoop::Options o;
    o.exitAfterMs = 30;
    o.screenshot = file;
    EXPECT_EQ(loop.run(o), 0);
    ASSERT_TRUE(std::filesystem::exists(file));
    // Only a rough sign that a picture was written; the pixels are not compared.
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    std::filesystem::remove(file);

    // A new loop on the same window and stage. The options are used again, so it also ends after
    // 30 ms, and only the target changes, to a directory expected not to exist.
    MainLoop again(*window, stage, timers, mainThread, application);
    o.screenshot = "/nonexistent-dir/shot.png";
    EXPECT_EQ(again.run(o), 1) << "a screenshot that cannot be written fails the run";
}

}  // namespace
