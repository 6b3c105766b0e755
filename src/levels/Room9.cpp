/*
 * Wires up a room in which progress is held by the scene nodes themselves: visibility, alpha, clip
 * frame and mouse input, with no separate state variables. The main chain runs from the ball,
 * which gathers the stars, to the left shelf, the stone box, the key, the keyhole and the doors. A
 * side chain runs from the cupboard's disk to the table lid, the wheel lock and the parchment. The
 * constructor finds the nodes and attaches the handlers; these then reveal the next step and
 * update the room view's small copies. brokenInvariants reads the same nodes back to tell where an
 * item should be.
 */
#include "levels/Room9.h"

#include "escapes/Actions.h"
#include "escapes/Inventory.h"
#include "escapes/Puzzles.h"

using escapes::Actions;
using escapes::Puzzles;

Room9::Room9() : LevelRoom(9) {
    _sceneMain = asset("scenes/SceneMain");
    _sceneBall = asset("scenes/SceneBall");
    _sceneKeyhole = asset("scenes/SceneKeyhole");
    _sceneRightShelf = asset("scenes/SceneRightShelf");
    _sceneStraightShelf = asset("scenes/SceneStraightShelf");
    _sceneWindow = asset("scenes/SceneWindow");
    _sceneTable = asset("scenes/SceneTable");
    _sceneShelfChest = asset("scenes/SceneShelfChest");
    _sceneInTablePuzzle = asset("scenes/SceneInTablePuzzle");

    _itemBall = asset("items/ItemBall");
    // Holds the ball after the stars are gathered; onStarsClick swaps it in for _itemBall.
    _itemBallStairs = asset("items/ItemBallStars");
    _itemKey = asset("items/ItemKey");
    _itemDisk = asset("items/ItemDisk");
    _itemBook2 = asset("items/ItemBook2");
    _itemBook3 = asset("items/ItemBook3");
    _itemParchment = asset("items/ItemParchment");
    _itemBook2Zoom = asset("items/ItemBook2Zoom");
    _itemBook3Zoom = asset("items/ItemBook3Zoom");
    _itemParchmentZoom = asset("items/ItemParchmentZoom");

    // _sceneShelfChest and _sceneInTablePuzzle are not in this list; they are attached through
    // zoomOnClick on the box and the table's chest.
    addScenes(_sceneMain,
              {_sceneBall, _sceneKeyhole, _sceneRightShelf, _sceneStraightShelf, _sceneWindow, _sceneTable});

    // Main view.
    addWays(_sceneMain, {{"ball", _sceneBall}, {"rightShelf", _sceneRightShelf}, {"straightShelf", _sceneStraightShelf},
                         {"window", _sceneWindow}, {"keyhole", _sceneKeyhole}, {"table", _sceneTable}});
    _leftShelf = onClick(part(_sceneMain, "leftShelf"), [this] { onLeftShelfClick(); });
    _box = inert(part(_sceneMain, "box"));
    zoomOnClick(_box, _sceneShelfChest, false);
    // The click handler checks nothing before finishing the room, so mouse input is the only gate.
    // onKeyholeClick opens it.
    _doors = inert(onClick(part(_sceneMain, "doors"), [this] { finishRoom(); }));
    _wallOpen = hiddenPart(_sceneMain, "_wallOpen");
    _ballLight = hiddenPart(_sceneMain, "_ballLight");
    // The room view follows what the close views change.
    _mainStars = numberedParts(part(_sceneMain, "window"), "_star", STAR_COUNT);
    _mainBoxOpen = hiddenPart(_sceneMain, "_boxOpen");
    // Must be set before the right shelf is wired, since the small copy of the disk is looked up
    // inside this node. _mainBoxOpen and _mainTableDrawer have the same role for the key and the
    // parchment.
    _mainCupboardOpen = hiddenPart(_sceneMain, "_cupboardOpen");
    _mainDiskPlaced = hiddenPart(_sceneMain, "_diskPlaced");
    _mainTableDrawer = hiddenPart(_sceneMain, "_tableDrawer");
    _mainBoxStones = numberedParts(part(_sceneMain, "box"), "_dot", PUZZLE_BUTTON_COUNT);
    // These copies are switched by alpha, as the box's own stones are, so onPuzzleButtonClick can
    // pass the value straight across.
    for (const auto& stone : _mainBoxStones) stone->setAlpha(0);

    // The ball, close up: taking it also takes it off the floor of the main view.
    take(part(_sceneBall, "ball"), _itemBall, {part(_sceneMain, "_ball"), part(_sceneMain, "ball")});

    // Keyhole.
    _keyhole = onClick(part(_sceneKeyhole, "keyhole"), [this] { onKeyholeClick(); });
    _keyInLock = hiddenPart(_sceneKeyhole, "_key");
    _keyholeWallSlid = hiddenPart(_sceneKeyhole, "_wallSlid");

    // Right shelf: the cupboard opens on the disk; the blue book stands beside it.
    _shelf = onClick(part(_sceneRightShelf, "shelf"), [this] { onShelfClick(); });
    _shelfOpen = hiddenPart(_sceneRightShelf, "_shelfOpen");
    _disk = hiddenPart(_sceneRightShelf, "disk");
    take(_disk, _itemDisk, {part(_mainCupboardOpen, "_cupboardDisk")});
    take(part(_sceneRightShelf, "book"), _itemBook2, {part(_sceneMain, "_blueBook")}, _itemBook2Zoom, SOUND_PAPER);

    // Straight shelf.
    take(part(_sceneStraightShelf, "book"), _itemBook3, {part(part(_sceneMain, "straightShelf"), "_greenBook")},
         _itemBook3Zoom, SOUND_PAPER);

    // Window: the four stars, collected in order with the ball.
    _stars = onClick(part(_sceneWindow, "stars"), [this] { onStarsClick(); });
    _starNodes = numberedParts(_stars, "_s", STAR_COUNT);

    // Table: the disk opens the lid over the wheel lock.
    _hole = onClick(part(_sceneTable, "hole"), [this] { onHoleClick(); });
    _tableOpen = hiddenPart(_sceneTable, "_tableOpen");
    // Takes no clicks until onHoleClick has used the disk, which keeps the wheel lock's close view
    // out of reach.
    _chest = inert(part(_sceneTable, "chest"));
    _tableDiskInHole = hiddenPart(_sceneTable, "_diskInHole");
    // Paired by index with _puzzleNumbers: wheel i shows the frame of number i.
    _tableWheels = numberedClips(_chest, "_wheel", PUZZLE_NUMBER_COUNT);
    _tableDrawerOut = hiddenPart(_chest, "_drawerOut");
    zoomOnClick(_chest, _sceneInTablePuzzle, false);

    // The box: 24 stones, all dark; they stay live after the box has opened.
    _puzzleButtons = alphaButtons(_sceneShelfChest, "p", PUZZLE_BUTTON_COUNT,
                                  [this](runtime::DisplayNode& b) { onPuzzleButtonClick(b); });
    _chestOpen = hiddenPart(_sceneShelfChest, "_chestOpen");
    _key = hiddenPart(_sceneShelfChest, "key");
    take(_key, _itemKey, {part(_mainBoxOpen, "_boxKey")});

    // The wheel lock in the table.
    _puzzleNumbers = numberedClips(_sceneInTablePuzzle, "number", PUZZLE_NUMBER_COUNT);
    onEachClick(_puzzleNumbers, [this](std::size_t i) { onPuzzleNumberClick(i); });
    _drawer = hiddenPart(_sceneInTablePuzzle, "_drawer");
    _parchment = hiddenPart(_sceneInTablePuzzle, "parchment");
    take(_parchment, _itemParchment,
         {part(_tableDrawerOut, "_drawerParchment"), part(_mainTableDrawer, "_tableParchment")}, _itemParchmentZoom,
         SOUND_PAPER);
}

