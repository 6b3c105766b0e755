#pragma once
// ModalManager: shows views (close-ups of a lock, a note, an item) over the
// room area on a dimmed backdrop, each with its own back button. Layers stack;
// hide always removes the topmost one.
//
// Rules of use:
//  - State lives in the game context (game::GameContext) and belongs to the
//    room put on the stage last: Room calls
//    init from its added-to-stage notification. The surface is held weakly, so
//    a finished room is freed with all its layers.
//  - A modal layer is a container of three children, bottom to top: the
//    backdrop (black, alpha 0.5, stage width - 110 by stage height, it takes
//    every click that lands on it), the view, and a BackButton at scale 0.7 in
//    the bottom-left corner.
//  - The back button's click hides the layer, then calls onHide. hide() on its
//    own never calls onHide.
#include <cstddef>
#include <functional>

#include "runtime/DisplayNode.h"

namespace escapes {

class ModalManager {
public:
    using Ref = runtime::DisplayNode::Ref;

    static void init(const Ref& surface, double surfaceWidth, double surfaceHeight, double stageWidth,
                     double stageHeight);
    // Shows the view on a new topmost layer. With `center` the view's centre
    // (its size as it is now) goes to the surface's centre; otherwise it keeps
    // its x and y. A view that has a parent moves here.
    static void show(const Ref& view, bool center = true, std::function<void()> onHide = {});
    // Removes the topmost layer (its view is detached with it); nothing when none is shown.
    static void hide();
    // Places the view's centre (its size as it is now) on the centre of a surface of that size.
    static void centre(runtime::DisplayNode& view, double surfaceWidth, double surfaceHeight);

    // --- read-only accessors (scenario runner, tests) -----------------------
    static Ref surface();
    static std::size_t layerCount();
    // The topmost layer, or null.
    static Ref topLayer();
    // The back button of the topmost layer, or null.
    static Ref topBackButton();
    // The view shown on the topmost layer, or null.
    static Ref topView();

private:
    ModalManager() = delete;
};

}  // namespace escapes
