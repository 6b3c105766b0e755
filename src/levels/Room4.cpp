/*
 * Sets up the fourth room and runs its locks: some yield to a selected item, one to a code of
 * digits and one to spots clicked in order. Handlers change a close view and the hall's pictures
 * together, and later handlers read that visibility as the room's state. Beside it, _code repeats
 * the digits on show, and two flags cover the time between a click and the callback of its sound,
 * when the pictures alone would not stop a second click. Items needed again are tested with
 * isSelected, while those spent at the click go through useSelected.
 */
#include "levels/Room4.h"

#include "escapes/Inventory.h"

Room4::Room4() : LevelRoom(4) {
    _sceneMain = asset("scenes/SceneMain");
    _sceneHole = asset("scenes/SceneHole");
    _sceneLeftTorch = asset("scenes/SceneLeftTorch");
    _sceneChest = asset("scenes/SceneChest");
    _sceneTable = asset("scenes/SceneTable");
    _sceneTablePuzzle = asset("scenes/SceneTablePuzzle");
    _scenePainting = asset("scenes/ScenePainting");
    _scenePaintingZoom = asset("scenes/ScenePaintingZoom");
    _sceneRightTorch = asset("scenes/SceneRightTorch");

    _itemTorch = asset("items/ItemTorch");
    _itemTorchLit = asset("items/ItemTorchLit");
    _itemKey = asset("items/ItemKey");
    _itemBlade = asset("items/ItemBlade");
    _itemGrip = asset("items/ItemGrip");
    _itemSword = asset("items/ItemSword");
    _itemKeyDoor = asset("items/ItemKeyDoor");

    // Two close views lead back to another close view rather than the hall.
    addScene(_sceneMain);
    addScene(_sceneHole, _sceneMain);
    addScene(_sceneLeftTorch, _sceneMain);
    addScene(_sceneChest, _sceneMain);
    addScene(_sceneTable, _sceneMain);
    addScene(_sceneTablePuzzle, _sceneTable);
    addScene(_scenePainting, _sceneMain);
    addScene(_scenePaintingZoom, _scenePainting);
    addScene(_sceneRightTorch, _sceneMain);
    setActiveScene(_sceneMain);

    inventory().defineCombination(_itemGrip, _itemBlade, _itemSword);

    // Main view.
    addWays(_sceneMain, {{"hole", _sceneHole}, {"leftTorch", _sceneLeftTorch}, {"chest", _sceneChest},
                         {"desk", _sceneTable}, {"rightTorch", _sceneRightTorch}});
    onClick(part(_sceneMain, "painting"), [this] { onPaintingClick(); });
    onClick(part(_sceneMain, "door"), [this] { onDoorClick(); });
    take(part(_sceneMain, "torch"), _itemTorch);
    _mainSword = part(_sceneMain, "_sword");
    _mainPictureMoved = hiddenPart(_sceneMain, "_pictureMoved");
    _mainSwordInWall = hiddenPart(_sceneMain, "_swordInWall");
    _mainLit = hiddenPart(_sceneMain, "_lit");
    // This picture and the four below are children of the hall's clickable parts, so a part has to
    // stay visible for its picture to be seen.
    _mainChestOpen = hiddenPart(part(_sceneMain, "chest"), "_chestOpen");
    _mainDeskChestOpen = hiddenPart(part(_sceneMain, "desk"), "_deskChestOpen");
    _mainDoorOpen = hiddenPart(part(_sceneMain, "door"), "_doorOpen");
    _mainHoleCleared = hiddenPart(part(_sceneMain, "hole"), "_holeCleared");
    _mainHoleKey = hiddenPart(part(_sceneMain, "hole"), "_holeKey");

    // Hole: the darkness lies over the key until a flame drives it off.
    _darkness = onClick(part(_sceneHole, "darkness"), [this] { onDarknessClick(); });
    // The key can be taken from the start and is not hidden; the darkness lying over it is what
    // keeps it out of reach.
    take(part(_sceneHole, "key"), _itemKey, {_mainHoleKey});

    // Left wall torch: it lights the carried torch.
    onClick(part(_sceneLeftTorch, "torch"), [this] { onWallTorchLeftClick(); });

    // Chest.
    _chest = onClick(part(_sceneChest, "chest"), [this] { onChestClick(); });
    _chestOpen = hiddenPart(_sceneChest, "_open");
    _blade = takeWhenShown(_sceneChest, "blade", _itemBlade);

    // Desk: the small chest leads to its code lock while it is shut.
    _tableChest = onClick(part(_sceneTable, "chest"), [this] {
        // The member is read when the click comes, not when the handler is made, so it may be
        // assigned further down.
        if (!_tableOpenChest->visible()) setActiveScene(_sceneTablePuzzle);
    });
    _tableOpenChest = hiddenPart(_sceneTable, "_openChest");
    _doorKey = takeWhenShown(_sceneTable, "doorKey", _itemKeyDoor);
    take(part(_sceneTable, "handle"), _itemGrip, {_mainSword});

    // Code lock.
    for (int k = 0; k < CODE_LENGTH; ++k) {
        // Each place of the code has ten pictures, named by place and then digit: n07 is the 7 of
        // place 0.
        for (int d = 0; d < 10; ++d)
            _digits[k][d] = inert(part(_sceneTablePuzzle, "n" + std::to_string(k) + std::to_string(d)));
        _codeButtons.push_back(onClick(part(_sceneTablePuzzle, "button" + std::to_string(k)),
                                       [this, k] { onCodeButtonClick(k); }));
        // This must follow the loop that fills the place's ten pictures, since showDigit goes
        // through them all. It also sets _code to match the 0 on show.
        showDigit(k, 0);
    }

    // Painting: five spots, dark at first; the hole behind it is hidden.
    _spots = numberedParts(_scenePainting, "glow", SPOT_COUNT, 0);
    for (const Ref& spot : _spots) spot->setAlpha(SPOT_DARK);
    onEachClick(_spots, [this](std::size_t i) { onSpotClick(static_cast<int>(i)); });
    _paintingHole = hiddenPart(_scenePainting, "hole");
    goTo(_paintingHole, _scenePaintingZoom);
    _paintingMoved = hiddenPart(_scenePainting, "_moved");
    _zoomHole = onClick(part(_scenePaintingZoom, "hole"), [this] { onSwordHoleClick(); });
    _zoomLiquid = hiddenPart(_scenePaintingZoom, "_liquid");

    // Right wall torch.
    _rightTorch = onClick(part(_sceneRightTorch, "torch"), [this] { onWallTorchRightClick(); });
    _rightTorchLit = hiddenPart(_sceneRightTorch, "_lit");
}