Room9::~Room9() = default;

void Room9::onStarsClick() {
    // Only tests the selection, because the same ball is needed for several clicks. It leaves the
    // inventory with the last star.
    if (!isSelected(_itemBall)) return;
    for (int i = 0; i < STAR_COUNT; ++i) {
        // Skips stars already gathered, so each click takes the first one left. With indexes 0 and
        // 1 hidden, the third click takes index 2 and returns.
        if (!_starNodes[i]->visible()) continue;
        hide({_starNodes[i], _mainStars[i]});
        play(SOUND_STAR_COLLECT);
        if (i == STAR_COUNT - 1) {
            // Also serves as a record: brokenInvariants takes disabled input on this node to mean
            // that the ball has become the star ball.
            _stars->setMouseEnabled(false);
            inventory().removeItem(_itemBall);
            inventory().addItem(_itemBallStairs);
            play(SOUND_MAGIC);
        }
        return;
    }
}

void Room9::onLeftShelfClick() {
    if (!useSelected(_itemBallStairs)) return;
    _ballLight->setVisible(true);
    _leftShelf->setMouseEnabled(false);
    _box->setMouseEnabled(true);
    play(SOUND_PUT_GLASS_HEAVY);
}

void Room9::onPuzzleButtonClick(runtime::DisplayNode& button) {
    // Alpha is the stone's state, 1 for lit and 0 for dark, and a click flips it.
    button.setAlpha(button.alpha() == 1 ? 0 : 1);
    // The handler receives the node and not its index, so the index is found by comparing
    // addresses. Both lists must keep the same order for the right small stone to change.
    for (std::size_t i = 0; i < _puzzleButtons.size(); ++i)
        if (_puzzleButtons[i].get() == &button) _mainBoxStones[i]->setAlpha(button.alpha());
    if (!Puzzles::areSpecificSpritesVisible(_puzzleButtons, PUZZLE_BUTTON_SOLUTION, true)) {
        play(SOUND_STONE_BUTTON);
        return;
    }
    show({_chestOpen, _key, _mainBoxOpen});
    play(SOUND_STONE_BUTTON, [this] { play(SOUND_STONE_DRAWER); });
}

