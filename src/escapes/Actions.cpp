/*
 * Builds click listeners that capture their targets now and act on them at each click, through the
 * room, its inventory or ModalManager. The other functions work on groups of nodes at once. Two of
 * them pair up for turning puzzles: randomRotateChildren scrambles the children from startIndex
 * on, and areChildrenRotated tells whether one of them is still turned.
 */
#include "escapes/Actions.h"

#include "core/Random.h"
#include "escapes/Inventory.h"
#include "escapes/ModalManager.h"
#include "escapes/Room.h"
#include "platform/Services.h"

namespace escapes {

runtime::ListenerRef Actions::moveTo(Room* room, const Ref& scene) {
    return runtime::makeListener([room, weakScene = std::weak_ptr<runtime::DisplayNode>(scene)](runtime::Event&) {
        if (Ref s = weakScene.lock()) room->setActiveScene(s);
    });
}

runtime::ListenerRef Actions::zoomTo(const Ref& view, bool center, std::function<void()> onHide) {
    return runtime::makeListener([view, center, onHide = std::move(onHide)](runtime::Event&) {
        ModalManager::show(view, center, onHide);
    });
}

runtime::ListenerRef Actions::take(Room* room, const Spots& spots, const Ref& item, const Ref& zoomView,
                                   const std::string& sound) {
    return runtime::makeListener([room, spots = spots.nodes(), item, zoomView, sound](runtime::Event&) {
        // Held already (given back some other way): the object stays where it
        // lies, rather than vanish from the room with nothing added.
        if (room->inventory().hasItem(item)) {
            platform::log("Actions: " + item->className() + " is held already; its spot stays");
            return;
        }
        // Spots are weak, so one already freed is skipped; the item is added all the same.
        for (auto& weak : spots)
            if (Ref spot = weak.lock()) spot->setVisible(false);
        room->inventory().addItem(item, zoomView, sound);
    });
}

bool Actions::isRightCombination(const std::vector<Ref>& clips) {
    for (auto& node : clips) {
        // A null entry also fails this cast, so it counts as not right.
        auto* clip = dynamic_cast<runtime::Clip*>(node.get());
        if (!clip || clip->currentFrameLabel() != "right") return false;
    }
    return true;
}

// With 4 directions the step is 90, and a draw of 1 to 4 gives 90, 180, 270 or 360: a full turn is
// among the results.
void Actions::randomRotateChildren(const Ref& container, int startIndex, int directions) {
    if (!container || directions <= 0) return;
    double step = 360.0 / directions;
    // A negative start is raised to 0 before the cast; -1 as an unsigned index would be huge and
    // skip every child.
    for (std::size_t i = static_cast<std::size_t>(std::max(startIndex, 0)); i < container->numChildren(); ++i)
        container->childAt(i)->setRotation(step * Core::Random::intValue(1, directions));
}

bool Actions::areChildrenRotated(const Ref& container, int startIndex) {
    if (!container) return false;
    for (std::size_t i = static_cast<std::size_t>(std::max(startIndex, 0)); i < container->numChildren(); ++i)
        if (container->childAt(i)->rotation() != 0) return true;
    return false;
}

// Null entries are skipped, so a list may have gaps.
void Actions::setPropertyOnAllSprites(const std::vector<Ref>& nodes, const std::string& property,
                                      runtime::PropertyValue value) {
    for (auto& n : nodes)
        if (n) n->setProperty(property, value);
}

}  // namespace escapes
