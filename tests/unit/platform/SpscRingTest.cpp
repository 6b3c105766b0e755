#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "platform/audio/SpscRing.h"

using platform::SpscRing;

// First in, first out, across many turns of the slots, the fill level moving up and down.
TEST(SpscRing, KeepsOrderAcrossWrapAround) {
    SpscRing<uint64_t, 4> ring;
    uint64_t next = 0, expected = 0, out = 0;
    for (int round = 0; round < 50; ++round) {
        const int fill = 1 + round % 4;
        for (int i = 0; i < fill; ++i) ASSERT_TRUE(ring.push(next++));
        const int take = round % 2 ? fill : fill - 1;  // sometimes one is left behind
        for (int i = 0; i < take; ++i) {
            ASSERT_TRUE(ring.pop(out));
            EXPECT_EQ(out, expected++);
        }
        while (ring.pop(out)) EXPECT_EQ(out, expected++);
    }
    EXPECT_EQ(expected, next);
    EXPECT_FALSE(ring.pop(out));
}

// A full ring refuses a value and overwrites nothing; one pop makes room for one.
TEST(SpscRing, FullRingRefusesAndKeepsWhatItHolds) {
    SpscRing<int, 8> ring;
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(ring.push(i));
    EXPECT_FALSE(ring.push(100));
    int out = -1;
    ASSERT_TRUE(ring.pop(out));
    EXPECT_EQ(out, 0);
    EXPECT_TRUE(ring.push(8));
    EXPECT_FALSE(ring.push(101));
    for (int i = 1; i <= 8; ++i) {
        ASSERT_TRUE(ring.pop(out));
        EXPECT_EQ(out, i);
    }
    EXPECT_FALSE(ring.pop(out));
}

// One producer thread against one consumer thread (run under ThreadSanitizer
// too): every value arrives once, in order, though the small ring is often full.
TEST(SpscRing, ProducerAndConsumerThreadsLoseNothing) {
    constexpr uint64_t COUNT = 200000;
    SpscRing<uint64_t, 16> ring;
    std::thread producer([&] {
        for (uint64_t v = 0; v < COUNT;) {
            if (ring.push(v)) ++v;  // full: keep the value and try again, as the audio callback does
            else std::this_thread::yield();
        }
    });
    uint64_t expected = 0, out = 0;
    bool inOrder = true;
    while (expected < COUNT) {
        if (ring.pop(out)) inOrder = inOrder && out == expected++;
        else std::this_thread::yield();
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_FALSE(ring.pop(out));
}
