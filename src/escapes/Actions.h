#pragma once
// Actions: ready-made click handlers for the commonest interactions (go to a
// scene, show a zoom view, pick up an item) and operations on groups of nodes.
//
// Rules of use:
//  - Attach a handler with node->addEventListener(runtime::MouseEvent::CLICK, ref).
//    Handlers ignore the click's details.
//  - Handlers refer to the room by raw pointer (the room outlives every node
//    in it), to scenes and spots weakly (they are owned by the room, and a spot
//    is often the very node the handler is attached to). The zoom view of
//    zoomTo and the item and zoom view of take are held by the handler, so a
//    view made on the spot stays alive; never attach such a handler inside the
//    view (or item) it refers to.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Clip.h"
#include "runtime/DisplayNode.h"
#include "runtime/Event.h"

namespace escapes {

class Room;

class Actions {
public:
    using Ref = runtime::DisplayNode::Ref;

    // The spots a take handler hides: a list, one node, or none.
    class Spots {
    public:
        Spots() = default;
        Spots(std::nullptr_t) {}
        template <class T>
        Spots(const std::shared_ptr<T>& node) {
            if (node) _nodes.emplace_back(std::static_pointer_cast<runtime::DisplayNode>(node));
        }
        template <class T>
        Spots(const std::vector<std::shared_ptr<T>>& nodes) {
            for (auto& n : nodes)
                if (n) _nodes.emplace_back(std::static_pointer_cast<runtime::DisplayNode>(n));
        }
        Spots(std::initializer_list<Ref> nodes) {
            for (auto& n : nodes)
                if (n) _nodes.emplace_back(n);
        }
        const std::vector<std::weak_ptr<runtime::DisplayNode>>& nodes() const { return _nodes; }

    private:
        std::vector<std::weak_ptr<runtime::DisplayNode>> _nodes;
    };

    // On click: room->setActiveScene(scene).
    static runtime::ListenerRef moveTo(Room* room, const Ref& scene);
    // On click: ModalManager::show(view, center, onHide).
    static runtime::ListenerRef zoomTo(const Ref& view, bool center = true, std::function<void()> onHide = {});
    // On click: hides every spot, then adds the item (with its zoom view and
    // sound class name, "" for none) to the room's inventory. An item held
    // already is not taken again, and its spots stay shown.
    static runtime::ListenerRef take(Room* room, const Spots& spots, const Ref& item, const Ref& zoomView = nullptr,
                                     const std::string& sound = "");

    // True if every clip's current frame itself carries the label "right"; an
    // empty list gives true. A node that is not a clip is not right.
    static bool isRightCombination(const std::vector<Ref>& clips);
    template <class T>
    static bool isRightCombination(const std::vector<std::shared_ptr<T>>& clips) {
        return isRightCombination(std::vector<Ref>(clips.begin(), clips.end()));
    }
    // Each child from startIndex on gets rotation (360 / directions) * intValue(1, directions).
    static void randomRotateChildren(const Ref& container, int startIndex = 0, int directions = 4);
    // True if a child from startIndex on has a rotation other than 0 (as read back).
    static bool areChildrenRotated(const Ref& container, int startIndex = 0);
    // Sets the named display property (see DisplayNode::setProperty) on every node.
    static void setPropertyOnAllSprites(const std::vector<Ref>& nodes, const std::string& property,
                                        runtime::PropertyValue value);
    static void setPropertyOnAllSprites(const std::vector<Ref>& nodes, const std::string& property, bool value) {
        setPropertyOnAllSprites(nodes, property, runtime::PropertyValue(value));
    }
    static void setPropertyOnAllSprites(const std::vector<Ref>& nodes, const std::string& property, double value) {
        setPropertyOnAllSprites(nodes, property, runtime::PropertyValue(value));
    }
    static void setPropertyOnAllSprites(const std::vector<Ref>& nodes, const std::string& property, int value) {
        setPropertyOnAllSprites(nodes, property, runtime::PropertyValue(static_cast<double>(value)));
    }

private:
    Actions() = delete;
};

}  // namespace escapes
