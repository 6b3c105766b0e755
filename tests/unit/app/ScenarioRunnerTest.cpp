// The scenario commands on a small hand-built stage: clicking until a state,
// the virtual clock, what counts as played or opened by the last command, and
// how a failure is reported.
#include <gtest/gtest.h>

#include "app/ScenarioRunner.h"
#include "core/Assert.h"
#include "platform/MainThread.h"
#include "platform/TimerQueue.h"
#include "platform/audio/HeadlessAudio.h"
#include "runtime/Clip.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

using runtime::DisplayNode;
using runtime::Rect;

namespace {

// The position goes on the node and the rectangle is drawn from its own origin, so moving the node
// moves the picture with it. The button at {20, 20, 100, 40} sits at (20, 20) and covers x 20 to
// 120 and y 20 to 60.
std::shared_ptr<DisplayNode> box(const std::string& name, const Rect& r, const std::string& cls = "") {
    auto n = std::make_shared<DisplayNode>();
    n->setName(name);
    n->setClassName(cls);
    n->setPosition(r.x, r.y);
    n->addChild(runtime::Shape::rectangle({0, 0, r.w, r.h}, {0.2, 0.3, 0.4, 1}));
    return n;
}

// At 1000 samples a second one sample lasts one millisecond, so the sample count is also the
// length: sound("menuAssets/sounds/Click", 50) is 50 ms of silence.
platform::PcmSoundRef sound(const std::string& cls, int ms) {
    auto s = std::make_shared<platform::PcmSound>();
    s->className = cls;
    s->sampleRate = 1000;
    s->samples.assign(static_cast<std::size_t>(ms), 0.0f);
    return s;
}

// Listeners add up: calling this again on the same node keeps the earlier handlers and runs the
// new one too, which several tests use on the fixture's button. The listener holds a raw pointer
// because the node owns the listener; a shared_ptr captured here would make the node keep itself
// alive.
void onClick(const std::shared_ptr<DisplayNode>& n, std::function<void()> fn) {
    n->addEventListener(runtime::MouseEvent::CLICK, [fn = std::move(fn), raw = n.get()](runtime::Event& e) {
        if (static_cast<runtime::MouseEvent&>(e).currentTargetNode == raw) fn();
    });
}

// The runner's view of a game: a stage, the clock, deterministic audio and a link log.
struct FakeHost : app::ScenarioHost {
    std::shared_ptr<runtime::Stage> theStage = std::make_shared<runtime::Stage>();
    platform::TimerQueue clock;
    platform::MainThreadQueue queue;
    // Takes its time from clock, so it has to be declared after it: members are built in
    // declaration order and destroyed in reverse.
    platform::HeadlessAudio sounds{clock};
    std::vector<std::string> links;

    runtime::Stage& stage() override { return *theStage; }
    platform::TimerQueue& timers() override { return clock; }
    platform::MainThreadQueue& mainThread() override { return queue; }
    const platform::AudioBackend* audio() const override { return &sounds; }
    // Everything that sounds counts as an effect here; MusicHost below narrows this by taking out
    // its music.
    std::vector<uint64_t> playingEffects() const override { return sounds.playingIds(); }
    std::vector<std::string> openedLinks() const override { return links; }
};

struct RunnerFixture : ::testing::Test {
    FakeHost host;
    // Scenario paths begin with the last part of a class name, so this node is addressed as Panel
    // and not by its name "screen". The segments after it are child names, as in Panel/button.
    std::shared_ptr<DisplayNode> screen = box("screen", {0, 0, 800, 405}, "menuAssets/screens/Panel");
    std::shared_ptr<DisplayNode> button = box("button", {20, 20, 100, 40});
    int buttonClicks = 0;

    // Each test starts with a button that counts its clicks and starts a 50 ms sound. Handlers
    // that a test adds to the button run besides this one, so Click is played in those tests as
    // well.
    void SetUp() override {
        host.theStage->addChild(screen);
        screen->addChild(button);
        onClick(button, [this] {
            ++buttonClicks;
            host.sounds.start(sound("menuAssets/sounds/Click", 50), 1, {});
        });
    }

