/*
 * Checks the integer and floating-point draws of Core::Random: their bounds, default range, spread
 * and repeatability. The generator's state is shared by all calls, so each test seeds it first;
 * its draws then repeat on every run and do not depend on what ran before.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using Core::Random;

TEST(Random, SingleValueRangeAlwaysGivesIt) {
    Random::seed(7);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random::intValue(0, 0), 0);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Random::intValue(-3, -3), -3);
}

TEST(Random, BothBoundsIncludedWithEqualChance) {
    Random::seed(2024);
    std::map<int, int> counts;
    const int draws = 40000;
    // A missing key starts at zero, and a value that is not drawn gets no entry, so the size check
    // below also proves that all four came up.
    for (int i = 0; i < draws; ++i) ++counts[Random::intValue(1, 4)];
    ASSERT_EQ(counts.size(), 4u);
    for (const auto& [value, n] : counts) {
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 4);
        // 10000 expected each; a fair die stays well within 5% at this many draws.
        EXPECT_NEAR(n, draws / 4, draws / 4 / 20) << "value " << value;
    }
}

TEST(Random, DefaultsAreOneToHundred) {
    Random::seed(99);
    // Both start outside 1 to 100 on the far side, so the first draw replaces them.
    int lo = 1000, hi = -1000;
    for (int i = 0; i < 20000; ++i) {
        const int v = Random::intValue();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 100);
}

TEST(Random, IndexRangeStaysInside) {
    Random::seed(5);
    const int n = 7;
    for (int i = 0; i < 10000; ++i) {
        // The upper bound is itself a possible result, hence n - 1: a bound of 7 could give an
        // index one past the end.
        const int idx = Random::intValue(0, n - 1);
        ASSERT_GE(idx, 0);
        ASSERT_LT(idx, n);
    }
}

TEST(Random, FixedSeedRepeats) {
    auto run = [] {
        std::vector<int> v;
        for (int i = 0; i < 50; ++i) v.push_back(Random::intValue(1, 1000000));
        return v;
    };
    Random::seed(123);
    const auto first = run();
    Random::seed(123);
    EXPECT_EQ(run(), first);
    Random::seed(124);
    EXPECT_NE(run(), first);
}

TEST(Random, ValueIsInUnitInterval) {
    Random::seed(1);
    for (int i = 0; i < 100000; ++i) {
        const double r = Random::value();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}
