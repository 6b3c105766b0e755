/*
 * Checks that background work is stopped before the objects it reports to go away. The fixture
 * sends the service log into a vector and restores the services afterwards. One test throws out of
 * a scope that holds a queue and a WorkerShutdown, the other shuts the picture decoder down
 * directly and then uses it again. Decoder callbacks run only when the queue is drained, so both
 * tests count pictures on their own thread and need no lock.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ImageDecoder.h"
#include "platform/MainThread.h"
#include "platform/Services.h"
#include "platform/WorkerShutdown.h"

using namespace platform;

namespace {

const std::filesystem::path PICTURE = std::filesystem::path(GLIM_TEST_DATA) / "images" / "rgba_3x2.png";

class WorkerShutdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        _saved = services();
        services().log = [this](const std::string& line) { logged.push_back(line); };
    }
    void TearDown() override { services() = _saved; }

    std::vector<std::string> logged;

private:
    Services _saved;
};

}  // namespace

// A fault leaving the scope still takes every step, last added first, and
// stops the picture decoder; a step that fails is logged and the rest go on.
TEST_F(WorkerShutdownTest, AnExceptionLeavingTheScopeStillStopsTheWorkers) {
    std::vector<std::string> steps;
    int decoded = 0;
    try {
        // Declared before the WorkerShutdown and so destroyed after it: the steps run and the
        // decoder stops while the queue still exists.
        MainThreadQueue queue;
        WorkerShutdown shutdown;
        shutdown.add("downloads", [&] { steps.push_back("downloads"); });
        shutdown.add("audio", [&] {
            steps.push_back("audio");
            throw std::runtime_error("device gone");
        });
        shutdown.add("game", [&] { steps.push_back("game"); });
        // Twenty requests make it likely that some are still waiting when the exception is thrown.
        for (int i = 0; i < 20; ++i)
            ImageDecoder::decodeFileAsync(PICTURE, [&](ImageDecodeResult) { ++decoded; }, ImageDecoder::MAX_WIDTH,
                                          ImageDecoder::MAX_HEIGHT, &queue);
        ASSERT_TRUE(ImageDecoder::workerRunning());
        throw std::runtime_error("unknown screen kind");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "unknown screen kind");
    }
    EXPECT_FALSE(ImageDecoder::workerRunning()) << "the decoder thread would post to a queue that is gone";
    EXPECT_EQ(steps, (std::vector<std::string>{"game", "audio", "downloads"}));
    // Only the audio step throws, so one line is expected; steps that succeed log nothing.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("audio failed: device gone"), std::string::npos) << logged[0];
    EXPECT_EQ(decoded, 0) << "callbacks run only on the game thread's drain, and the queue is gone";
}

// After a shutdown nothing more arrives from the decoder; a new request starts it again.
TEST_F(WorkerShutdownTest, DecoderShutdownDropsWaitingPicturesAndCanStartAgain) {
    MainThreadQueue queue;
    int decoded = 0;
    for (int i = 0; i < 20; ++i)
        ImageDecoder::decodeFileAsync(PICTURE, [&](ImageDecodeResult r) { decoded += r.ok(); },
                                      ImageDecoder::MAX_WIDTH, ImageDecoder::MAX_HEIGHT, &queue);
    ImageDecoder::shutdown();
    queue.drain();
    // How many pictures were finished before the shutdown depends on timing, so only the upper
    // bound can be checked.
    EXPECT_LE(decoded, 20);
    ImageDecoder::waitIdle();  // nothing is left waiting: returns at once
    EXPECT_TRUE(queue.empty());

    const int before = decoded;
    ImageDecoder::decodeFileAsync(PICTURE, [&](ImageDecodeResult r) { decoded += r.ok(); }, ImageDecoder::MAX_WIDTH,
                                  ImageDecoder::MAX_HEIGHT, &queue);
    ImageDecoder::waitIdle();
    queue.drain();
    EXPECT_EQ(decoded, before + 1);
    ImageDecoder::shutdown();
}
