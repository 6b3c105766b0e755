/*
 * Wires a chain of puzzles in which each solved step frees the next: sulfur, wood and water make
 * the acid, the acid opens the hearth, and the box and cupboard key found beyond it lead to the
 * exit key. The constructor binds clicks to handlers, which test the selected item, show hidden
 * pictures and enable the next click target. Progress lives in the visibility and mouse state of
 * those pictures, which later handlers and brokenInvariants read back. A change to what is shown
 * or clickable is therefore a change to the puzzle's state.
 */
#include "levels/Room11.h"

#include "escapes/Actions.h"
#include "escapes/Inventory.h"

using escapes::Actions;

// The order of the blocks matters. Scenes come first because parts are looked up inside them, and
// the main view's pictures come before the close-ups because _mainSulfurPieces and _mainTableAcid
// are handed to take further down and must already be set.
Room11::Room11() : LevelRoom(11) {
    _sceneMain = asset("scenes/SceneMain");
    _sceneBrokenSulfur = asset("scenes/SceneBrokenSulfur");
    _sceneBurningWood = asset("scenes/SceneBurningWood");
    _sceneCook = asset("scenes/SceneCook");
    _sceneExit = asset("scenes/SceneExit");
    _sceneHiddenRoom = asset("scenes/SceneHiddenRoom");
    _sceneHole = asset("scenes/SceneHole");
    _sceneRock = asset("scenes/SceneRock");
    _sceneShelf = asset("scenes/SceneShelf");
    _sceneShelfWater = asset("scenes/SceneShelfWater");
    _sceneShovelBottom = asset("scenes/SceneShovelBottom");
    _sceneTable = asset("scenes/SceneTable");
    _sceneTree = asset("scenes/SceneTree");
    _scenePosterZoom = asset("scenes/ScenePosterZoom");

    _itemShovelTop = asset("items/ItemShovetTop");
    _itemShovelBottom = asset("items/ItemShovelBottom");
    _itemShovel = asset("items/ItemShovel");
    _itemRock = asset("items/ItemRock");
    _itemSulfur = asset("items/ItemSulfur");
    _itemWood = asset("items/ItemWood");
    _itemWater = asset("items/ItemWater");
    _itemAcid = asset("items/ItemAcid");
    _itemBox = asset("items/ItemBox");
    _itemShelfBoxKey = asset("items/ItemShelfBoxKey");
    _itemExitKey = asset("items/ItemExitKey");

    // The root room lies behind the hearth, and its two close-ups behind it.
    addScene(_sceneMain);
    for (const Ref& view : {_sceneBrokenSulfur, _sceneBurningWood, _sceneCook, _sceneExit}) addScene(view, _sceneMain);
    // No entry in addWays leads to this view. The cauldron's click handler opens it, and only once
    // the acid has been poured.
    addScene(_sceneHiddenRoom, _sceneCook);
    addScene(_sceneHole, _sceneHiddenRoom);
    for (const Ref& view : {_sceneRock, _sceneShelf, _sceneShelfWater, _sceneShovelBottom, _sceneTable})
        addScene(view, _sceneMain);
    addScene(_sceneTree, _sceneHiddenRoom);
    setActiveScene(_sceneMain);

    inventory().defineCombination(_itemShovelTop, _itemShovelBottom, _itemShovel);

    // Main view.
    addWays(_sceneMain, {{"rock", _sceneRock}, {"brokenSulfur", _sceneBrokenSulfur}, {"cook", _sceneCook},
                         {"burningWood", _sceneBurningWood}, {"shelf", _sceneShelf},
                         {"shelfWater", _sceneShelfWater}, {"table", _sceneTable},
                         {"shovelBottom", _sceneShovelBottom}});
    // The poster is shown as a zoom, so it is not among the views registered with addScene above.
    zoomOnClick(part(_sceneMain, "poster"), _scenePosterZoom);
    onClick(part(_sceneMain, "exit"), [this] { onExitClick(); });
    _mainShovelTop = part(_sceneMain, "shovelTop");
    take(_mainShovelTop, _itemShovelTop);
    _mainExit = hiddenPart(_sceneMain, "_exit");
    _mainSulfurDust = hiddenPart(_sceneMain, "_sulfurDust");
    _mainSulfurPieces = hiddenPart(_sceneMain, "_sulfurPieces");
    _mainWoodTaken = hiddenPart(_sceneMain, "_woodTaken");
    _mainTableSulfur = hiddenPart(_sceneMain, "_tableSulfur");
    _mainTableFire = hiddenPart(_sceneMain, "_tableFire");
    _mainTableWater = hiddenPart(_sceneMain, "_tableWater");
    _mainTableAcid = hiddenPart(_sceneMain, "_tableAcid");
    _mainCookOpen = hiddenPart(_sceneMain, "_cookOpen");
    _mainShelfOpen = hiddenPart(_sceneMain, "_shelfOpen");
    _mainShelfBox = hiddenPart(_sceneMain, "_shelfBox");
    _mainShelfBoxOpen = hiddenPart(_sceneMain, "_shelfBoxOpen");

    // The close-ups of the things lying about: each goes from the main view too.
    _shovelBottom = part(_sceneShovelBottom, "shovelBottom");
    take(_shovelBottom, _itemShovelBottom, {part(_sceneMain, "_shovelBottom")});
    _rock = part(_sceneRock, "rock");
    take(_rock, _itemRock, {part(_sceneMain, "_rock")});
    _water = part(_sceneShelfWater, "water");
    take(_water, _itemWater, {part(_sceneMain, "_waterOnShelf")});
    // The fire basket stays: the main view draws it again without the branch.
    _burningWood = part(_sceneBurningWood, "burningWood");
    take(_burningWood, _itemWood);
    // The list given to take holds pictures that disappear with the item. Here a picture has to
    // appear instead, so the same click gets a second handler.
    onClick(_burningWood, [this] { _mainWoodTaken->setVisible(true); });

    // Sulfur crate: the rock breaks the lump into pieces to take.
    _sulfur = onClick(part(_sceneBrokenSulfur, "sulfur"), [this] { onSulfurClick(); });
    _brokenSulfurDust = hiddenPart(_sceneBrokenSulfur, "_brokenSulfur");
    _brokenSulfur = hiddenPart(_sceneBrokenSulfur, "brokenSulfur");
    // The dust pictures are left out of this list, so they stay in both views after the pieces are
    // taken.
    take(_brokenSulfur, _itemSulfur, {part(_sceneMain, "_sulfur"), _mainSulfurPieces});

    // Table: the three ingredients, in any order, make the acid.
    onClick(part(_sceneTable, "leftBottle"), [this] { onLeftBottleClick(); });
    onClick(part(_sceneTable, "woodSpot"), [this] { onWoodSpotClick(); });
    _waterSpot = onClick(part(_sceneTable, "waterSpot"), [this] { onWaterSpotClick(); });
    _tableSulfur = hiddenPart(_sceneTable, "_sulfur");
    _tableWood = hiddenPart(_sceneTable, "_wood");
    _tableWater = hiddenPart(_sceneTable, "_water");
    _acid = hiddenPart(_sceneTable, "acid");
    take(_acid, _itemAcid, {_mainTableAcid});

    // Hearth: the acid eats the iron door, the way into the root room.
    onClick(part(_sceneCook, "cauldron"), [this] { onCauldronClick(); });
    _cauldronAcid = hiddenPart(_sceneCook, "_cook");

    // Exit.
    onClick(part(_sceneExit, "key"), [this] { onExitKeyholeClick(); });
    _exitKeyInLock = hiddenPart(_sceneExit, "_key");
    _exitDoorOpen = hiddenPart(_sceneExit, "_doorOpen");

    // Root room.
    addWays(_sceneHiddenRoom, {{"digSpot", _sceneHole}, {"tree", _sceneTree}});
    _hiddenHole = hiddenPart(_sceneHiddenRoom, "_hole");
    _hiddenTreeOpen = hiddenPart(_sceneHiddenRoom, "_open");
    // Filled in the same numbering as _sticks below, so one index means the same twig in both
    // views.
    _hiddenSticks = numberedClips(_sceneHiddenRoom, "_s", STICK_COUNT);

    // The mound: dug with the whole shovel, it gives the box.
    _digHole = onClick(part(_sceneHole, "digHole"), [this] { onDigHoleClick(); });
    _holeOpen = hiddenPart(_sceneHole, "_open");
    _box = takeWhenShown(_sceneHole, "box", _itemBox);

    // The tree: seven twigs to set right, then the panel opens on the cupboard's key.
    _sticks = numberedClips(_sceneTree, "s", STICK_COUNT);
    onEachClick(_sticks, [this](std::size_t i) { onStickClick(i); });
    _treeHoleOpen = hiddenPart(_sceneTree, "_holeOpen");
    _shelfBoxKey = takeWhenShown(_sceneTree, "key", _itemShelfBoxKey);

    // Cupboard: locked; open, it takes the box, which opens on the exit key.
    _keyhole = onClick(part(_sceneShelf, "keyhole"), [this] { onKeyholeClick(); });
    _shelfKeyInLock = hiddenPart(_sceneShelf, "_shelfKey");
    _shelfOpen = hiddenPart(_sceneShelf, "_open");
    // Inert until the cupboard has opened; the box picture below likewise waits until the box has
    // been put in.
    _boxSpot = inert(onClick(part(_sceneShelf, "boxSpot"), [this] { onBoxSpotClick(); }));
    _boxPlaced = hiddenPart(_sceneShelf, "_boxPlaced");
    _boxOpen = hiddenPart(_sceneShelf, "_boxOpen");
    _placedBox = inert(onClick(part(_sceneShelf, "box"), [this] { onBoxClick(); }));
    _exitKey = takeWhenShown(_sceneShelf, "key", _itemExitKey);
}