    // Every call is a scenario of its own on the same host. Stage, clock and links carry over from
    // one call to the next, while line numbers and marks start afresh.
    app::ScenarioResult run(const std::string& text) { return app::runScenarioText(text, host); }
    void expectPass(const std::string& text) {
        app::ScenarioResult r = run(text);
        EXPECT_TRUE(r.passed) << r.message;
    }
    void expectFail(const std::string& text, const std::string& message) {
        app::ScenarioResult r = run(text);
        EXPECT_FALSE(r.passed);
        // Only a part of the message has to match, so a test can give just the reason and leave
        // out the line and command in front of it.
        EXPECT_NE(r.message.find(message), std::string::npos) << r.message;
    }

    // A dial clip with three frames, the last labelled "open"; each click steps it on, wrapping.
    std::shared_ptr<runtime::Clip> addDial() {
        auto dial = std::make_shared<runtime::Clip>();
        dial->setName("dial");
        dial->setPosition(300, 100);
        // Frames are numbered from 1, so "half" is frame 2 and "open" is frame 3, the last.
        for (const char* label : {"", "half", "open"})
            dial->addFrame({{runtime::Shape::rectangle({0, 0, 50, 50}, {1, 0, 0, 1})}, label});
        screen->addChild(dial);
        runtime::Clip* raw = dial.get();
        // With three frames the sum is taken modulo 4: frame 1 goes to 2, 2 goes to 3, and 3 asks
        // for frame 0. The click counts in ClickUntilLabelStepsTheClipAndStopsThere rely on that
        // last request landing on frame 1. The raw pointer keeps the clip from owning itself
        // through its listener.
        onClick(dial, [raw] { raw->gotoAndStop((raw->currentFrame() + 1) % (raw->totalFrames() + 1)); });
        return dial;
    }
};

}  // namespace

TEST_F(RunnerFixture, PassingScenarioCountsItsCommands) {
    app::ScenarioResult r = run("# comment\n\nclick Panel/button\nexpect played Click\n");
    EXPECT_TRUE(r.passed) << r.message;
    // The comment line and the blank line are not counted; the expect is a command just like the
    // click.
    EXPECT_EQ(r.message, "scenario passed: 2 commands");
    EXPECT_EQ(buttonClicks, 1);
}

TEST_F(RunnerFixture, FailureNamesLineCommandAndReason) {
    app::ScenarioResult r = run("click Panel/button\n\nclick Panel/knob\nclick Panel/button\n");
    EXPECT_FALSE(r.passed);
    EXPECT_EQ(r.failedLine, 3);
    // A search from the end that may only match at position 0 tests for a prefix. The list of
    // children is left out of the prefix and checked separately, so its exact form may change.
    EXPECT_EQ(r.message.rfind("line 3: click Panel/knob: Panel has no child named \"knob\" (its children: ", 0), 0u)
        << r.message;
    EXPECT_NE(r.message.find("button"), std::string::npos);
    EXPECT_EQ(buttonClicks, 1);  // nothing after the failing line runs
    // Counts the commands that succeeded; the failing one is not among them.
    EXPECT_EQ(r.commands, 1);
}

TEST_F(RunnerFixture, ASyntaxErrorStopsTheScenarioBeforeItStarts) {
    // The bad word stands on the last line, yet the click on the first has not run: the whole text
    // is parsed before any command is carried out.
    app::ScenarioResult r = run("click Panel/button\nwait 10\nfrobnicate\n");
    EXPECT_EQ(r.message, "line 3: frobnicate: unknown command");
    EXPECT_EQ(buttonClicks, 0);
}

TEST_F(RunnerFixture, HandlerErrorsFailTheCommandWithTheirMessage) {
    // The fixture's own handler stays attached, so this one is added to it. The exception must not
    // escape from the runner; it becomes the command's failure, with the type name before the
    // message.
    onClick(button, [] { throw std::runtime_error("the handler broke"); });
    expectFail("wait 1\nclick Panel/button\n", "line 2: click Panel/button: raised std::runtime_error: the handler broke");
    auto other = box("other", {200, 20, 50, 50});
    screen->addChild(other);
    // Lies clear of the button (x 200 to 250 against 20 to 120), so the click reaches this handler
    // and not the one that throws runtime_error.
    onClick(other, [] { Assert(false, "Invalid solution."); });
    expectFail("click Panel/other\n", "line 1: click Panel/other: raised AssertionError: Invalid solution.");
}

