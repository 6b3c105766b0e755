/*
 * Builds the fixed layers of a level, switches between its scenes and ends it. Scenes come in
 * through addScene, which hides them and prepares their children; setActiveScene then shows one at
 * a time, and the back button follows the links in _backScenes through the same call. The modal
 * layer is made only on joining the stage, because its set-up needs the stage's size.
 */
#include "escapes/Room.h"

#include <algorithm>

#include "escapes/Inventory.h"
#include "escapes/InterfaceArt.h"
#include "escapes/ModalManager.h"
#include "runtime/Stage.h"

namespace escapes {

namespace {

// A backward search from position 0 can match only at the start of the string.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

Room::Room() {
    // First, so that the background rasters (within their budget) go to these before the other scenes.
    _readyViews = std::make_shared<runtime::DisplayNode>();
    _readyViews->setName("readyViews");
    _readyViews->setVisible(false);
    addChild(_readyViews);

    _roomArea = std::make_shared<runtime::DisplayNode>();
    _roomArea->setName("roomArea");
    _roomArea->setClipRect(runtime::Rect{0, 0, ROOM_WIDTH, ROOM_HEIGHT});
    addChild(_roomArea);

    _inventory = std::make_shared<Inventory>();
    _inventory->setName("inventory");
    _inventory->setPosition(ROOM_WIDTH, 0);
    addChild(_inventory);

    _backButton = interfaceArt::create(interfaceArt::BACK_BUTTON);
    _backButton->setName("backButton");
    _backButton->setScale(BACK_BUTTON_SCALE);
    // Read after setScale, because height() includes the scale: art 100 high counts as 70 here and
    // is placed at 405 - 70 = 335.
    _backButton->setPosition(0, ROOM_HEIGHT - _backButton->height());
    _backButton->setHandCursor(true);
    _backButton->setChildrenMouseEnabled(false);
    _backButton->setVisible(false);
    // The button lives in the room's subtree, so the room outlives the handler.
    _backButton->addEventListener(runtime::MouseEvent::CLICK, [this](runtime::Event&) {
        // Looked up at the time of the click, so a link replaced by changeBackScene counts at
        // once; without a link the click does nothing.
        if (Ref back = backSceneOf(_activeScene)) setActiveScene(back);
    });
    addChild(_backButton);

    addEventListener(ADDED_TO_STAGE, [this](runtime::Event& e) {
        // The notification reaches every node of a subtree joining the stage;
        // only the room's own one matters here.
        if (e.target == this) onAddedToStage();
    });
}

Room::~Room() = default;

void Room::onAddedToStage() {
    // A room put on the stage again starts with a fresh, empty surface.
    if (_modalSurface) _modalSurface->removeFromParent();
    _modalSurface = std::make_shared<runtime::DisplayNode>();
    _modalSurface->setName("modalSurface");
    addChild(_modalSurface);
    runtime::Stage* st = stage();
    ModalManager::init(_modalSurface, ROOM_WIDTH, ROOM_HEIGHT, st->stageWidth(), st->stageHeight());
}

void Room::keepReady(const Ref& view, bool center) {
    if (!view || view->parent()) return;
    if (center) ModalManager::centre(*view, ROOM_WIDTH, ROOM_HEIGHT);
    _readyViews->addChild(view);
}

void Room::stopKeepingReady(const Ref& view) {
    // A view that is open at the moment has its modal layer as parent, so it fails this test and
    // stays where it is.
    if (view && view->parent() == _readyViews.get()) _readyViews->removeChild(view.get());
}

void Room::addScene(const Ref& scene, const Ref& backScene) {
    scene->setVisible(false);
    scene->setMouseEnabled(false);
    // Stored before setActiveScene runs below, which reads the link to decide whether the back
    // button shows.
    if (backScene) _backScenes[scene.get()] = backScene;
    _roomArea->addChild(scene);
    findAndEnableInteractive(scene);
    if (!_activeScene) setActiveScene(scene);
}

void Room::setActiveScene(const Ref& scene) {
    if (!scene || scene == _activeScene) return;
    if (_activeScene) _activeScene->setVisible(false);
    _activeScene = scene;
    _activeScene->setVisible(true);
    _backButton->setVisible(backSceneOf(scene) != nullptr);
}

void Room::changeBackScene(const Ref& scene, const Ref& backScene) {
    if (backScene) _backScenes[scene.get()] = backScene;
    else _backScenes.erase(scene.get());
}

Room::Ref Room::backSceneOf(const Ref& scene) const {
    if (!scene) return nullptr;
    auto it = _backScenes.find(scene.get());
    // The link is weak, so one whose scene has been freed reads the same as no link.
    return it == _backScenes.end() ? nullptr : it->second.lock();
}

bool Room::hasScene(const Ref& scene) const {
    return scene && scene->parent() == _roomArea.get();
}

void Room::findAndEnableInteractive(const Ref& sceneOrView) {
    if (!sceneOrView) return;
    for (const Ref& child : sceneOrView->children()) {
        // Done before the container test, so plain pictures are covered too. Only alpha changes;
        // the visible flag stays as it was.
        if (child->className().find("Hotspot") != std::string::npos) child->setAlpha(0);
        if (!child->isContainer()) continue;
        const std::string& name = child->name();
        // Only the start of the name counts: "my_instance" becomes a button, "instances" does not.
        bool button = !name.empty() && !startsWith(name, "_") && !startsWith(name, "instance");
        if (button) {
            child->setMouseEnabled(true);
            child->setChildrenMouseEnabled(false);
            child->setHandCursor(true);
        } else {
            child->setMouseEnabled(false);
            child->setChildrenMouseEnabled(false);
        }
    }
}

void Room::finishRoom() {
    if (_finished) return;
    // Set before the removal and the announcement, so a listener that calls finishRoom again is
    // turned away by the check above.
    _finished = true;
    // The parent may hold the last reference; keep the room alive until the
    // announcement is over.
    auto self = shared_from_this();
    removeFromParent();
    dispatchEvent(ROOM_FINISHED);
}

}  // namespace escapes
