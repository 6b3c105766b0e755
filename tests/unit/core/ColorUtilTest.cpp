#include "core/ColorUtil.h"

#include <gtest/gtest.h>

using Core::ColorUtil;
using Core::RGB;

TEST(ColorUtil, HalfwayProductRoundsDown) {
    // 2.55 * 50 is 127.49999999999999 in double: rounds to 127, so R is 128.
    EXPECT_EQ(ColorUtil::CMYKtoRGB(50, 0, 0, 0), (RGB{128, 255, 255}));
    EXPECT_EQ(ColorUtil::CMYKtoRGB(0, 50, 0, 0), (RGB{255, 128, 255}));
    EXPECT_EQ(ColorUtil::CMYKtoRGB(0, 0, 50, 0), (RGB{255, 255, 128}));
    // K adds into every channel the same way.
    EXPECT_EQ(ColorUtil::CMYKtoRGB(0, 0, 0, 50), (RGB{128, 128, 128}));
    // A true half rounds up: 2.55 * 10 = 25.5 -> 26.
    EXPECT_EQ(ColorUtil::CMYKtoRGB(10, 0, 0, 0).R, 229);
}

TEST(ColorUtil, EighthsOfFullInk) {
    // Level 10 mixes inks of n / 8 * 255 for n = 0..8 with K = 0.
    const int expected[] = {255, 174, 92, 11, 0, 0, 0, 0, 0};
    for (int n = 0; n <= 8; ++n) {
        const double ink = n / 8.0 * 255;
        EXPECT_EQ(ColorUtil::CMYKtoRGB(ink, ink, ink, 0), (RGB{expected[n], expected[n], expected[n]})) << "n=" << n;
        EXPECT_EQ(ColorUtil::CMYKtoRGB(ink, 0, 0, 0), (RGB{expected[n], 255, 255})) << "n=" << n;
    }
}

TEST(ColorUtil, LowerClampOnly) {
    struct Case {
        double c, m, y, k;
        RGB expected;
    };
    const Case cases[] = {
        {0, 0, 0, 0, {255, 255, 255}},
        {100, 100, 100, 0, {0, 0, 0}},
        {60, 0, 0, 41, {0, 150, 150}},    // C + K above 100: clamped at 0, not negative
        {60, 10, 0, 41, {0, 125, 150}},
        {100, 100, 100, 10, {0, 0, 0}},
        {60, 0, 0, 40, {0, 153, 153}},    // C + K = 100 exactly
        {-10, 0, 0, 0, {280, 255, 255}},  // no upper clamp; -25.5 rounds up to -25
        {-20, -20, 0, -20, {357, 357, 306}},
    };
    for (const auto& t : cases) {
        const RGB got = ColorUtil::CMYKtoRGB(t.c, t.m, t.y, t.k);
        EXPECT_EQ(got, t.expected) << t.c << "," << t.m << "," << t.y << "," << t.k << " -> " << got.R << ","
                                   << got.G << "," << got.B;
    }
}