TEST_F(RunnerFixture, ClickUntilLabelStepsTheClipAndStopsThere) {
    auto dial = addDial();
    int dialClicks = 0;
    onClick(dial, [&] { ++dialClicks; });
    // The dial starts on frame 1, so two clicks take it through "half" to "open". The condition is
    // tested before each click, which is why a dial already in place gets none.
    expectPass("click Panel/dial until-label open\nexpect frame Panel/dial 3\nexpect label Panel/dial open\n");
    EXPECT_EQ(dialClicks, 2);
    expectPass("click Panel/dial until-label open\n");  // already there: no click
    EXPECT_EQ(dialClicks, 2);
    expectPass("click Panel/dial until-frame 2\nclick Panel/dial until-frame last-1\nclick Panel/dial until-frame last\n");
    // From frame 3 the dial wraps to 1 and then reaches 2, two clicks. Frame last-1 is also 2, so
    // none are needed, and last takes one more: five in all.
    EXPECT_EQ(dialClicks, 2 + 2 + 0 + 1);
    // No frame has this label, so the dial would go round for ever; max bounds the clicks and
    // turns the endless search into a failure.
    expectFail("click Panel/dial until-label missing max 4\n", "after 4 clicks Panel/dial shows frame");
}

TEST_F(RunnerFixture, ClickUntilAnotherNodeChanges) {
    auto dial = addDial();
    auto lamp = box("_lamp", {600, 10, 20, 20});
    lamp->setVisible(false);
    screen->addChild(lamp);
    // A toggle shows that clicking stops at the first match: one click too many would hide the
    // lamp again.
    onClick(button, [&] { lamp->setVisible(!lamp->visible()); });
    expectPass("click Panel/button until-shown Panel/_lamp\nexpect shown Panel/_lamp\n");
    EXPECT_EQ(buttonClicks, 1);
    expectPass("click Panel/button until-hidden Panel/_lamp\nexpect hidden Panel/_lamp\n");
    EXPECT_EQ(buttonClicks, 2);
    // The third handler on the button. The lamp goes on toggling as well, but the condition now
    // looks only at the dial, which goes from frame 1 to "half" in one click.
    onClick(button, [&] { dial->nextFrame(); });
    expectPass("click Panel/button until-label half of Panel/dial\n");
    // The clicked dial exists; it is the node named after "of" that is missing, and that alone
    // fails the command.
    expectFail("click Panel/dial until-label open of Panel/nothing\n", "Panel has no child named \"nothing\"");
}

TEST_F(RunnerFixture, ClickEachTurnsEveryPieceAndStopsWhenThePuzzleCompletes) {
    auto wheels = std::make_shared<DisplayNode>();
    wheels->setName("wheels");
    screen->addChild(wheels);
    std::vector<std::shared_ptr<DisplayNode>> pieces;
    for (int i = 0; i < 3; ++i) {
        auto p = box("w" + std::to_string(i), {100.0 + 120 * i, 250, 60, 60});
        // The pieces start at 90, 180 and 270 degrees. The first needs three quarter turns to
        // stand upright and the second two; the third would need one.
        p->setRotation(90.0 * (i + 1));
        wheels->addChild(p);
        pieces.push_back(p);
    }
    // Solved when the first two stand upright; then the puzzle takes no more clicks.
    for (auto& p : pieces) {
        DisplayNode* raw = p.get();
        // The vector is captured by reference and must outlive the scenario run, which it does as
        // a local of the test.
        onClick(p, [raw, &pieces, w = wheels.get()] {
            raw->setRotation(raw->rotation() + 90);
            if (std::lround(pieces[0]->rotation()) == 0 && std::lround(pieces[1]->rotation()) == 0) {
                // This happens inside the click that sets the second piece upright. With the group
                // and its children switched off, the third piece can no longer be clicked, and
                // "click each" takes that as the end of the puzzle and not as a failure.
                w->setMouseEnabled(false);
                w->setChildrenMouseEnabled(false);
            }
        });
    }
    // Angles are compared as directions: 270 and -90 both match the third piece, whose rotation
    // reads back as -90.
    expectPass("click each Panel/wheels until-rotation 0\nexpect rotation Panel/wheels/w0 0\n"
               "expect rotation Panel/wheels/w2 270\nexpect rotation Panel/wheels/w2 -90\n");
    EXPECT_EQ(std::lround(pieces[2]->rotation()), -90);  // never clicked: the puzzle had completed
}

