// How rooms end: a room finishes once, however many of its handlers ask; the
// timers and sound ends a room started on its own behalf die with it.
#include "EngineTestSupport.h"
#include "context/GameContext.h"
#include "escapes/CodePuzzle.h"

using namespace enginetest;
using escapes::Room;

namespace {

class LifecycleTest : public EngineTest {};

TEST_F(LifecycleTest, ARoomFinishesOnlyOnce) {
    auto container = std::make_shared<runtime::DisplayNode>();
    stage->addChild(container);
    auto room = std::make_shared<TestRoom>();
    container->addChild(room);
    int announcements = 0;
    room->addEventListener(Room::ROOM_FINISHED, [&](runtime::Event&) {
        ++announcements;
        // As the level flow does: the next room goes into the same container.
        container->addChild(std::make_shared<TestRoom>());
    });
    // Two exit clicks while the door's sound plays: both sounds end with a finish.
    for (int i = 0; i < 2; ++i)
        escapes::SoundManager::play("shared/sounds/SoundMagic", [room] { room->finishRoom(); });
    settle();
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(container->numChildren(), 1u) << "one next room, not two";
    EXPECT_TRUE(room->isFinished());
    room->finishRoom();
    EXPECT_EQ(announcements, 1);
}

// A timer and a sound end started on behalf of a room: they run when the room
// lives, never when it is freed first, and a freed room's timer leaves the
// queue (nothing is left for `settle` to wait for).
TEST_F(LifecycleTest, DeferredWorkOwnedByAFreedRoomNeverRuns) {
    struct Case {
        const char* what;
        bool timer;
        bool freedFirst;
    };
    for (Case c : {Case{"timer, room alive", true, false}, Case{"timer, room freed", true, true},
                   Case{"sound end, room alive", false, false}, Case{"sound end, room freed", false, true}}) {
        SCOPED_TRACE(c.what);
        std::size_t liveBefore = runtime::DisplayNode::liveCount();
        auto room = std::make_shared<TestRoom>();
        stage->addChild(room);
        int runs = 0;
        std::size_t timersBefore = timers.pendingCount();
        if (c.timer)
            ASSERT_TRUE(game::GameContext::current().after(*room, 300, [&runs] { ++runs; }));
        else
            escapes::SoundManager::play("shared/sounds/SoundMagic", [&runs] { ++runs; }, room.get());
        EXPECT_EQ(room->pendingWork(), 1u);
        if (c.freedFirst) {
            room->removeFromParent();
            room.reset();
            EXPECT_EQ(runtime::DisplayNode::liveCount(), liveBefore) << "the work keeps no room alive";
            if (c.timer) EXPECT_EQ(timers.pendingCount(), timersBefore) << "the timer is cancelled";
        }
        settle();
        EXPECT_EQ(runs, c.freedFirst ? 0 : 1);
        if (room) {
            EXPECT_EQ(room->pendingWork(), 0u);
            room->removeFromParent();
        }
    }
}

// A puzzle widget dropped while its last click sound plays announces nothing.
TEST_F(LifecycleTest, APuzzleDroppedBeforeItsClickSoundEndsStaysSilent) {
    auto room = putRoomOnStage();
    auto pieces = std::make_shared<runtime::DisplayNode>();
    auto dial = clip("dial", {"", "right"}, 100, 100);
    pieces->addChild(dial);
    room->addChild(pieces);
    auto puzzle = std::make_shared<escapes::CodePuzzle>(pieces);
    puzzle->setOnPieceClickSound("shared/sounds/SoundMagic");
    int completes = 0;
    puzzle->addEventListener(escapes::PuzzleWidget::COMPLETE, [&](runtime::Event&) { ++completes; });
    click(dial);
    ASSERT_TRUE(puzzle->isComplete());
    puzzle.reset();
    settle();
    EXPECT_EQ(completes, 0);
}

}  // namespace
