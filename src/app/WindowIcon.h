#pragma once
// The window's icon, drawn from the game's own art with the game's own
// renderer: the desktop icon's picture (art/icon/) when the install has one,
// else the lit candle of room 12, which reads at 32 to 64 pixels.
#include <cstdint>
#include <vector>

namespace app {

// size x size straight-alpha ARGB pixels, row by row; empty when no art could be drawn.
std::vector<uint32_t> renderWindowIcon(int size);

}  // namespace app
