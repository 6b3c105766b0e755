#pragma once
// Room: the base of every level. A level (Room1 ... Room18) derives from it, and
// its constructor creates scenes, items and zoom views, registers the scenes
// with addScene and wires their children to handlers.
//
// Rules of use:
//  - Create rooms with std::make_shared (CreateRoom does). A level sets its
//    className to "RoomN".
//  - Children, bottom to top: the hidden close-ups kept ready (keepReady),
//    roomArea (scenes, clipped to 690 x 405), the inventory at x 690, the back
//    button, and, once the room is on the stage, the modal surface. Whatever
//    is added after the room went on the stage lies above the modal surface
//    and so above every zoom view.
//  - Handlers wired in a level must not own the room: capture raw `this` (the
//    room outlives everything in its subtree) or weak pointers. Sounds and
//    timers are started on behalf of the room (the room is their owner), so
//    their callbacks never run once the room is freed.
//  - finishRoom removes the room from its parent first, then announces
//    ROOM_FINISHED, so a listener may put the next room in the same place.
#include <map>
#include <memory>
#include <string>

#include "runtime/DisplayNode.h"

namespace escapes {

class Inventory;

class Room : public runtime::DisplayNode {
public:
    using Ref = runtime::DisplayNode::Ref;

    static constexpr const char* ROOM_FINISHED = "roomFinished";
    static constexpr double ROOM_WIDTH = 690;
    static constexpr double ROOM_HEIGHT = 405;
    static constexpr double BACK_BUTTON_SCALE = 0.7;

    Room();
    ~Room() override;

    // Registers a scene: hidden, its own clicks off, added on top of roomArea,
    // its children made interactive; the first registered scene becomes active.
    void addScene(const Ref& scene, const Ref& backScene = nullptr);
    // Shows `scene` and hides the previous active one; the back button shows
    // when the scene has a back scene. Activating the active scene does nothing.
    void setActiveScene(const Ref& scene);
    // Replaces the scene's back scene (none removes it). The back button's
    // visibility follows only the next time a scene becomes active.
    void changeBackScene(const Ref& scene, const Ref& backScene);
    // The interactive-children rule, for a scene or a view shown modally:
    // for each direct child, a class name containing "Hotspot" gives alpha 0;
    // a container named anything but "", "_..." or "instance..." becomes a
    // button (mouse on, children's mouse off, hand cursor); other containers
    // become inert (both mouse flags off). Plain pictures are left alone.
    static void findAndEnableInteractive(const Ref& sceneOrView);
    // A close-up one click away (a zoom view, an item's zoom) waits, hidden,
    // at the place a modal layer will show it (centred as ModalManager::show
    // centres, or at its own x and y), so that its rasters are made in the
    // background before it opens. Showing it moves it to its layer. Nothing
    // for a view that has a parent already.
    void keepReady(const Ref& view, bool center);
    // The view is no longer one click away (its item was used up).
    void stopKeepingReady(const Ref& view);
    // Leaves the room: removed from its parent, then ROOM_FINISHED announced.
    // A room finishes once: later calls (a second exit click's sound ending,
    // say) do nothing, so the level flow never builds the next room twice.
    void finishRoom();
    bool isFinished() const { return _finished; }

    Inventory& inventory() const { return *_inventory; }
    const std::shared_ptr<Inventory>& inventoryNode() const { return _inventory; }
    // The clipped container of the scenes.
    const Ref& roomArea() const { return _roomArea; }

    // --- read-only accessors (scenario runner, tests) -----------------------
    // The only visible registered scene, or null before the first registration.
    const Ref& activeScene() const { return _activeScene; }
    // The room's own back button (gameInterface BackButton at scale 0.7).
    const Ref& backButton() const { return _backButton; }
    // The hidden container of the close-ups kept ready (keepReady).
    const Ref& readyViews() const { return _readyViews; }
    // The container of modal layers; null until the room is put on the stage.
    const Ref& modalSurface() const { return _modalSurface; }
    // The scene the back button leads to from `scene`, or null.
    Ref backSceneOf(const Ref& scene) const;
    // Whether `scene` was registered with addScene.
    bool hasScene(const Ref& scene) const;

private:
    void onAddedToStage();

    Ref _roomArea;
    std::shared_ptr<Inventory> _inventory;
    Ref _backButton;
    Ref _readyViews;
    Ref _modalSurface;
    Ref _activeScene;
    bool _finished = false;
    // Scenes are owned by roomArea; the back-scene map refers to them weakly,
    // keyed by the scene's address.
    std::map<const runtime::DisplayNode*, std::weak_ptr<runtime::DisplayNode>> _backScenes;
};

}  // namespace escapes
