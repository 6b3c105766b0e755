/*
 * Turns a press of Esc or the mouse's back button into one step back in the game. goBack asks
 * findBackStep to look at the topmost child of the screen container, and findBackStep hands what
 * it saw to decideBack, which alone holds the order of priority. The chosen control is then
 * clicked through the stage like a player's click. The node pointers passed between these steps
 * are borrowed from the display tree, so a BackStep is meant to be used at once and not kept.
 */
#include "app/BackStep.h"

#include "app/NodePath.h"
#include "app/ScenarioCommandsClick.h"
#include "escapes/ModalManager.h"
#include "escapes/Room.h"
#include "menus/MenuScreen.h"
#include "platform/Services.h"
#include "runtime/Stage.h"

namespace app {

namespace {

// The names a menu screen's way out has: Back, or Skip on a prompt.
constexpr const char* MENU_BACK_NAMES[] = {"back", "skip"};

// A control that is hidden or off the stage counts as absent, so the search falls through to the
// next choice.
runtime::DisplayNode* shownOrNull(const runtime::DisplayNode::Ref& node) {
    return node && node->visible() && node->onStage() ? node.get() : nullptr;
}

}  // namespace

// With full screen on and a zoom view open, ESCAPE gives LEAVE_FULLSCREEN, while MOUSE_BACK skips
// the first test and gives CLOSE_ZOOM_VIEW.
BackAction decideBack(BackKey key, const BackSituation& s) {
    if (key == BackKey::ESCAPE && s.fullscreen) return BackAction::LEAVE_FULLSCREEN;
    if (s.menuBackOnTop) return BackAction::MENU_BACK;
    if (s.zoomViewOpen) return BackAction::CLOSE_ZOOM_VIEW;
    if (s.sceneBackShown) return BackAction::LEAVE_SCENE;
    return BackAction::NOTHING;
}

BackStep findBackStep(BackKey key, bool fullscreen, runtime::DisplayNode* container) {
    BackSituation s;
    s.fullscreen = fullscreen;
    runtime::DisplayNode* menuBack = nullptr;
    runtime::DisplayNode* zoomBack = nullptr;
    runtime::DisplayNode* sceneBack = nullptr;
    // The last child is the topmost one. A null or empty container gives null, both casts below
    // then fail, and only leaving full screen remains possible.
    runtime::DisplayNode* top =
        container && container->numChildren() > 0 ? container->childAt(container->numChildren() - 1).get() : nullptr;
    if (auto* screen = dynamic_cast<menuAssets::MenuScreen*>(top)) {
        for (const char* name : MENU_BACK_NAMES)
            if (!menuBack) menuBack = shownOrNull(screen->childByName(name));
    } else if (auto* room = dynamic_cast<escapes::Room*>(top)) {
        // The modal surface is shared by all rooms, so it must be this room's own before its back
        // button is used. The first test keeps two null surfaces from passing as a match.
        if (room->modalSurface() && escapes::ModalManager::surface() == room->modalSurface())
            zoomBack = shownOrNull(escapes::ModalManager::topBackButton());
        sceneBack = shownOrNull(room->backButton());
    }
    s.menuBackOnTop = menuBack != nullptr;
    s.zoomViewOpen = zoomBack != nullptr;
    s.sceneBackShown = sceneBack != nullptr;

    BackStep step{decideBack(key, s), nullptr};
    // LEAVE_FULLSCREEN and NOTHING have no control, so button stays null for them.
    switch (step.action) {
        case BackAction::MENU_BACK: step.button = menuBack; break;
        case BackAction::CLOSE_ZOOM_VIEW: step.button = zoomBack; break;
        case BackAction::LEAVE_SCENE: step.button = sceneBack; break;
        default: break;
    }
    return step;
}

BackAction goBack(BackKey key, bool fullscreen, runtime::Stage& stage, runtime::DisplayNode* container,
                  const std::function<void()>& leaveFullscreen) {
    BackStep step = findBackStep(key, fullscreen, container);
    if (step.action == BackAction::LEAVE_FULLSCREEN) {
        if (leaveFullscreen) leaveFullscreen();
        return step.action;
    }
    if (!step.button) return BackAction::NOTHING;
    // A real click where the player's would land, so the back does exactly what
    // the button does, sound included; a covered button (an advert) takes none.
    ClickPoint cp = findClickPoint(stage, *step.button);
    // NOTHING tells the caller that no step was taken, although a control was found.
    if (!cp.point) {
        platform::log("back key: " + describeNode(step.button) + " takes no click now (" + cp.why + ")");
        return BackAction::NOTHING;
    }
    // The click's handlers may take the control out of the tree, so step.button must not be
    // touched after this; only the action is read.
    stage.clickAt(*cp.point);
    return step.action;
}

}  // namespace app
