#pragma once
// What the window's keys and buttons ask of the game, beyond clicks. The
// window only reports them; what they mean is the game's to decide.
#include <functional>

#include "runtime/Geometry.h"

namespace platform::window {

struct GameInput {
    // Space or the middle mouse button held down (true) and let go (false).
    std::function<void(bool held)> reveal;
    // A finger held still for LONG_PRESS_MS, at this stage point.
    std::function<void(runtime::Point stagePoint)> longPress;
    // Esc (escape true) or the mouse's back button; `fullscreen` as it is now.
    // Without a handler Esc only leaves full screen.
    std::function<void(bool escape, bool fullscreen)> back;

    static constexpr double LONG_PRESS_MS = 600;
};

}  // namespace platform::window
