/*
 * Sets up the second room as a chain of locks and runs it from click handlers. The constructor
 * finds the scenes, items and picture parts, hides the pictures of later states and attaches the
 * handlers. A handler that needs an item returns at once if useSelected refuses it; otherwise it
 * changes the close view and the hall's matching pictures in the same call. No progress flags are
 * kept: which nodes are visible, and the alpha of the drawer's buttons, are the state, and
 * brokenInvariants reads the visibility to account for the four items.
 */
#include "levels/Room2.h"

#include "escapes/Inventory.h"
#include "escapes/Puzzles.h"

using escapes::Puzzles;
using runtime::MouseEvent;

Room2::Room2() : LevelRoom(2) {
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

    addScenes(_sceneMain,
              {_sceneShield, _sceneManhole, _sceneDrawer, _sceneChest, _sceneChains, _sceneCellDoors, _sceneBay});

    // Main view: the ways to the close views. The chains in the cell are out of
    // reach until the cell doors are open.
    addWays(_sceneMain, {{"shield", _sceneShield}, {"manhole", _sceneManhole}, {"drawer", _sceneDrawer},
                         {"chest", _sceneChest}, {"cellDoors", _sceneCellDoors}, {"bay", _sceneBay},
                         {"chains", _sceneChains}});
    _mainCellDoors = part(_sceneMain, "cellDoors");
    // The way to the chains is attached above and stays so; onKeyholeClick only has to turn the
    // mouse on for this part.
    _mainChains = inert(part(_sceneMain, "chains"));
    _mainChainsPicture = part(_sceneMain, "_chains");
    _mainCellDoorsOpened = hiddenPart(_sceneMain, "_cellDoorsOpened");
    _mainBayDoorsBroken = hiddenPart(_sceneMain, "_bayDoorsBroken");
    _mainManholeOpened = hiddenPart(_sceneMain, "_manholeOpened");
    _mainDrawerOut = hiddenPart(_sceneMain, "_drawerOut");
    _mainCellEmpty = hiddenPart(_sceneMain, "_cellEmpty");
    _mainChestLidUp = hiddenPart(_sceneMain, "_chestLidUp");
    _mainSword = hiddenPart(_sceneMain, "_swordInBay");

    // Manhole: the exit lies under the cover and opens once the cover is moved.
    _holeCover = onClick(part(_sceneManhole, "holeCover"), [this] { onHoleCoverClick(); });
    _holeCoverMoved = hiddenPart(_sceneManhole, "_holeCoverMoved");
    // The hook left in the moved cover is a named picture: it takes clicks and does nothing.
    _hookZoom = hiddenPart(_sceneManhole, "hookZoom");
    _exit = inert(onClick(part(_sceneManhole, "exit"), [this] { finishRoom(); }));

    // Drawer: sixteen buttons, all dark at first, and the key behind the drawer.
    // Their handlers are kept to be taken off once the drawer is open.
    _drawerButtons = numberedParts(_sceneDrawer, "p", 16);
    // One index ties a button, its stud and its handler together, so the three lists must keep the
    // same order and length.
    _mainStuds = numberedParts(_sceneMain, "_stud", 16);
    for (std::size_t i = 0; i < _drawerButtons.size(); ++i) {
        // Alpha holds a button's state, 0 for dark and 1 for lit. A dark button is not hidden,
        // because it must still take the click that lights it.
        _drawerButtons[i]->setAlpha(0);
        hidden(_mainStuds[i]);
        _drawerButtonHandlers.push_back(_drawerButtons[i]->addEventListener(
            MouseEvent::CLICK, [this, i](runtime::Event&) { onDrawerButtonClick(i); }));
    }
    _drawerKey = takeWhenShown(_sceneDrawer, "key", _itemKey);
    _drawerOpened = hiddenPart(_sceneDrawer, "_drawerOpened");

    // Chest: broken open with the sword, the hook inside.
    _chest = onClick(part(_sceneChest, "chest"), [this] { onChestClick(); });
    _chestOpened = hiddenPart(_sceneChest, "_chestOpened");
    _hook = takeWhenShown(_sceneChest, "hook", _itemHook);

    // Inside the cell.
    _chains = onClick(part(_sceneChains, "chains"), [this] { onChainsClick(); });

    // Cell doors.
    _keyhole = onClick(part(_sceneCellDoors, "keyhole"), [this] { onKeyholeClick(); });
    _keyInLock = hiddenPart(_sceneCellDoors, "_key");

    // Bay: the doors hide the sword until the chains pull them apart.
    _bay = onClick(part(_sceneBay, "bay"), [this] { onBayClick(); });
    _sword = hiddenPart(_sceneBay, "sword");
    take(_sword, _itemSword, {_mainSword});
    _bayZoomBroken = hiddenPart(_sceneBay, "_bayZoomBroken");
}

