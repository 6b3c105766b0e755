#pragma once
// Colour effects applied to a node and everything beneath it.
#include <array>

namespace runtime {

// Per-channel multipliers and offsets, applied to unpremultiplied colour in
// 0..255 units and clamped: out = clamp(in * mul + offset).
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    bool isIdentity() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 &&
               redOffset == 0 && greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    // Only the alpha multiplier differs from identity: it can be drawn as plain opacity.
    bool isAlphaOnly() const {
        return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && redOffset == 0 &&
               greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
    }
    bool operator==(const ColorTransform&) const = default;
};

// A 4x5 colour matrix, rows for red, green, blue and alpha; columns multiply
// red, green, blue, alpha and the last column is an offset in 0..255 units.
struct ColorMatrix {
    std::array<double, 20> m{1, 0, 0, 0, 0,  0, 1, 0, 0, 0,  0, 0, 1, 0, 0,  0, 0, 0, 1, 0};
    bool operator==(const ColorMatrix&) const = default;
};

}  // namespace runtime
