#pragma once
// LevelRoom: the base of the levels. It holds the level's art (namespace
// "roomN"), finds the named children a level's script relies on, and gives
// the common wirings as one-line calls.
//
// Rules of use:
//  - A level derives from it with its number: `Room3() : LevelRoom(3)`; the
//    class name ("Room3") and the art namespace ("room3") follow from it.
//  - A level reaches sound, timers and modal views only through play, after,
//    showModal and hideModal: deferred work a level starts (a sound's end, a
//    timer) then runs only while the room is alive, decided in one place.
//  - A missing child, or a child that is not a clip where one is needed, is a
//    fault of the art: it fails with the level, the asset and the name.
//  - A level states what keeps it solvable in brokenInvariants (the scenario
//    runner's monkey asks after every click).
//  - A click in the room (a scene or a close-up, not the inventory) made with
//    an item selected that used nothing gives the selected slot a shake:
//    the item is still selected, no handler found it to be the item it wants
//    (isSelected), and nothing the stage draws changed during the click.
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "escapes/Room.h"
#include "runtime/Clip.h"
#include "runtime/Event.h"

namespace escapes {

class LevelRoom : public Room {
public:
    using ClipRef = std::shared_ptr<runtime::Clip>;

    explicit LevelRoom(int level);
    ~LevelRoom() override;

    int level() const { return _level; }

    // One line for each rule of the level that the play so far has broken
    // and that leaves it unsolvable; empty while it can still be solved.
    virtual std::vector<std::string> brokenInvariants() const { return {}; }
    // brokenInvariants once the level is at rest: while a step it started
    // (a sound's end, a timer) is still to come, an item may be on its way.
    std::vector<std::string> checkSolvable() const;
    // Every picture the level made from its art (scenes, close-ups shown
    // modally, items and their zoom views) that is still alive, in the order
    // made: tools can show a close-up without opening it.
    std::vector<Ref> createdArt() const;

protected:
    // A way from one scene to another: a click on the child `spot` of the
    // scene it lies in shows `scene`.
    struct Way {
        const char* spot;
        Ref scene;
    };

    // --- the art -------------------------------------------------------------
    // "scenes/SceneMain" -> a new instance of roomN/scenes/SceneMain.
    Ref asset(const std::string& groupAndClass) const;
    // `name` may be a path of child names, "picture/_nicheStone".
    Ref part(const Ref& parent, const std::string& name) const;
    ClipRef clip(const Ref& parent, const std::string& name) const;
    Ref hiddenPart(const Ref& parent, const std::string& name) const { return hidden(part(parent, name)); }
    // The children prefix + first ... prefix + (first + count - 1): "p1" ... "p32".
    std::vector<Ref> numberedParts(const Ref& parent, const std::string& prefix, int count, int first = 1) const;
    std::vector<ClipRef> numberedClips(const Ref& parent, const std::string& prefix, int count, int first = 1) const;
    // The children prefix + 1 ... prefix + count as buttons lit by alpha: all
    // start dark (alpha 0), and a click on one runs onPress with it.
    std::vector<Ref> alphaButtons(const Ref& parent, const std::string& prefix, int count,
                                  std::function<void(runtime::DisplayNode&)> onPress) const;
    static Ref hidden(Ref node);
    // Takes no clicks until the script says so.
    static Ref inert(Ref node);
    // Visibility and clicks of several nodes at once.
    static void show(std::initializer_list<Ref> nodes) { setAll(nodes, &runtime::DisplayNode::setVisible, true); }
    static void hide(std::initializer_list<Ref> nodes) { setAll(nodes, &runtime::DisplayNode::setVisible, false); }
    static void enable(std::initializer_list<Ref> nodes) {
        setAll(nodes, &runtime::DisplayNode::setMouseEnabled, true);
    }
    static void disable(std::initializer_list<Ref> nodes) {
        setAll(nodes, &runtime::DisplayNode::setMouseEnabled, false);
    }

