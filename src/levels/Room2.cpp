#include "levels/Room2.h"

#include <stdexcept>
#include <string>

#include "art/ArtLibrary.h"
#include "escapes/Actions.h"
#include "escapes/Inventory.h"
#include "escapes/Puzzles.h"
#include "escapes/SoundManager.h"
#include "levels/LevelArt.h"
#include "platform/Services.h"
#include "platform/TimerQueue.h"

using escapes::Actions;
using escapes::Puzzles;
using escapes::SoundManager;
using runtime::MouseEvent;

namespace {

using levels::Ref;
using levels::onClick;
using levels::hidden;

const levels::LevelArt ART(2);

Ref asset(const std::string& groupAndClass) { return ART.asset(groupAndClass); }
Ref part(const Ref& parent, const std::string& name) { return ART.part(parent, name); }

}  // namespace

Room2::Room2() {
    setClassName(CLASS_NAME);

    _sceneMain = asset("scenes/SceneMain");
    _sceneShield = asset("scenes/SceneShield");
    _sceneManhole = asset("scenes/SceneManhole");
    _sceneDrawer = asset("scenes/SceneDrawer");
    _sceneChest = asset("scenes/SceneChest");
    _sceneChains = asset("scenes/SceneChains");
    _sceneCellDoors = asset("scenes/SceneCellDoors");
    _sceneBay = asset("scenes/SceneBay");

    _itemKey = asset("items/ItemKey");
    _itemChains = asset("items/ItemChains");
    _itemSword = asset("items/ItemSword");
    _itemHook = asset("items/ItemHook");

    addScene(_sceneMain);
    for (const Ref& view :
         {_sceneShield, _sceneManhole, _sceneDrawer, _sceneChest, _sceneChains, _sceneCellDoors, _sceneBay})
        addScene(view, _sceneMain);
    setActiveScene(_sceneMain);

    // Main view: the ways to the close views. The chains in the cell are out of
    // reach until the cell doors are open.
    part(_sceneMain, "shield")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneShield));
    part(_sceneMain, "manhole")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneManhole));
    part(_sceneMain, "drawer")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneDrawer));
    part(_sceneMain, "chest")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneChest));
    _mainCellDoors = part(_sceneMain, "cellDoors");
    _mainCellDoors->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneCellDoors));
    part(_sceneMain, "bay")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneBay));
    _mainChains = part(_sceneMain, "chains");
    _mainChains->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneChains));
    _mainChains->setMouseEnabled(false);
    _mainChainsPicture = part(_sceneMain, "_chains");
    _mainCellDoorsOpened = part(_sceneMain, "_cellDoorsOpened");
    _mainCellDoorsOpened->setVisible(false);
    _mainBayDoorsBroken = part(_sceneMain, "_bayDoorsBroken");
    _mainBayDoorsBroken->setVisible(false);
    _mainManholeOpened = part(_sceneMain, "_manholeOpened");
    _mainManholeOpened->setVisible(false);

    // Manhole: the exit lies under the cover and opens once the cover is moved.
    _holeCover = part(_sceneManhole, "holeCover");
    onClick(_holeCover, [this] { onHoleCoverClick(); });
    _holeCoverMoved = part(_sceneManhole, "_holeCoverMoved");
    _holeCoverMoved->setVisible(false);
    // The hook left in the moved cover is a named picture: it takes clicks and does nothing.
    _hookZoom = part(_sceneManhole, "hookZoom");
    _hookZoom->setVisible(false);
    _exit = part(_sceneManhole, "exit");
    onClick(_exit, [this] { finishRoom(); });
    _exit->setMouseEnabled(false);

    // Drawer: sixteen buttons, all dark at first, and the key behind the drawer.
    for (int i = 1; i <= 16; ++i) {
        Ref button = part(_sceneDrawer, "p" + std::to_string(i));
        button->setAlpha(0);
        runtime::DisplayNode* raw = button.get();
        _drawerButtonHandlers.push_back(
            button->addEventListener(MouseEvent::CLICK, [this, raw](runtime::Event&) { onDrawerButtonClick(*raw); }));
        _drawerButtons.push_back(button);
    }
    _drawerKey = part(_sceneDrawer, "key");
    _drawerKey->setVisible(false);
    _drawerKey->addEventListener(MouseEvent::CLICK, Actions::take(this, _drawerKey, _itemKey));
    _drawerOpened = part(_sceneDrawer, "_drawerOpened");
    _drawerOpened->setVisible(false);

    // Chest: broken open with the sword, the hook inside.
    _chest = part(_sceneChest, "chest");
    onClick(_chest, [this] { onChestClick(); });
    _chestOpened = part(_sceneChest, "_chestOpened");
    _chestOpened->setVisible(false);
    _hook = part(_sceneChest, "hook");
    _hook->setVisible(false);
    _hook->addEventListener(MouseEvent::CLICK, Actions::take(this, _hook, _itemHook));

    // Inside the cell.
    _chains = part(_sceneChains, "chains");
    onClick(_chains, [this] { onChainsClick(); });

    // Cell doors.
    _keyhole = part(_sceneCellDoors, "keyhole");
    onClick(_keyhole, [this] { onKeyholeClick(); });
    _keyInLock = part(_sceneCellDoors, "_key");
    _keyInLock->setVisible(false);

    // Bay: the doors hide the sword until the chains pull them apart.
    _bay = part(_sceneBay, "bay");
    onClick(_bay, [this] { onBayClick(); });
    _sword = part(_sceneBay, "sword");
    _sword->setVisible(false);
    _sword->addEventListener(MouseEvent::CLICK, Actions::take(this, _sword, _itemSword));
    _bayZoomBroken = part(_sceneBay, "_bayZoomBroken");
    _bayZoomBroken->setVisible(false);
}