Room11::~Room11() = default;

// The same click serves two stages: it leads to the door's close-up until the exit key has been
// used, and after that it ends the room.
void Room11::onExitClick() {
    if (_mainExit->visible()) {
        finishRoom();
        return;
    }
    setActiveScene(_sceneExit);
}

void Room11::onSulfurClick() {
    if (!useSelected(_itemRock)) return;
    // This is also the lasting record that the lump is broken: brokenInvariants reads it, so
    // nothing else may enable or disable the lump's clicks.
    _sulfur->setMouseEnabled(false);
    show({_brokenSulfur, _brokenSulfurDust, _mainSulfurDust, _mainSulfurPieces});
    play(SOUND_STONE_BREAK);
}

void Room11::onLeftBottleClick() {
    if (!useSelected(_itemSulfur)) return;
    // The picture must be shown before checkCompound runs, since that method counts an ingredient
    // as added by its visibility. The wood and water handlers keep the same order.
    show({_tableSulfur, _mainTableSulfur});
    checkCompound();
    play(SOUND_SULFUR_PUT);
}

void Room11::onWoodSpotClick() {
    if (!useSelected(_itemWood)) return;
    show({_tableWood, _mainTableFire});
    checkCompound();
    play(SOUND_FIRE_LIT);
}

void Room11::onWaterSpotClick() {
    if (!useSelected(_itemWater)) return;
    show({_tableWater, _mainTableWater});
    // The hidden spot records that water was used. _tableWater cannot serve for that, because it
    // is hidden again when the acid forms.
    _waterSpot->setVisible(false);
    checkCompound();
    play(SOUND_PUT_GLASS_HEAVY);
}

