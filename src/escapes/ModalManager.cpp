/*
 * Stacks close-ups over the room as child layers of one surface, whose child list is the stack
 * itself. init must name the surface first; without a living one, show only logs and the accessors
 * answer null or 0. show adds a layer's children in a fixed order, and topView and topBackButton
 * find them again by position, so the two sides must change together.
 */
#include "escapes/ModalManager.h"

#include "context/GameContext.h"
#include "core/Utility.h"
#include "escapes/Inventory.h"
#include "escapes/InterfaceArt.h"
#include "escapes/Room.h"
#include "platform/Services.h"
#include "runtime/Shape.h"

namespace escapes {

namespace {

struct State {
    std::weak_ptr<runtime::DisplayNode> surface;
    double surfaceWidth = Room::ROOM_WIDTH;
    double surfaceHeight = Room::ROOM_HEIGHT;
    double stageWidth = Room::ROOM_WIDTH + Inventory::INVENTORY_WIDTH;
    double stageHeight = Room::ROOM_HEIGHT;
};

// The modal layers' state lives in the game context of the run.
State& state() { return game::GameContext::current().state<State>(); }

// Layer children: backdrop, view, back button.
constexpr std::size_t LAYER_CHILDREN = 3;

}  // namespace

// Only redirects later calls; layers already on an earlier surface stay there and are no longer
// reached from here.
void ModalManager::init(const Ref& surface, double surfaceWidth, double surfaceHeight, double stageWidth,
                        double stageHeight) {
    State& s = state();
    s.surface = surface;
    s.surfaceWidth = surfaceWidth;
    s.surfaceHeight = surfaceHeight;
    s.stageWidth = stageWidth;
    s.stageHeight = stageHeight;
}

void ModalManager::show(const Ref& view, bool center, std::function<void()> onHide) {
    State& s = state();
    Ref surface = s.surface.lock();
    if (!surface || !view) {
        platform::log("ModalManager: show without a room on the stage");
        return;
    }

    auto layer = std::make_shared<runtime::DisplayNode>();
    layer->setName("modalLayer");

    // The backdrop ends 110 short of the stage's right edge, so the inventory strip is neither
    // dimmed nor covered while a view is open.
    auto backdrop = runtime::Shape::rectangle(
        runtime::Rect{0, 0, s.stageWidth - Inventory::INVENTORY_WIDTH, s.stageHeight}, runtime::Color{0, 0, 0, 1});
    backdrop->setName("backdrop");
    backdrop->setAlpha(0.5);
    layer->addChild(backdrop);

    if (center) centre(*view, s.surfaceWidth, s.surfaceHeight);
    layer->addChild(view);

    Ref back = interfaceArt::create(interfaceArt::BACK_BUTTON);
    back->setName("backButton");
    back->setScale(Room::BACK_BUTTON_SCALE);
    // The scale is set before this line because the position depends on the button's height.
    back->setPosition(0, s.surfaceHeight - back->height());
    back->setHandCursor(true);
    back->setChildrenMouseEnabled(false);
    // The handler lives in the layer; it must not own the layer or the view.
    back->addEventListener(runtime::MouseEvent::CLICK, [onHide = std::move(onHide)](runtime::Event&) {
        // Keep the callback alive although hide() frees this very handler.
        auto callback = onHide;
        // Hiding comes before the callback, so onHide may show another view; in the reverse order,
        // hide would remove that new layer.
        hide();
        Core::Utility::executeCallback(callback);
    });
    layer->addChild(back);

    surface->addChild(layer);
}

void ModalManager::centre(runtime::DisplayNode& view, double surfaceWidth, double surfaceHeight) {
    // A 200 x 105 view on a 690 x 405 surface goes to x 245, y 150. This centres art that starts
    // at its own origin.
    view.setPosition(surfaceWidth / 2 - view.width() / 2, surfaceHeight / 2 - view.height() / 2);
}

// The test for an empty surface also keeps the index below from wrapping under zero.
void ModalManager::hide() {
    Ref surface = state().surface.lock();
    if (!surface || surface->numChildren() == 0) return;
    surface->removeChildAt(surface->numChildren() - 1);
}

ModalManager::Ref ModalManager::surface() { return state().surface.lock(); }

std::size_t ModalManager::layerCount() {
    Ref s = surface();
    return s ? s->numChildren() : 0;
}

ModalManager::Ref ModalManager::topLayer() {
    Ref s = surface();
    if (!s || s->numChildren() == 0) return nullptr;
    return s->childAt(s->numChildren() - 1);
}

ModalManager::Ref ModalManager::topBackButton() {
    Ref layer = topLayer();
    if (!layer || layer->numChildren() < LAYER_CHILDREN) return nullptr;
    return layer->childAt(layer->numChildren() - 1);
}

ModalManager::Ref ModalManager::topView() {
    Ref layer = topLayer();
    // A view moved to another parent leaves only two children, and index 1 would then be the back
    // button; the count test answers null instead.
    if (!layer || layer->numChildren() < LAYER_CHILDREN) return nullptr;
    return layer->childAt(1);
}

}  // namespace escapes