Room2::~Room2() = default;

// Flips one button, copies its state to the hall's stud, then tests the whole panel again, so the
// order of the clicks does not matter. With the eight right buttons and p2 lit the drawer stays
// shut; a click that darkens p2 opens it.
void Room2::onDrawerButtonClick(std::size_t index) {
    runtime::DisplayNode& button = *_drawerButtons[index];
    button.setAlpha(button.alpha() == 1 ? 0 : 1);
    _mainStuds[index]->setVisible(button.alpha() == 1);
    play(SOUND_BUTTON);
    if (!Puzzles::areSpecificSpritesVisible(_drawerButtons, BUTTON_COMBINATION, true)) return;
    show({_drawerKey, _drawerOpened, _mainDrawerOut});
    play(SOUND_CHEST_OPEN);
    // A solved panel must go dead: another solving click would run the show above again and bring
    // back a key already taken.
    for (std::size_t i = 0; i < _drawerButtons.size(); ++i) {
        _drawerButtons[i]->removeEventListener(MouseEvent::CLICK, _drawerButtonHandlers[i]);
        _drawerButtons[i]->setMouseEnabled(false);
    }
}

void Room2::onKeyholeClick() {
    if (!useSelected(_itemKey)) return;
    show({_keyInLock, _mainCellDoorsOpened});
    disable({_keyhole, _mainCellDoors});
    _mainChains->setMouseEnabled(true);
    // The doors' new state is complete before this wait starts; only the sound and the return to
    // the hall are delayed.
    after(CELL_DOORS_DELAY_MS, [this] { onCellDoorsOpened(); });
}

void Room2::onCellDoorsOpened() {
    play(SOUND_OPEN_CEIL_DOORS);
    setActiveScene(_sceneMain);
}

void Room2::onChainsClick() {
    inventory().addItem(_itemChains);
    // The picture of the opened doors gives way to that of the empty cell, and hiding the chains
    // keeps them from being added twice.
    hide({_chains, _mainChainsPicture, _mainCellDoorsOpened});
    show({_mainCellEmpty});
    _mainChains->setMouseEnabled(false);
}

void Room2::onBayClick() {
    if (!useSelected(_itemChains)) return;
    show({_sword, _bayZoomBroken, _mainBayDoorsBroken, _mainSword});
    // Hiding the doors ends their clicks and also tells brokenInvariants that the sword is no
    // longer shut in.
    _bay->setVisible(false);
    play(SOUND_WOOD_BREAK);
}

void Room2::onChestClick() {
    if (!useSelected(_itemSword)) return;
    _chest->setMouseEnabled(false);
    show({_chestOpened, _hook, _mainChestLidUp});
    play(SOUND_HIT_METAL);
}

void Room2::onHoleCoverClick() {
    if (!useSelected(_itemHook)) return;
    show({_holeCoverMoved, _hookZoom, _mainManholeOpened});
    _holeCover->setVisible(false);
    // The exit has had its handler since the constructor; this is the step that lets a click reach
    // finishRoom.
    _exit->setMouseEnabled(true);
    play(SOUND_SHAFT_OPEN);
}

std::vector<std::string> Room2::brokenInvariants() const {
    // Each condition names the times when an item may be absent from the inventory: not yet
    // uncovered, still in its place, or already used. Once the key is taken from the open drawer
    // and is not yet in the lock, its three tests are all false, so it has to be held.
    return lostItems({{_itemKey, _drawerKey->visible() || !_drawerOpened->visible() || _keyInLock->visible()},
                      {_itemChains, _chains->visible() || _bayZoomBroken->visible()},
                      {_itemSword, _sword->visible() || _bay->visible() || _chestOpened->visible()},
                      {_itemHook, _hook->visible() || !_chestOpened->visible() || _holeCoverMoved->visible()}});
}
