/*
 * Checks the life of a full-screen advert: fetched, ready, shown, closed, expired or failed. The
 * fixture gives the service a stage, a card factory and a hand-moved timer queue, and puts a
 * clickable layer on the stage to catch clicks that get past the card. Each advert made through
 * the fixture's helper records its events in order, so tests can compare the whole sequence and
 * notice an extra event as well as a missing one. Modes of the service force the outcomes that a
 * normal fetch would not give.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/HouseAdvert.h"
#include "platform/Services.h"
#include "platform/TimerQueue.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"

namespace {

using platform::HouseAdvertService;
using platform::Interstitial;
using Mode = HouseAdvertService::Mode;

// A card like the art's: a backdrop over the whole stage and a `close` button.
runtime::DisplayNode::Ref makeCard(bool withClose = true) {
    auto card = std::make_shared<runtime::DisplayNode>();
    card->setClassName(HouseAdvertService::CARD_CLASS);
    card->addChild(runtime::Shape::rectangle({0, 0, 800, 405}, {0, 0, 0, 0.9}));
    if (withClose) {
        auto close = std::make_shared<runtime::DisplayNode>();
        close->setName("close");
        // The square is centred on the node's own origin, so on the stage it covers x 645 to 675
        // and y 45 to 75; the tests click its centre.
        close->setPosition(660, 60);
        close->addChild(runtime::Shape::rectangle({-15, -15, 30, 30}, {1, 1, 1, 1}));
        card->addChild(close);
    }
    return card;
}

class AdvertTest : public ::testing::Test {
protected:
    void SetUp() override {
        _saved = platform::services();
        platform::services().timers = &timers;
        platform::services().log = [](const std::string&) {};
        service.setStage(&stage);
        // The flag is read each time a card is built, so a test can change it after SetUp.
        service.setCardFactory([this] { return makeCard(cardHasClose); });
        // Something beneath the advert that must not get clicks while it shows.
        auto below = std::make_shared<runtime::DisplayNode>();
        below->addChild(runtime::Shape::rectangle({0, 0, 800, 405}, {0.2, 0.2, 0.2, 1}));
        below->addEventListener(runtime::MouseEvent::CLICK, [this](runtime::Event&) { ++clicksBelow; });
        // This layer is the stage's one child at the start, so a child count of 1 later means that
        // no card is up.
        stage.addChild(below);
    }
    void TearDown() override { platform::services() = _saved; }

    platform::InterstitialRef create() {
        auto ad = service.createInterstitial("0123456789abcdef0123456789abcdef");
        // The type is captured by value because each listener outlives its turn of the loop.
        for (const char* type : {Interstitial::LOADED, Interstitial::LOAD_FAILED, Interstitial::CLOSED,
                                 Interstitial::EXPIRED})
            ad->addEventListener(type, [this, type](runtime::Event&) { events.push_back(type); });
        return ad;
    }

    // The queue and the stage come before the service, so they are destroyed after it.
    platform::TimerQueue timers;
    runtime::Stage stage;
    HouseAdvertService service;
    bool cardHasClose = true;
    std::vector<std::string> events;
    int clicksBelow = 0;

private:
    platform::Services _saved;
};

TEST_F(AdvertTest, LoadCompletesAfterTheFetchTimeAndNotInsideTheCall) {
    auto ad = create();
    EXPECT_FALSE(ad->isReady());
    ad->load();
    ad->load();  // one fetch at a time
    EXPECT_TRUE(events.empty());
    // One millisecond short of the fetch time, then the last one, to pin the moment of completion
    // exactly.
    timers.advanceBy(HouseAdvertService::LOAD_MS - 1);
    EXPECT_FALSE(ad->isReady());
    timers.advanceBy(1);
    EXPECT_TRUE(ad->isReady());
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
    // Both calls are counted as requests, though the second started no fetch and only one loaded
    // event came.
    EXPECT_EQ(service.counters().loadsRequested, 2);
}

TEST_F(AdvertTest, UnreadyServiceFailsTheLoad) {
    service.setMode(Mode::UNREADY);
    auto ad = create();
    ad->load();
    timers.advanceBy(HouseAdvertService::LOAD_MS);
    EXPECT_FALSE(ad->isReady());
    EXPECT_EQ(events, (std::vector<std::string>{"loadFailed"}));
    // A failed load leaves nothing to show, so the call returns false and the stage keeps its
    // single child.
    EXPECT_FALSE(ad->show());
    EXPECT_EQ(stage.numChildren(), 1u);
}

TEST_F(AdvertTest, ShowCoversTheStageUntilThePlayerCloses) {
    auto ad = create();
    ad->load();
    timers.advanceBy(HouseAdvertService::LOAD_MS);
    ASSERT_TRUE(ad->show());
    EXPECT_FALSE(ad->isReady()) << "a shown advert is used up";
    ASSERT_NE(service.card(), nullptr);
    EXPECT_EQ(stage.childAt(stage.numChildren() - 1).get(), service.card()) << "the card is on top";

    // Clicks anywhere but the close button stay on the card.
    for (runtime::Point p : {runtime::Point{100, 100}, {400, 300}, {790, 400}}) stage.clickAt(p);
    EXPECT_EQ(clicksBelow, 0);
    EXPECT_NE(service.card(), nullptr);
    EXPECT_EQ(std::count(events.begin(), events.end(), "closed"), 0);
    EXPECT_TRUE(stage.handCursorAt({660, 60}));

    stage.clickAt({660, 60});
    EXPECT_EQ(service.card(), nullptr);
    EXPECT_EQ(stage.numChildren(), 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "closed"}));
    // The same point was swallowed by the card a moment ago; now it reaches the layer below.
    stage.clickAt({400, 300});
    EXPECT_EQ(clicksBelow, 1) << "the game takes clicks again";
}

TEST_F(AdvertTest, FailingServiceReportsReadyButCannotShow) {
    service.setMode(Mode::FAILING);
    auto ad = create();
    EXPECT_TRUE(ad->isReady()) << "the mode makes an idle interstitial ready at once";
    EXPECT_FALSE(ad->show());
    EXPECT_EQ(service.card(), nullptr);
    // The failed attempt uses the advert up just as a successful one does, so another load is
    // needed.
    EXPECT_FALSE(ad->isReady());
    timers.advanceBy(10 * HouseAdvertService::LOAD_MS);
    // No card went up, so there is nothing to close, however long the clock runs.
    EXPECT_EQ(std::count(events.begin(), events.end(), "closed"), 0);
    // The next fetch is ready again, and fails again.
    ad->load();
    timers.advanceBy(HouseAdvertService::LOAD_MS);
    EXPECT_TRUE(ad->isReady());
    EXPECT_FALSE(ad->show());
}

TEST_F(AdvertTest, ModeSwitchAppliesAtOnce) {
    auto ad = create();
    ad->load();  // a fetch under way is forgotten by the switch
    service.setMode(Mode::UNREADY);
    // The forgotten fetch would have finished by now; it reports neither success nor failure.
    timers.advanceBy(HouseAdvertService::LOAD_MS);
    EXPECT_FALSE(ad->isReady());
    service.setMode(Mode::READY);
    EXPECT_TRUE(ad->isReady());
    service.setMode(Mode::UNREADY);
    EXPECT_FALSE(ad->isReady());
    // Going to READY gives loaded and going back to UNREADY gives expired, both without moving the
    // clock.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "expired"}));
}

TEST_F(AdvertTest, StaleAdvertExpires) {
    auto ad = create();
    ad->load();
    timers.advanceBy(HouseAdvertService::LOAD_MS);
    // The expiry time counts from the end of the fetch, not from the call to load, so the two
    // waits add up.
    timers.advanceBy(HouseAdvertService::EXPIRY_MS - 1);
    EXPECT_TRUE(ad->isReady());
    timers.advanceBy(1);
    EXPECT_FALSE(ad->isReady());
    EXPECT_FALSE(ad->show());
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "expired"}));
}

TEST_F(AdvertTest, CardWithoutCloseButtonIsNotShown) {
    cardHasClose = false;
    auto ad = create();
    service.setMode(Mode::READY);
    EXPECT_FALSE(ad->show()) << "a card the player could not close must never go up";
    // The refusal also leaves no half-added card behind on the stage.
    EXPECT_EQ(stage.numChildren(), 1u);
}

TEST_F(AdvertTest, InterstitialOutlivingTheServiceIsHarmless) {
    platform::InterstitialRef ad;
    {
        // A service of its own, so that it can be destroyed at the end of the block while the
        // advert and the fixture's queue live on.
        HouseAdvertService local([] { return makeCard(); }, &stage);
        ad = local.createInterstitial("u");
        ad->load();
    }
    // The fetch was begun before the service went away and still completes from the queue.
    timers.advanceBy(HouseAdvertService::LOAD_MS);
    EXPECT_TRUE(ad->isReady());
    EXPECT_FALSE(ad->show()) << "no stage to cover any more";
}

}  // namespace