TEST_F(RunnerFixture, ClickFailuresSayWhy) {
    auto lid = box("lid", {0, 0, 300, 200});
    // Added after the button, so it lies above it, and its 300 x 200 area hides the button
    // completely.
    screen->addChild(lid);
    expectFail("click Panel/button\n", "line 1: click Panel/button: Panel/button cannot be clicked: covered by Panel/lid");
    expectFail("expect clickable Panel/button\n", "covered by Panel/lid");
    // A path that leads to no node also counts as not clickable, so this check passes for
    // Panel/ghost and would not notice a misspelt name.
    expectPass("expect not-clickable Panel/button\nexpect not-clickable Panel/ghost\n");
    // With the lid out of the way the next obstacle shows. Each step removes one reason before it
    // sets up another, so that every message is tested alone.
    lid->setVisible(false);
    button->setMouseEnabled(false);
    expectFail("click Panel/button\n", "mouse-enabled is off");
    button->setMouseEnabled(true);
    button->setVisible(false);
    expectFail("click Panel/button\n", "hidden");
}

TEST_F(RunnerFixture, TapClicksWhateverIsOnTop) {
    auto lid = box("lid", {0, 0, 300, 200});
    screen->addChild(lid);
    int lidClicks = 0;
    onClick(lid, [&] { ++lidClicks; });
    // Unlike click, tap aims at the place and does not insist that the named node receives it: the
    // lid takes the click that click would have refused to make.
    expectPass("tap Panel/button\nexpect not-played Click\n");
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_EQ(lidClicks, 1);
}

TEST_F(RunnerFixture, PlayedMeansStartedDuringTheLastAction) {
    // Neither expect nor mark begins a new action, so Click still counts as played after the
    // second mark. A wait does, even one of 0 ms. A sound can be named by its full class or by the
    // last part of it.
    expectPass(
        "mark\nclick Panel/button\nexpect played Click\nexpect played menuAssets/sounds/Click\n"
        "expect played-since-mark Click\nmark\nexpect played Click\nwait 0\nexpect not-played Click\n");
    // Here the mark comes after the click, so the sound started before it and does not count.
    expectFail("click Panel/button\nmark\nwait 0\nexpect played-since-mark Click\n", "it was not played since the mark");
    expectFail("click Panel/button\nexpect played Ding\n", "it was not played during the last command (played: menuAssets/sounds/Click)");
    expectFail("click Panel/button\nexpect not-played Click\n", "it was played during the last command");
    // The marks set by the scenarios above are gone, since each run begins without any.
    expectFail("expect played-since-mark Click\n", "there was no mark before");
}

TEST_F(RunnerFixture, PlayedOrderIsASubsequence) {
    onClick(button, [&] {
        host.sounds.start(sound("shared/sounds/SoundA", 10), 1, {});
        host.sounds.start(sound("shared/sounds/SoundB", 10), 1, {});
    });
    // The fixture's handler runs first, so the click plays Click, SoundA, SoundB. Other sounds may
    // lie between the named ones: Click SoundB passes although SoundA comes between.
    expectPass("click Panel/button\nexpect played-order Click SoundB\nexpect played-order SoundA SoundB\n");
    // After SoundB nothing more was played, so the search fails at SoundA, and that is the name
    // reported.
    expectFail("click Panel/button\nexpect played-order SoundB SoundA\n", "SoundA was not played in that order");
}

TEST_F(RunnerFixture, TheClockMovesOnlyWhenTheScenarioSays) {
    auto lamp = box("lamp", {600, 10, 20, 20});
    lamp->setVisible(false);
    screen->addChild(lamp);
    onClick(button, [&] {
        host.clock.setTimeout(300, [&] {
            // The last argument runs when the sound ends, so the lamp lights 200 ms after the
            // sound starts and not with it.
            host.sounds.start(sound("shared/sounds/SoundDing", 200), 1, [&] { lamp->setVisible(true); });
        });
    });
    expectPass(
        "click Panel/button\nwait 299\nexpect not-played SoundDing\nwait 1\nexpect played SoundDing\n"
        "expect hidden Panel/lamp\nwait-sound SoundDing\nexpect shown Panel/lamp\n");
    // The click comes at 0, the timer fires at 300, and wait-sound moves the clock to the end of
    // the 200 ms sound, 500.
    EXPECT_DOUBLE_EQ(host.clock.nowMs(), 500);
    expectFail("wait-sound SoundDing\n", "no sound SoundDing is playing");

    lamp->setVisible(false);
    expectPass("click Panel/button\nsettle\nexpect shown Panel/lamp\n");
    // The second click comes at 500, its timer is due at 800 and the sound ends at 1000. Settle
    // has to follow the chain: the sound does not exist yet when it begins.
    EXPECT_DOUBLE_EQ(host.clock.nowMs(), 1000);
}