// On the third ingredient, whichever it is, the water turns to acid a moment later.
void Room11::checkCompound() {
    if (!_tableSulfur->visible() || !_tableWood->visible() || !_tableWater->visible()) return;
    // Hiding the water here also means the test above cannot pass again, so the acid is made once.
    after(COMPOUND_MS, [this] {
        hide({_tableWater, _mainTableWater});
        show({_acid, _mainTableAcid});
    });
}

// Pouring the acid does not move the player. It takes a further click, which finds _cauldronAcid
// visible, to go through.
void Room11::onCauldronClick() {
    if (useSelected(_itemAcid)) {
        show({_cauldronAcid, _mainCookOpen});
        play(SOUND_LIQUID_POUR);
    } else if (_cauldronAcid->visible()) {
        setActiveScene(_sceneHiddenRoom);
    }
}

void Room11::onDigHoleClick() {
    if (!useSelected(_itemShovel)) return;
    // Besides stopping further digging, this marks the mound as dug for brokenInvariants.
    _digHole->setMouseEnabled(false);
    show({_hiddenHole, _holeOpen, _box});
    play(SOUND_SHOVEL);
}

// A click turns a twig a quarter on, from its last frame back to its first.
void Room11::onStickClick(std::size_t index) {
    runtime::Clip& stick = *_sticks[index];
    // With four frames, a twig on frame 3 asks for (3 + 1) % 5 = 4, and one on frame 4 asks for (4
    // + 1) % 5 = 0, which has to land on the first frame for the twig to wrap.
    stick.gotoAndStop((stick.currentFrame() + 1) % (stick.totalFrames() + 1));
    // The frame is read back after the move rather than computed again, so both pictures show
    // where the twig really stopped.
    _hiddenSticks[index]->gotoAndStop(stick.currentFrame());  // the root room sees it turn too
    play(SOUND_PLANT);
    if (!Actions::isRightCombination(_sticks)) return;
    // Once solved, the twigs are frozen, so a stray click can neither spoil the setting nor run
    // the reveal again.
    for (const ClipRef& s : _sticks) s->setMouseEnabled(false);
    show({_treeHoleOpen, _shelfBoxKey, _hiddenTreeOpen});
    play(SOUND_STONE_DRAWER);
}

