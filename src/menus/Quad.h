#pragma once
// menuAssets::Quad: a filled rectangle of one colour (24-bit RGB, 0xRRGGBB).
// The level flow covers the screen with a black one between levels; it takes
// the clicks that land on it, so nothing beneath reacts meanwhile.
#include <cstdint>

#include "runtime/DisplayNode.h"

namespace menuAssets {

class Quad : public runtime::DisplayNode {
public:
    static constexpr const char* CLASS_NAME = "Quad";

    Quad(double width, double height, std::uint32_t color);
    // Clears the rectangle and draws it at (x, y) with size w by h.
    void resize(double x, double y, double w, double h);
    std::uint32_t color() const { return _color; }

private:
    std::uint32_t _color;
};

}  // namespace menuAssets