// A download or decoded picture that a worker thread has handed over reaches the
// game only in pump: however fast the worker, no other command sees it early.
TEST_F(RunnerFixture, WorkHandedOverByWorkerThreadsRunsOnlyInPump) {
    auto icon = box("icon", {600, 10, 20, 20});
    icon->setVisible(false);
    screen->addChild(icon);
    // Posted from the test's own thread in place of a worker. The task waits in the queue until
    // pump runs it.
    onClick(button, [&] { host.queue.post([&] { icon->setVisible(true); }); });
    // Settle passes with the tasks still queued, so work handed over by other threads does not
    // count as busy. Both click and tap post one, and both set the same flag.
    expectPass("click Panel/button\nexpect hidden Panel/icon\ntap Panel/button\nwait 100\nsettle\n"
               "expect hidden Panel/icon\npump 1\nexpect shown Panel/icon\n");
}

// A host whose music loops for ever, as the game's does.
struct MusicHost : FakeHost {
    // The play now sounding, replaced on every loop; empty until loop() is first called.
    std::optional<uint64_t> music;
    // Each end starts the next play, so some music is sounding at all times once it has begun. The
    // function captures this, so a host must not be copied or moved.
    std::function<void()> loop = [this] {
        music = sounds.start(sound("menuAssets/sounds/Music", 5000), 1, [this] { loop(); });
    };
    std::vector<uint64_t> playingEffects() const override {
        auto ids = sounds.playingIds();
        // Without this, settle would wait for a sound that is always followed by another.
        if (music) std::erase(ids, *music);
        return ids;
    }
    std::optional<double> musicEndMs() const override {
        if (!music || !sounds.isPlaying(*music)) return std::nullopt;
        // Now less the position gives the start, and 5000 is the length that loop gives the sound.
        // Started at 0 and asked at 1200, it is 1200 - 1200 + 5000 = 5000.
        return clock.nowMs() - sounds.positionMs(*music) + 5000;
    }
};

TEST(ScenarioSettle, TheMusicDoesNotCountButTimersBehindItsEndDo) {
    MusicHost host;
    host.loop();
    int fired = 0;
    host.clock.setTimeout(300, [&] { host.sounds.start(sound("shared/sounds/SoundDing", 200), 1, [&] { ++fired; }); });
    app::ScenarioResult r = app::runScenarioText("settle\n", host);
    EXPECT_TRUE(r.passed) << r.message;
    EXPECT_EQ(fired, 1);
    EXPECT_LT(host.clock.nowMs(), 10000.5);  // at most one loop of the music goes by

    host.clock.setTimeout(7000, [&] { ++fired; });  // due after the music's next end
    r = app::runScenarioText("settle\n", host);
    EXPECT_TRUE(r.passed) << r.message;
    // Fired goes on from the 1 of the first settle. A settle that looked no further than the
    // music's next end would leave it there.
    EXPECT_EQ(fired, 2);
}

TEST_F(RunnerFixture, SettleGivesUpOnSomethingThatNeverEnds) {
    // Rearms itself each time it fires, so a timer is always pending. It refers to itself by
    // reference and has to outlive the run.
    std::function<void()> tick = [&] { host.clock.setTimeout(1000, tick); };
    tick();
    expectFail("settle\n", "still busy after 10 minutes of game time");
    // The limit may be passed by one period of the timer, 1000 ms, but no more.
    EXPECT_LE(host.clock.nowMs(), app::ScenarioRunner::SETTLE_LIMIT_MS + 1000);
}

