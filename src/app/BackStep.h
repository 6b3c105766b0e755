#pragma once
// What "back" means now, for the keys a desktop player expects: Esc and the
// mouse's back button go back one step exactly as the on-screen back of what
// is on top would. The window only reports the key; the game decides here.
//
// The order, top first: Esc in full screen leaves full screen and does no
// more (the mouse's back button keeps full screen and goes back); a menu
// screen or overlay on top of the screen container takes its own back (or
// skip) control; in a room an open zoom view closes through its back button,
// then a scene with a back scene leaves through the room's back button; on
// the title screen, or a room's main scene, nothing happens.
#include <functional>

#include "runtime/DisplayNode.h"

namespace runtime {
class Stage;
}

namespace app {

enum class BackKey { ESCAPE, MOUSE_BACK };
enum class BackAction { NOTHING, LEAVE_FULLSCREEN, MENU_BACK, CLOSE_ZOOM_VIEW, LEAVE_SCENE };

// What is on top now, as far as back is concerned.
struct BackSituation {
    bool fullscreen = false;
    bool menuBackOnTop = false;  // the topmost screen is a menu screen with a back or skip control
    bool zoomViewOpen = false;   // the room on show has a modal layer open
    bool sceneBackShown = false;  // the room's back button is shown (the scene has a back scene)
};

BackAction decideBack(BackKey key, const BackSituation& situation);

struct BackStep {
    BackAction action = BackAction::NOTHING;
    runtime::DisplayNode* button = nullptr;  // the on-screen control to click, for the menu, zoom and scene steps
};

// Reads the situation off the screen container (Main's) and names the control.
BackStep findBackStep(BackKey key, bool fullscreen, runtime::DisplayNode* screenContainer);

// Performs the step: clicks the control where a player's click reaches it
// (nothing when it is covered), or calls leaveFullscreen. Returns the action taken.
BackAction goBack(BackKey key, bool fullscreen, runtime::Stage& stage, runtime::DisplayNode* screenContainer,
                  const std::function<void()>& leaveFullscreen);

}  // namespace app
