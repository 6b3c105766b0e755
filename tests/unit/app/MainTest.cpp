/*
 * Checks Main from start-up to background sound, against headless platform services on a virtual
 * clock. The fixture installs timers, audio, adverts and a log in platform::services(); start then
 * picks a store target and builds Main, which uses them at once. The log stores each line with the
 * counters at that moment, so a test can tell what happened between two steps. Adverts load only
 * when a test advances the timers. The stage holds Main only in tests that add it there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "app/Main.h"
#include "art/ArtLibrary.h"
#include "escapes/SoundManager.h"
#include "context/Helper.h"
#include "platform/HouseAdvert.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/audio/HeadlessAudio.h"
#include "publisher/Save.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

namespace {

using platform::HouseAdvertService;
using menuAssets::Helper;

// One line of the debug log, with what the platform had seen when it was written.
struct TraceLine {
    std::string text;
    std::size_t soundsStarted;
    int advertsCreated;
    int advertLoads;
};

// A fresh platform for each test: headless audio on a virtual clock, the house
// advert over a real stage, and a log that records the start-up trace.
class MainTest : public ::testing::Test {
    game::GameContext _context;  // a fresh run for every case

protected:
    void SetUp() override {
        _saved = platform::services();
        auto& s = platform::services();
        s.installDir = platform::Paths::installDir();
        s.timers = &timers;
        s.audio = &audio;
        s.application = &application;
        s.adverts = &adverts;
        // Copies the counters while the line is being written; a start-up line therefore shows the
        // totals before its own step has done its work.
        s.log = [this](const std::string& line) {
            trace.push_back({line, audio.startLog().size(), adverts.counters().created,
                             adverts.counters().loadsRequested});
        };
        adverts.setStage(&stage);
        adverts.setCardFactory([] {
            // The card as the art draws it: a full-stage backdrop and a close button.
            auto card = std::make_shared<runtime::DisplayNode>();
            card->addChild(runtime::Shape::rectangle({0, 0, 800, 405}, {0, 0, 0, 1}));
            auto close = std::make_shared<runtime::DisplayNode>();
            close->setName("close");
            close->addChild(runtime::Shape::rectangle({700, 20, 40, 40}, {1, 1, 1, 1}));
            card->addChild(close);
            return card;
        });
        // The progress record is static and outlives a test, so it is reset both here and in
        // TearDown.
        publisher::Save::data() = {};
    }
    void TearDown() override {
        // Main goes first, while the services it listens to are still installed. The stage may own
        // it too, so its children are removed before the services are restored.
        root.reset();
        while (stage.numChildren()) stage.removeChildAt(0);
        Helper::clearPlatformForTesting();
        publisher::Save::data() = {};
        platform::services() = _saved;
    }

    // Record switches and an advert mode that should affect start-up must be set before this call,
    // as the target is: building Main runs the start-up steps.
    void start(const std::string& target) {
        Helper::setPlatformForTesting(target);
        root = std::make_shared<Main>();
    }
    std::vector<std::string> startupLines() const {
        std::vector<std::string> out;
        for (auto& l : trace)
            if (l.text.rfind("startup: ", 0) == 0) out.push_back(l.text.substr(9));
        return out;
    }
    // Returns the first match. A missing line fails the test but still gives an empty entry with
    // zero counts, so the caller can finish its comparisons.
    const TraceLine& line(const std::string& prefix) const {
        for (auto& l : trace)
            if (l.text.rfind(prefix, 0) == 0) return l;
        ADD_FAILURE() << "no log line starting with " << prefix;
        static TraceLine none;
        return none;
    }
    // A missing line gives trace.size(), which is past every real index; a test that expects one
    // line before another then fails when the first is missing.
    std::size_t lineIndex(const std::string& prefix) const {
        for (std::size_t i = 0; i < trace.size(); ++i)
            if (trace[i].text.rfind(prefix, 0) == 0) return i;
        return trace.size();
    }
    // The middle of the factory's close button, which spans 700 to 740 across and 20 to 60 down.
    void clickClose() { stage.clickAt({720, 40}); }

    // Must stay above audio, whose initialiser takes it: members are built in the order they are
    // declared.
    platform::TimerQueue timers;
    platform::HeadlessAudio audio{timers};
    runtime::EventDispatcher application;
    runtime::Stage stage;
    HouseAdvertService adverts;
    std::vector<TraceLine> trace;
    std::shared_ptr<Main> root;

private:
    platform::Services _saved;
};

TEST_F(MainTest, StartUpRunsItsStepsInOrder) {
    struct Case {
        const char* target;
        std::string unit;  // empty: no interstitial
    };
    const Case cases[] = {
        {"googlePlay", GLIM_AD_UNIT_GOOGLE_PLAY},
        {"ios", GLIM_AD_UNIT_OTHER},
        {"amazonFree", GLIM_AD_UNIT_OTHER},
        {"amazonPremium", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        game::GameContext run;  // each start-up in a run of its own
        trace.clear();
        // The advert service is kept across the cases while its counters grow, so this case is
        // measured from here.
        int createdBefore = adverts.counters().created;
        start(c.target);
        std::string advertStep = c.unit.empty() ? std::string("no interstitial on ") + c.target
                                                : "interstitial " + c.unit;
        EXPECT_EQ(startupLines(),
                  (std::vector<std::string>{"load progress record", "sync audio", "catalogue sync", "music",
                                            "wait for stage", advertStep, "activate and deactivate"}));
        // The catalogue sync starts inside its own step.
        std::size_t sync = lineIndex("GameIconManager");
        EXPECT_GT(sync, lineIndex("startup: catalogue sync"));
        EXPECT_LT(sync, lineIndex("startup: music"));
        // The music has started by the next step, and nothing played before it.
        EXPECT_EQ(line("startup: music").soundsStarted, line("startup: wait for stage").soundsStarted - 1);
        EXPECT_EQ(audio.startLog().back().className, Main::MUSIC);
        // The interstitial is made and asked for an advert at once, within its step.
        EXPECT_EQ(line("startup: activate").advertsCreated - createdBefore, c.unit.empty() ? 0 : 1);
        EXPECT_EQ(Main::adUnitId(), c.unit);
        if (!c.unit.empty()) {
            ASSERT_NE(Main::interstitial(), nullptr);
            EXPECT_EQ(Main::interstitial()->unitId(), c.unit);
            // The interstitial line is written before the load request and the activate line after
            // it, hence the difference of one.
            EXPECT_EQ(line("startup: activate").advertLoads, line("startup: interstitial").advertLoads + 1);
        } else {
            EXPECT_EQ(Main::interstitial(), nullptr);
        }
        // Releases Main while this case's context is still alive; run is destroyed at the end of
        // the iteration.
        root.reset();
    }
}

TEST_F(MainTest, TheRecordsSwitchesReachTheSoundManagerBeforeTheMusicStarts) {
    publisher::Save::data().musicOn = false;
    publisher::Save::data().soundsOn = false;
    start("googlePlay");
    EXPECT_FALSE(escapes::SoundManager::soundsEnabled());
    EXPECT_FALSE(escapes::SoundManager::getMusicEnabled());
    ASSERT_TRUE(escapes::SoundManager::musicChannel());
    auto music = *escapes::SoundManager::musicChannel();
    EXPECT_TRUE(audio.isPlaying(music)) << "the music starts even when switched off";
    // Silence comes from a volume of 0 on a channel that keeps playing; that is why switching on
    // needs no new start.
    EXPECT_EQ(audio.volume(music), 0.0);
    // Switched on later, it is heard at once.
    publisher::Save::data().musicOn = true;
    Main::syncAudio();
    EXPECT_EQ(audio.volume(music), 1.0);
    EXPECT_TRUE(audio.isPlaying(music));
}

TEST_F(MainTest, OnTheStageTheTitleScreenGoesIntoTheContainer) {
    start("googlePlay");
    EXPECT_EQ(root->container(), nullptr);
    // Building Main must leave the stage's scale mode untouched; the container and showAll come
    // only when it is added.
    EXPECT_EQ(stage.scaleMode(), "noScale");
    stage.addChild(root);
    EXPECT_EQ(stage.scaleMode(), "showAll");
    ASSERT_NE(root->container(), nullptr);
    ASSERT_EQ(root->numChildren(), 1u);
    EXPECT_EQ(root->childAt(0).get(), root->container());
    ASSERT_EQ(root->container()->numChildren(), 1u);
    EXPECT_EQ(root->container()->childAt(0)->className(), "Cover");
}

TEST_F(MainTest, TitleScreenPlayButtonClicks) {
    start("googlePlay");
    stage.addChild(root);
    auto cover = root->container()->childAt(0);
    auto play = cover->childByName("playGame");
    ASSERT_NE(play, nullptr);
    // The log length before the click is the index of the first sound the click starts.
    std::size_t before = audio.startLog().size();
    runtime::Rect b = play->drawnStageBounds();
    stage.clickAt({b.x + b.w / 2, b.y + b.h / 2});
    ASSERT_GT(audio.startLog().size(), before);
    EXPECT_EQ(audio.startLog()[before].className, Main::CLICK);
    EXPECT_EQ(root->container()->childAt(root->container()->numChildren() - 1)->className(),
              "LevelSelectInstantiator");
}

// --- the interstitial between levels -----------------------------------------

TEST_F(MainTest, PremiumBuildCallsBackAtOnceEveryTime) {
    start("amazonPremium");
    for (int i = 0; i < 3; ++i) {
        int calls = 0;
        Main::showInterstitialAd([&] { ++calls; });
        EXPECT_EQ(calls, 1);
    }
    EXPECT_EQ(adverts.counters().created, 0);
    EXPECT_EQ(adverts.counters().showsAttempted, 0);
}

TEST_F(MainTest, NoAdvertReadyAsksForOneAndCallsBackBeforeReturning) {
    // Set before start, since start-up already asks for the first advert.
    adverts.setMode(HouseAdvertService::Mode::UNREADY);
    start("googlePlay");
    // The full load time passes, so the advert is missing because of the mode and not because it
    // is still loading.
    timers.advanceBy(HouseAdvertService::LOAD_MS);
    ASSERT_FALSE(Main::interstitial()->isReady());
    int loads = adverts.counters().loadsRequested;
    int calls = 0;
    Main::showInterstitialAd([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(adverts.counters().loadsRequested, loads + 1);
    EXPECT_EQ(adverts.counters().showsAttempted, 0);
    EXPECT_EQ(adverts.card(), nullptr);
}

TEST_F(MainTest, ReadyAdvertCallsBackOnlyAfterThePlayerClosesIt) {
    start("googlePlay");
    stage.addChild(root);
    timers.advanceBy(HouseAdvertService::LOAD_MS);
    ASSERT_TRUE(Main::interstitial()->isReady());

    int calls = 0;
    // A value no load count can have, so a callback that never ran cannot match.
    int loadsBeforeCallback = -1;
    int loadsAtShow = adverts.counters().loadsRequested;
    Main::showInterstitialAd([&] {
        ++calls;
        loadsBeforeCallback = adverts.counters().loadsRequested;
    });
    EXPECT_EQ(calls, 0);
    ASSERT_NE(adverts.card(), nullptr);
    timers.advanceBy(60000);
    EXPECT_EQ(calls, 0) << "time alone does not end the advert";

    clickClose();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(loadsBeforeCallback, loadsAtShow + 1) << "the next advert is asked for before the callback";
    EXPECT_EQ(adverts.card(), nullptr);

    // A stray second "closed" does not call back again, and the handler is gone.
    Main::interstitial()->dispatchEvent(platform::Interstitial::CLOSED);
    EXPECT_EQ(calls, 1);
    // The next advert arrives and the next level's advert works the same way.
    timers.advanceBy(HouseAdvertService::LOAD_MS);
    EXPECT_TRUE(Main::interstitial()->isReady());
    int second = 0;
    Main::showInterstitialAd([&] { ++second; });
    clickClose();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(calls, 1);
}

TEST_F(MainTest, ReadyAdvertThatFailsToShowCallsBackAtOnceExactlyOnce) {
    start("googlePlay");
    // No time is advanced after start: the test needs the interstitial to report ready in this
    // mode, so that the failure comes from showing it.
    adverts.setMode(HouseAdvertService::Mode::FAILING);
    ASSERT_TRUE(Main::interstitial()->isReady());
    int loads = adverts.counters().loadsRequested;
    int calls = 0;
    Main::showInterstitialAd([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(adverts.counters().showsAttempted, 1);
    EXPECT_EQ(adverts.counters().loadsRequested, loads + 1) << "another advert is asked for";
    // Nothing later calls back a second time.
    timers.advanceBy(10 * HouseAdvertService::LOAD_MS);
    // After the timers, a closed event and a click where the button would be are the other ways
    // tried here to provoke a late second callback.
    Main::interstitial()->dispatchEvent(platform::Interstitial::CLOSED);
    clickClose();
    EXPECT_EQ(calls, 1);
}

TEST_F(MainTest, BackgroundSilencesEverythingAndComingBackRestoresIt) {
    publisher::Save::data().musicOn = false;
    start("googlePlay");
    auto music = *escapes::SoundManager::musicChannel();
    EXPECT_EQ(audio.globalVolume(), 1.0);

    // Background sound is cut through the global volume, not the channel's own. The audible volume
    // depends on both, so 1 on the channel with 0 global gives 0.
    application.dispatchEvent(platform::Services::DEACTIVATE);
    EXPECT_EQ(audio.globalVolume(), 0.0);
    application.dispatchEvent(platform::Services::ACTIVATE);
    EXPECT_EQ(audio.globalVolume(), 1.0);
    EXPECT_EQ(audio.volume(music), 0.0) << "music switched off stays silent";
    EXPECT_EQ(audio.audibleVolume(music), 0.0);

    publisher::Save::data().musicOn = true;
    Main::syncAudio();
    EXPECT_EQ(audio.audibleVolume(music), 1.0);
    application.dispatchEvent(platform::Services::DEACTIVATE);
    EXPECT_EQ(audio.audibleVolume(music), 0.0);
    EXPECT_EQ(audio.volume(music), 1.0) << "the switch is left alone";

    // A finished Main no longer listens.
    application.dispatchEvent(platform::Services::ACTIVATE);
    // The volume is brought back to 1 first, so a listener left behind would show by dropping it
    // to 0.
    root.reset();
    application.dispatchEvent(platform::Services::DEACTIVATE);
    EXPECT_EQ(audio.globalVolume(), 1.0);
}

TEST_F(MainTest, HouseAdvertArtCoversTheStageAndClosesWithItsButton) {
    // Replaces the plain card of SetUp with the one from the art library, so the sizes and the
    // button below are those of the drawn card.
    adverts.setCardFactory([] { return art::ArtLibrary::create(HouseAdvertService::CARD_CLASS); });
    start("googlePlay");
    stage.addChild(root);
    timers.advanceBy(HouseAdvertService::LOAD_MS);
    int calls = 0;
    Main::showInterstitialAd([&] { ++calls; });
    ASSERT_NE(adverts.card(), nullptr);
    runtime::Rect covered = adverts.card()->drawnStageBounds();
    EXPECT_LE(covered.x, 0);
    EXPECT_LE(covered.y, 0);
    EXPECT_GE(covered.right(), stage.stageWidth());
    EXPECT_GE(covered.bottom(), stage.stageHeight());

    // The title screen's play button lies beneath: a tap there stays on the card.
    auto play = root->container()->childAt(0)->childByName("playGame");
    ASSERT_NE(play, nullptr);
    runtime::Rect pb = play->drawnStageBounds();
    // The play button starts a sound when clicked, so an unchanged log shows the tap did not reach
    // it.
    std::size_t sounds = audio.startLog().size();
    stage.clickAt({pb.x + pb.w / 2, pb.y + pb.h / 2});
    EXPECT_EQ(audio.startLog().size(), sounds);
    EXPECT_EQ(calls, 0);

    auto* close = adverts.card()->childByName("close").get();
    ASSERT_NE(close, nullptr);
    // Measured before the click, because the click removes the card and its button.
    runtime::Rect cb = close->drawnStageBounds();
    EXPECT_TRUE(stage.handCursorAt({cb.x + cb.w / 2, cb.y + cb.h / 2}));
    stage.clickAt({cb.x + cb.w / 2, cb.y + cb.h / 2});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(adverts.card(), nullptr);
}

// The cases place the rule at exactly 32 lower-case hexadecimal digits: 31 and 33 are refused, as
// are capitals, the letter g and other characters.
TEST(MainAdUnitIds, TheAdvertUnitIdsAreCheckedWhenTheGameIsBuilt) {
    EXPECT_TRUE(Main::isValidAdUnitId(GLIM_AD_UNIT_GOOGLE_PLAY));
    EXPECT_TRUE(Main::isValidAdUnitId(GLIM_AD_UNIT_OTHER));
    EXPECT_TRUE(Main::isValidAdUnitId("0123456789abcdef0123456789abcdef"));
    for (const char* bad : {"", "0123456789abcdef0123456789abcde", "0123456789abcdef0123456789abcdef0",
                            "0123456789ABCDEF0123456789abcdef", "0123456789abcdeg0123456789abcdef",
                            "ca-app-pub-3940256099942544/10331"}) {
        EXPECT_FALSE(Main::isValidAdUnitId(bad)) << bad;
    }
}

}  // namespace