Room4::~Room4() = default;

// The one place where digits change, so that the picture and _code cannot drift apart. Neither
// argument is checked: the position must be below CODE_LENGTH and the digit from 0 to 9.
void Room4::showDigit(int position, int digit) {
    for (const Ref& node : _digits[position]) {
        node->setVisible(false);
        node->setMouseEnabled(false);
    }
    _digits[position][digit]->setVisible(true);
    _code[position] = digit;
}

void Room4::onCodeButtonClick(int position) {
    // The digit goes up by one and wraps: 8 becomes 9, and 9 becomes (9 + 1) % 10 = 0.
    showDigit(position, (_code[position] + 1) % 10);
    play(SOUND_BUTTON);
    if (_code != SOLUTION) return;
    // With the buttons gone the code cannot be turned away and solved again, which would show the
    // door key a second time.
    for (const Ref& button : _codeButtons) button->setVisible(false);
    show({_tableOpenChest, _doorKey, _mainDeskChestOpen});
    _tableChest->setVisible(false);
    setActiveScene(_sceneTable);
    play(SOUND_CHEST_OPEN);
}

// Accepts a spot only if all the spots before it are lit, so the lit spots are themselves the
// record of progress. With 0 and 1 lit, a click on 3 finds 2 dark, darkens them all and does not
// light 3. Clicking a lit spot again changes nothing until the last one is reached.
void Room4::onSpotClick(int spot) {
    for (int i = 0; i < spot; ++i) {
        // The test needs SPOT_DARK below 0.5 and SPOT_LIT at 0.5 or above.
        if (_spots[i]->alpha() < 0.5) {
            for (const Ref& s : _spots) s->setAlpha(SPOT_DARK);
            return;
        }
    }
    _spots[spot]->setAlpha(SPOT_LIT);
    // Reaching the last spot here means the loop found all the others lit, so no further check is
    // needed.
    if (spot != SPOT_COUNT - 1) return;
    _paintingMoved->setVisible(true);
    for (const Ref& s : _spots) s->setVisible(false);
    show({_paintingHole, _mainPictureMoved});
    play(SOUND_PAINTING_REMOVE);
}

