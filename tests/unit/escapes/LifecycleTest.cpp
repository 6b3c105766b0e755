// How rooms end: a room finishes once, however many of its handlers ask.
#include "EngineTestSupport.h"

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

}  // namespace