    // --- scenes --------------------------------------------------------------
    // Registers `main`, then every view with `main` as its back scene, and shows `main`.
    void addScenes(const Ref& main, std::initializer_list<Ref> views);
    // Wires each way's spot, a child of `from`, to its scene.
    void addWays(const Ref& from, std::initializer_list<Way> ways);

    // --- clicks --------------------------------------------------------------
    // Runs fn on every click on the node (the click's details are not needed); gives the node back.
    template <class Node, class Fn>
    static std::shared_ptr<Node> onClick(const std::shared_ptr<Node>& node, Fn fn) {
        node->addEventListener(runtime::MouseEvent::CLICK, [fn](runtime::Event&) mutable { fn(); });
        return node;
    }
    // Runs fn(i) on every click on nodes[i].
    template <class Node, class Fn>
    static void onEachClick(const std::vector<std::shared_ptr<Node>>& nodes, Fn fn) {
        for (std::size_t i = 0; i < nodes.size(); ++i) onClick(nodes[i], [fn, i]() mutable { fn(i); });
    }
    // A click on the node shows the scene.
    void goTo(const Ref& node, const Ref& scene);
    // A click on the node takes the item: the node and the pictures that show
    // the same object (alsoHide) leave the room, the item goes into the inventory.
    void take(const Ref& node, const Ref& item, std::initializer_list<Ref> alsoHide = {},
              const Ref& zoomView = nullptr, const std::string& sound = "");
    // The child `name` of parent, hidden until the script shows it, then taken by a click.
    Ref takeWhenShown(const Ref& parent, const std::string& name, const Ref& item, const Ref& zoomView = nullptr,
                      const std::string& sound = "");
    // A click on the node shows the view modally.
    void zoomOnClick(const Ref& node, const Ref& view, bool center = true);

    // --- the inventory -------------------------------------------------------
    bool isSelected(const Ref& item) const;
    // If the item is selected, takes it out of the inventory (it is used up) and answers true.
    bool useSelected(const Ref& item);
    // Where an item needed later may be besides the inventory: still lying in
    // the room (or not found yet), or already used for its purpose.
    struct Whereabouts {
        Ref item;
        bool inRoomOrUsed;
    };
    // For brokenInvariants: a line for each item that is neither held nor inRoomOrUsed.
    std::vector<std::string> lostItems(std::initializer_list<Whereabouts> items) const;

    // --- sound, timers, modal views -------------------------------------------
    // Plays a sound class name; onEnd runs when it has ended, if the room is still alive.
    void play(const std::string& sound, std::function<void()> onEnd = {});
    // Runs fn after ms milliseconds, if the room is still alive.
    void after(double ms, std::function<void()> fn);
    void showModal(const Ref& view, bool center = true, std::function<void()> onHide = {});
    // Closes the topmost modal view.
    void hideModal();

private:
    static void setAll(std::initializer_list<Ref> nodes, void (runtime::DisplayNode::*set)(bool), bool value) {
        for (const Ref& node : nodes) (node.get()->*set)(value);
    }
    // Deferred work the level started: runs fn only while the room is alive, and
    // counts as a step to come until it has run.
    std::function<void()> deferred(std::function<void()> fn);

    int _level;
    std::string _namespace;
    int _stepsToCome = 0;
    // The selected item as a click in the room began, and the stage's change count then.
    struct ClickWatch {
        std::weak_ptr<runtime::DisplayNode> selected;
        uint64_t changes = 0;
    };
    std::optional<ClickWatch> _clickWatch;
    runtime::ListenerRef _clickListener;  // the one the stage calls now
    void watchClicks();
    bool isRoomClick(const runtime::MouseEvent& e) const;
    void onClickStarting(const runtime::MouseEvent& e);
    void onClickEnded(const runtime::MouseEvent& e);
    // Held weakly: the art belongs to the scenes, views and inventory that use it.
    mutable std::vector<std::weak_ptr<runtime::DisplayNode>> _createdArt;
};

}  // namespace escapes