// Once the sword is in the wall the painting leads straight to the hole's close view, skipping the
// spots.
void Room4::onPaintingClick() { setActiveScene(_zoomLiquid->visible() ? _scenePaintingZoom : _scenePainting); }

void Room4::onDoorClick() {
    if (_doorOpening || !isSelected(_itemKeyDoor)) return;
    _doorOpening = true;
    // The door is seen open while it swings, before the room is left.
    _mainDoorOpen->setVisible(true);
    // The door key is not removed, which is why brokenInvariants has no case for a used one.
    play(SOUND_DOORS_OPEN, [this] { finishRoom(); });
}

void Room4::onWallTorchLeftClick() {
    if (!useSelected(_itemTorch)) return;
    play(SOUND_FIRE_LIT, [this] { inventory().addItem(_itemTorchLit); });
}

void Room4::onDarknessClick() {
    // The lit torch is only tested, not used up, because the right wall torch needs it as well;
    // the two can be done in either order.
    if (!isSelected(_itemTorchLit)) return;
    _darkness->setVisible(false);
    show({_mainHoleCleared, _mainHoleKey});
    play(SOUND_FIRE_LIT);
}

void Room4::onWallTorchRightClick() {
    if (!isSelected(_itemTorchLit)) return;
    _rightTorch->setVisible(false);
    show({_rightTorchLit, _mainLit});
}

void Room4::onChestClick() {
    if (_chestUnlocking || !isSelected(_itemKey)) return;
    _chestUnlocking = true;  // one unlock, however often the padlock is clicked while it turns
    play(SOUND_PADLOCK_UNLOCK, [this] { onChestUnlocked(); });
}

void Room4::onChestUnlocked() {
    // The key leaves the inventory in the same call that shows the open chest. Removed at the
    // click, it would count as lost while the padlock's sound plays.
    inventory().removeItem(_itemKey);
    _chest->setVisible(false);
    show({_chestOpen, _blade, _mainChestOpen});
    play(SOUND_OLD_CHEST_OPEN);
}

void Room4::onSwordHoleClick() {
    if (!useSelected(_itemSword)) return;
    _zoomHole->setVisible(false);
    show({_zoomLiquid, _mainSwordInWall});
    // The way back has to change along with onPaintingClick: the hall now opens this view
    // directly, so leaving it should not pass through the painting's view.
    changeBackScene(_scenePaintingZoom, _sceneMain);
    play(SOUND_SWORD_INSERT);
}

// The torch is left out: lit, it is never used up, and the darkness over the
// key shows whether it was needed.
std::vector<std::string> Room4::brokenInvariants() const {
    // Blade and grip are used once they are the sword, held or set in the wall.
    const bool swordMade = inventory().hasItem(_itemSword) || _zoomLiquid->visible();
    // Each item is paired with the cases in which it need not be held. The blade, for one, may be
    // in the open chest, still shut in, or part of the sword; if none of these is true, the
    // inventory must have it.
    return lostItems({{_itemKey, part(_sceneHole, "key")->visible() || _chestOpen->visible()},
                      {_itemBlade, _blade->visible() || !_chestOpen->visible() || swordMade},
                      {_itemGrip, part(_sceneTable, "handle")->visible() || swordMade},
                      {_itemKeyDoor, _doorKey->visible() || !_tableOpenChest->visible()}});
}
