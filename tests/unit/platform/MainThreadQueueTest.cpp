#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/MainThread.h"
#include "platform/TimerQueue.h"

using namespace platform;

// A task that throws takes only itself out of the queue: the ones after it
// keep their order and run at the next drain, before what was posted later.
TEST(MainThreadQueue, ATaskThatThrowsLeavesTheRestQueued) {
    MainThreadQueue q;
    std::vector<std::string> ran;
    q.post([&] { ran.push_back("a"); });
    q.post([] { throw std::runtime_error("broken"); });
    q.post([&] { ran.push_back("b"); });
    q.post([&] { ran.push_back("c"); });
    EXPECT_THROW(q.drain(), std::runtime_error);
    EXPECT_EQ(ran, std::vector<std::string>{"a"});
    q.post([&] { ran.push_back("d"); });
    EXPECT_EQ(q.drain(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_TRUE(q.empty());
}

TEST(TimerQueue, FireNextFiresOneDueTimerAndATimerThatThrowsHasFired) {
    TimerQueue t;
    std::vector<int> fired;
    t.setTimeout(5, [] { throw std::runtime_error("broken"); });
    t.setTimeout(5, [&] { fired.push_back(2); });
    t.setTimeout(20, [&] { fired.push_back(3); });
    EXPECT_THROW(t.fireNext(10), std::runtime_error);
    EXPECT_DOUBLE_EQ(t.nowMs(), 5);
    EXPECT_TRUE(t.fireNext(10));
    EXPECT_FALSE(t.fireNext(10)) << "the third is not due by 10 ms";
    EXPECT_EQ(fired, std::vector<int>{2});
    EXPECT_EQ(t.pendingCount(), 1u);
}