// Opens the cupboard in two steps: the key goes in at once, and the door follows from the callback
// given to the unlocking sound.
void Room11::onKeyholeClick() {
    if (!useSelected(_itemShelfBoxKey)) return;
    // Disabled before the sound starts, so a click while it plays cannot start the opening twice.
    _keyhole->setMouseEnabled(false);
    _shelfKeyInLock->setVisible(true);
    play(SOUND_PADLOCK_UNLOCK, [this] {
        show({_shelfOpen, _mainShelfOpen});
        // Enabled together with the open door, so the box cannot be placed while the cupboard
        // still looks shut.
        _boxSpot->setMouseEnabled(true);
        play(SOUND_CLOSET_OPEN);
    });
}

void Room11::onBoxSpotClick() {
    if (!useSelected(_itemBox)) return;
    _boxSpot->setMouseEnabled(false);
    show({_boxPlaced, _mainShelfBox});
    _placedBox->setMouseEnabled(true);
    play(SOUND_WOOD_PLACE_SOFT);
}

// Needs no item. The click can arrive only after onBoxSpotClick has enabled the placed box, and it
// works once.
void Room11::onBoxClick() {
    show({_boxOpen, _mainShelfBoxOpen, _exitKey});
    _placedBox->setMouseEnabled(false);
    play(SOUND_CHEST_OPEN);
}

void Room11::onExitKeyholeClick() {
    if (!useSelected(_itemExitKey)) return;
    // Showing _mainExit does more than redraw the main view: onExitClick tests it to decide that
    // the room can be finished.
    show({_exitKeyInLock, _mainExit, _exitDoorOpen});
    // The player sees the open door for a moment, then returns to the main view, where another
    // click on the exit leaves the room.
    after(EXIT_RETURN_MS, [this] { setActiveScene(_sceneMain); });
    play(SOUND_DOORS_OPEN);
}

// The twigs wrap round, so they can always be set right again; only the items
// can be lost.
std::vector<std::string> Room11::brokenInvariants() const {
    const bool dug = !_digHole->mouseEnabled();
    // While a half still lies about or is held, the whole shovel is not missing but merely not
    // made yet.
    const bool shovelHalfAbout = _mainShovelTop->visible() || _shovelBottom->visible() ||
                                 inventory().hasItem(_itemShovelTop) || inventory().hasItem(_itemShovelBottom);
    // Joining the halves uses them up, so a held shovel accounts for both. After digging the
    // shovel may be gone too, and dug then accounts for all three items.
    const bool shovelMadeOrUsed = inventory().hasItem(_itemShovel) || dug;
    const bool sulfurBroken = !_sulfur->mouseEnabled();
    // Sulfur and wood stay visible on the table, but the water does not, so its part is judged by
    // the hidden spot.
    const bool compoundMade = _tableSulfur->visible() && _tableWood->visible() && !_waterSpot->visible();
    // Each item is paired with the condition under which it may be absent from the inventory: not
    // yet obtainable, still lying in view, or already used. For the sulfur these are the whole
    // lump, the visible pieces and the sulfur on the table. A new place where an item can be or be
    // spent needs its own term here, or the item would count as lost.
    return lostItems({{_itemShovelTop, _mainShovelTop->visible() || shovelMadeOrUsed},
                      {_itemShovelBottom, _shovelBottom->visible() || shovelMadeOrUsed},
                      {_itemShovel, shovelHalfAbout || dug},
                      {_itemRock, _rock->visible() || sulfurBroken},
                      {_itemSulfur, !sulfurBroken || _brokenSulfur->visible() || _tableSulfur->visible()},
                      {_itemWood, _burningWood->visible() || _tableWood->visible()},
                      {_itemWater, _water->visible() || !_waterSpot->visible()},
                      {_itemAcid, !compoundMade || _acid->visible() || _cauldronAcid->visible()},
                      {_itemBox, !dug || _box->visible() || _boxPlaced->visible()},
                      {_itemShelfBoxKey, !_treeHoleOpen->visible() || _shelfBoxKey->visible() ||
                                             _shelfKeyInLock->visible()},
                      {_itemExitKey, !_boxOpen->visible() || _exitKey->visible() || _exitKeyInLock->visible()}});
}