TEST_F(RunnerFixture, ShownFollowsTheFlagsUpToTheFirstSegment) {
    auto scene = box("scene", {0, 0, 690, 405}, "room1/scenes/SceneMain");
    auto door = box("door", {10, 10, 50, 50});
    auto open = box("_open", {0, 0, 10, 10});
    open->setVisible(false);
    scene->addChild(door);
    door->addChild(open);
    screen->addChild(scene);
    // The first segment's own flag is ignored when the path goes further, so the door still counts
    // as shown inside a hidden scene. A path that is only the first segment does test that flag.
    // Nodes that don't exist count as hidden.
    scene->setVisible(false);  // another scene is on show
    expectPass("expect shown SceneMain/door\nexpect hidden SceneMain\nexpect hidden SceneMain/door/_open\n"
               "expect hidden SceneMain/missing\nexpect hidden Nothing\n");
    expectFail("expect shown SceneMain\n", "SceneMain is not visible");
    expectFail("expect shown SceneMain/door/_open\n", "SceneMain/door/_open is not visible");
    door->setVisible(false);
    open->setVisible(true);
    // The inner node's flag is now on, so it is the door above it that fails the check, and the
    // message names the door along with the path it holds.
    expectFail("expect shown SceneMain/door/_open\n", "(holding SceneMain/door/_open) is not visible");
    expectFail("expect hidden Panel/button\n", "Panel/button is shown");
}

TEST_F(RunnerFixture, PropertiesAndMarks) {
    button->setAlpha(0.504);
    onClick(button, [&] { button->setPosition(button->x() + 10, button->y() - 5); });
    // Numbers match within a small tolerance: 0.504 passes for 0.5 and 20 for 20.005, while 0.52
    // is too far from 0.504. The button goes from x 20 to 30 to 40, and the second move is still
    // measured from 20, because a mark without a name leaves the named one alone.
    expectPass("expect alpha Panel/button 0.5\nexpect x Panel/button 20\nexpect y Panel/button 20.005\n"
               "mark Panel/button\nclick Panel/button\nexpect moved Panel/button 10 -5\n"
               "mark\nclick Panel/button\nexpect moved Panel/button 20 -10\n");
    expectFail("expect alpha Panel/button 0.52\n", "the alpha of Panel/button is 0.504, not 0.52");
    expectFail("expect moved Panel/screen 0 0\n", "no mark named Panel/screen");
    expectFail("expect frame Panel/button 1\n", "Panel/button is not a clip");
}

TEST_F(RunnerFixture, OpenedLinksBelongToTheLastAction) {
    // The list only grows, so the runner has to tell the links of the last action from the older
    // ones.
    onClick(button, [&] { host.links.push_back("https://example.test/store/glimwarden"); });
    // The given text need only be the beginning of the link. The wait is a new action that opened
    // nothing.
    expectPass("click Panel/button\nexpect opened https://example.test/store\nexpect opened https://\n"
               "wait 0\nexpect not-opened\n");
    expectFail("click Panel/button\nexpect not-opened\n", "the last command opened https://example.test/store/glimwarden");
    expectFail("click Panel/button\nexpect opened http://other\n", "the last command opened https://example.test");
}

TEST_F(RunnerFixture, MonkeyReportsTheClickThatRaised) {
    int clicks = 0;
    onClick(screen, [&] {
        if (++clicks == 5) throw std::logic_error("fifth click");
    });
    // The message is checked only up to the bracket, as the position depends on the random clicks.
    expectFail("monkey 50 seed 3\n", "click 5 of 50 at (");
    // Thirty more clicks bring the count to -970 at most, far from the 5 that throws.
    clicks = -1000;
    expectPass("monkey 30\n");
}

// FakeHost overrides none of the parts for rooms, levels or puzzles, so these commands meet the
// defaults of ScenarioHost and must fail with a reason, not crash.
TEST_F(RunnerFixture, PartsThisHostLacksFailClearly) {
    expectFail("finish-room\n", "this host has no rooms");
    expectFail("start level 3\n", "this host has no levels");
    expectFail("expect scene SceneMain\n", "this host has no rooms");
    expectFail("expect item ItemKey\n", "inventory");
    expectFail("click back\n", "no \"back\" button");
    expectFail("expect screen Cover\n", "no screen container");
    expectFail("unshuffle Panel\n", "this host has no substitution puzzles");
}