Room2::~Room2() = default;

bool Room2::isSelected(const Ref& item) const { return inventory().selectedItem() == item; }

void Room2::onDrawerButtonClick(runtime::DisplayNode& button) {
    button.setAlpha(button.alpha() == 1 ? 0 : 1);
    SoundManager::play(SOUND_BUTTON);
    if (!Puzzles::areSpecificSpritesVisible(_drawerButtons, BUTTON_COMBINATION, true)) return;
    _drawerKey->setVisible(true);
    _drawerOpened->setVisible(true);
    SoundManager::play(SOUND_CHEST_OPEN);
    for (std::size_t i = 0; i < _drawerButtons.size(); ++i) {
        _drawerButtons[i]->removeEventListener(MouseEvent::CLICK, _drawerButtonHandlers[i]);
        _drawerButtons[i]->setMouseEnabled(false);
    }
}

void Room2::onKeyholeClick() {
    if (!isSelected(_itemKey)) return;
    inventory().removeItem(_itemKey);
    _keyInLock->setVisible(true);
    _keyhole->setMouseEnabled(false);
    _mainCellDoors->setMouseEnabled(false);
    _mainCellDoorsOpened->setVisible(true);
    _mainChains->setMouseEnabled(true);
    // The timer may outlive the room (finished, or a test torn down): it then does nothing.
    platform::services().timers->setTimeout(CELL_DOORS_DELAY_MS,
                                            runtime::whileAlive(shared_from_this(), [this] { onCellDoorsOpened(); }));
}

void Room2::onCellDoorsOpened() {
    SoundManager::play(SOUND_OPEN_CEIL_DOORS);
    setActiveScene(_sceneMain);
}

void Room2::onChainsClick() {
    inventory().addItem(_itemChains);
    _chains->setVisible(false);
    _mainChainsPicture->setVisible(false);
    _mainCellDoorsOpened->setVisible(false);
    _mainChains->setMouseEnabled(false);
}

void Room2::onBayClick() {
    if (!isSelected(_itemChains)) return;
    inventory().removeItem(_itemChains);
    _sword->setVisible(true);
    _bay->setVisible(false);
    _bayZoomBroken->setVisible(true);
    _mainBayDoorsBroken->setVisible(true);
    SoundManager::play(SOUND_WOOD_BREAK);
}

void Room2::onChestClick() {
    if (!isSelected(_itemSword)) return;
    inventory().removeItem(_itemSword);
    _chest->setMouseEnabled(false);
    _chestOpened->setVisible(true);
    _hook->setVisible(true);
    SoundManager::play(SOUND_HIT_METAL);
}

void Room2::onHoleCoverClick() {
    if (!isSelected(_itemHook)) return;
    inventory().removeItem(_itemHook);
    _holeCoverMoved->setVisible(true);
    _hookZoom->setVisible(true);
    _holeCover->setVisible(false);
    _exit->setMouseEnabled(true);
    _mainManholeOpened->setVisible(true);
    SoundManager::play(SOUND_SHAFT_OPEN);
}
