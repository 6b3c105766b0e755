// The note shown when a link cannot be opened: it names the address, stays
// on top without blocking the game for long, one at a time, and a click or
// the time closes it.
#include <gtest/gtest.h>

#include "context/GameContext.h"
#include "menus/LinkNotice.h"
#include "platform/Services.h"
#include "platform/TimerQueue.h"
#include "runtime/Stage.h"

namespace {

using menuAssets::LinkNotice;

struct LinkNoticeTest : ::testing::Test {
    platform::Services saved = platform::services();
    platform::TimerQueue timers;
    std::unique_ptr<game::GameContext> context;
    runtime::Stage stage;
    runtime::DisplayNode::Ref game = std::make_shared<runtime::DisplayNode>();

    void SetUp() override {
        platform::services().timers = &timers;
        context = std::make_unique<game::GameContext>();
        stage.addChild(game);
    }
    void TearDown() override {
        while (stage.numChildren() > 0) stage.removeChildAt(0);
        context.reset();
        platform::services() = saved;
    }
};

TEST_F(LinkNoticeTest, ItShowsTheAddressOnTopAndGoesAfterItsTime) {
    LinkNotice& notice = LinkNotice::show(stage, "https://example.org/walkthrough");
    EXPECT_NE(notice.text().find("https://example.org/walkthrough"), std::string::npos) << notice.text();
    EXPECT_EQ(stage.childAt(stage.numChildren() - 1).get(), &notice);
    runtime::Rect r = notice.drawnStageBounds();
    EXPECT_EQ(stage.pick({r.x + r.w / 2, r.y + r.h / 2}), &notice);
    timers.advanceBy(LinkNotice::SHOW_MS - 1);
    EXPECT_EQ(LinkNotice::of(stage), &notice);
    timers.advanceBy(1);
    EXPECT_EQ(LinkNotice::of(stage), nullptr);
    EXPECT_EQ(stage.numChildren(), 1u);  // the game is as it was
}

TEST_F(LinkNoticeTest, AClickClosesItAndASecondFailureReplacesTheFirst) {
    LinkNotice::show(stage, "https://example.org/a");
    LinkNotice& second = LinkNotice::show(stage, "https://example.org/b");
    EXPECT_EQ(stage.numChildren(), 2u);
    EXPECT_EQ(LinkNotice::of(stage), &second);
    runtime::Rect r = second.drawnStageBounds();
    stage.clickAt({r.x + 5, r.y + 5});
    EXPECT_EQ(LinkNotice::of(stage), nullptr);
    timers.advanceBy(LinkNotice::SHOW_MS * 2);  // the first note's timer finds nothing to do
    EXPECT_EQ(stage.numChildren(), 1u);
}

TEST_F(LinkNoticeTest, AVeryLongAddressIsCut) {
    std::string url = "https://example.org/" + std::string(5000, 'a');
    const std::string& text = LinkNotice::show(stage, url).text();
    EXPECT_LT(text.size(), 400u);
    EXPECT_NE(text.find("https://example.org/aaa"), std::string::npos);
}

}  // namespace