void Room9::onPuzzleNumberClick(std::size_t i) {
    _puzzleNumbers[i]->nextFrame();
    // Copied after the step, so the small wheel shows the new frame: a number going from frame 2
    // to 3 sends its wheel to 3.
    _tableWheels[i]->gotoAndStop(_puzzleNumbers[i]->currentFrame());
    if (!Actions::isRightCombination(_puzzleNumbers)) {
        play(SOUND_BUTTON);
        return;
    }
    // Freezes the solved combination; another step would move a number off its frame and, as the
    // numbers do not wrap, it could not be brought back.
    for (const auto& n : _puzzleNumbers) n->setMouseEnabled(false);
    show({_drawer, _parchment, _tableDrawerOut, _mainTableDrawer});
    play(SOUND_BUTTON, [this] { play(SOUND_CHEST_OPEN); });
}

void Room9::onKeyholeClick() {
    if (!useSelected(_itemKey)) return;
    show({_keyInLock, _wallOpen, _keyholeWallSlid});
    _doors->setMouseEnabled(true);
    // The wall's sound and the return to the main view wait for the padlock sound's callback,
    // while the doors already accept clicks.
    play(SOUND_PADLOCK_UNLOCK, [this] {
        play(SOUND_CLOSET_MOVE);
        setActiveScene(_sceneMain);
    });
}

void Room9::onShelfClick() {
    show({_shelfOpen, _disk, _mainCupboardOpen});
    // A second click would run show again and bring back a disk that had already been taken.
    _shelf->setMouseEnabled(false);
    play(SOUND_CLOSET_OPEN);
}

void Room9::onHoleClick() {
    if (!useSelected(_itemDisk)) return;
    _hole->setMouseEnabled(false);
    _chest->setMouseEnabled(true);
    show({_tableOpen, _tableDiskInHole, _mainDiskPlaced});
    play(SOUND_WOOD_OPEN);
}

// The wheel lock in the table is left out: its numbers never wrap, so one
// stepped past its right frame keeps the drawer shut for good, as the level
// means; the parchment inside is only a clue, so the room stays solvable.
std::vector<std::string> Room9::brokenInvariants() const {
    // The ball becomes the star ball with the last star, which is used up on the shelf.
    const bool starsTaken = !_stars->mouseEnabled();
    // Each condition lists the states in which the item need not be in the inventory: still lying
    // in view, not yet uncovered, or already used. For the disk, once the cupboard is open and the
    // disk is taken, all three tests are false until the table lid opens, so in between the player
    // must be holding it.
    return lostItems({{_itemBall, part(_sceneBall, "ball")->visible() || starsTaken},
                      {_itemBallStairs, !starsTaken || _ballLight->visible()},
                      {_itemDisk, _disk->visible() || !_shelfOpen->visible() || _tableOpen->visible()},
                      {_itemKey, _key->visible() || !_chestOpen->visible() || _keyInLock->visible()}});
}
