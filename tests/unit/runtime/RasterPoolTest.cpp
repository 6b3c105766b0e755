// The raster pool's workers: a frame's batch and background tasks, and
// readying each worker's text while it is idle.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "runtime/RasterPool.h"

using namespace runtime;

namespace {

void waitForBackground(const RasterPool& pool) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (pool.backgroundPending() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(pool.backgroundPending(), 0u);
}

}  // namespace

// A window asks for text to be readied once its first frame is up, while the
// workers sleep with nothing queued; they must ready it and go on taking work.
TEST(RasterPoolTest, ReadyingTextWhileIdleKeepsTheWorkersTakingWork) {
    for (bool workFirst : {false, true}) {
        SCOPED_TRACE(workFirst ? "work queued before" : "idle workers");
        RasterPool pool(3);
        std::atomic<int> ran{0};
        if (workFirst)
            for (int i = 0; i < 20; ++i) pool.post([&ran] { ++ran; });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the workers wait
        pool.readyText();
        for (int i = 0; i < 20; ++i) pool.post([&ran] { ++ran; });
        waitForBackground(pool);
        std::vector<RasterPool::Task> batch(12, [&ran] { ++ran; });
        pool.runAll(std::move(batch));
        EXPECT_EQ(ran.load(), workFirst ? 52 : 32);
    }
}
