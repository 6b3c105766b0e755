#include "levels/Room15.h"

#include "escapes/Inventory.h"
#include "escapes/PuzzleWidget.h"

using escapes::CodePuzzle;
using escapes::PuzzleWidget;
using escapes::RotationPuzzle;

Room15::Room15() : LevelRoom(15) {
    _sceneMain = asset("scenes/SceneMain");
    _sceneChest = asset("scenes/SceneChest");
    _sceneFrontPuzzle = asset("scenes/SceneFrontPuzzle");
    _sceneLeftPuzzle = asset("scenes/SceneLeftPuzzle");
    _sceneOutside = asset("scenes/SceneOutside");
    _sceneOutsideBox = asset("scenes/SceneOutsideBox");
    _sceneRightPuzzle = asset("scenes/SceneRightPuzzle");
    _sceneLeftShield = asset("scenes/SceneLeftShield");
    _sceneRightShield = asset("scenes/SceneRightShield");
    _sceneWallCrack = asset("scenes/SceneWallCrack");
    _sceneWallPaint = asset("scenes/SceneWallPaint");

    _itemDestroyer = asset("items/ItemDestroyer");
    _itemMallet = asset("items/ItemMallet");
    _itemMalletCombined = asset("items/ItemMalletCombined");
    _itemChestKey = asset("items/ItemChestKey");
    _itemFlag = asset("items/ItemFlag");
    _itemSpear = asset("items/ItemSpear");
    _itemChainsKey = asset("items/ItemChainsKey");
    inventory().defineCombination(_itemDestroyer, _itemMallet, _itemMalletCombined);

    // The box outside is reached from the meadow and leads back to it; every
    // other view leads back to the hall.
    addScenes(_sceneMain, {_sceneChest, _sceneFrontPuzzle, _sceneLeftPuzzle, _sceneOutside});
    addScene(_sceneOutsideBox, _sceneOutside);
    for (const Ref& view : {_sceneRightPuzzle, _sceneLeftShield, _sceneRightShield, _sceneWallCrack, _sceneWallPaint})
        addScene(view, _sceneMain);

    // Main view: the ways, the exit, the destroyer, and the pictures of states
    // that the close views share with it.
    addWays(_sceneMain, {{"chest", _sceneChest},
                         {"frontPuzzle", _sceneFrontPuzzle},
                         {"leftPuzzle", _sceneLeftPuzzle},
                         {"rightPuzzle", _sceneRightPuzzle},
                         {"leftShield", _sceneLeftShield},
                         {"rightShield", _sceneRightShield},
                         {"outside", _sceneOutside},
                         {"wallCrack", _sceneWallCrack},
                         {"wallPicture", _sceneWallPaint}});
    _outside = inert(part(_sceneMain, "outside"));
    _exit = inert(onClick(part(_sceneMain, "exit"), [this] { finishRoom(); }));
    _destroyer = part(_sceneMain, "destroyer");
    take(_destroyer, _itemDestroyer);
    _closedWorking = hiddenPart(_sceneMain, "_closedWorking");
    _openNotWorking = hiddenPart(_sceneMain, "_openNotWorking");
    _openWorking = hiddenPart(_sceneMain, "_openWorking");
    for (const char* overlay : {"_gatesOpen", "_flagPlaced", "_pictureSolved", "_frontSolved", "_leftSolved",
                                "_rightSolved", "_crackKey", "_chestKey", "_chestOpen", "_chestFlag"})
        hiddenPart(_sceneMain, overlay);

    // The chest: the key from the crack opens it on the flag.
    _chestKeyhole = onClick(part(_sceneChest, "keyhole"), [this] { onChestKeyholeClick(); });
    _chestKeyInLock = hiddenPart(_sceneChest, "_key");
    _chestOpen = hiddenPart(_sceneChest, "_chestOpen");
    _flag = hiddenPart(_sceneChest, "flag");
    take(_flag, _itemFlag, {part(_sceneMain, "_chestFlag")});

    // The portal's base: the padlock of the chains that hold the shaft's cover.
    _shaftKeyhole = onClick(part(_sceneFrontPuzzle, "keyhole"), [this] { onShaftKeyholeClick(); });
    _chainsKeyInLock = hiddenPart(_sceneFrontPuzzle, "_key");
    _shaftOpen = hiddenPart(_sceneFrontPuzzle, "_shaftOpen");

    // The meadow outside the gate: the mallet, the empty socket in the row of
    // poles, the flags, and the slab over the box.
    _mallet = part(_sceneOutside, "mallet");
    take(_mallet, _itemMallet);
    _pole = onClick(part(_sceneOutside, "pole"), [this] { onPoleClick(); });
    _poleStanding = hiddenPart(_sceneOutside, "_pole");
    hiddenPart(_sceneOutside, "_chestRevealed");
    _slab = inert(part(_sceneOutside, "chest"));
    goTo(_slab, _sceneOutsideBox);
    hiddenPart(_sceneOutside, "_boxOpen");
    hiddenPart(_sceneOutside, "_boxKey");
    _hungFlag = clip(part(_sceneOutside, "flags"), "flag0");
    hidden(_hungFlag);
    // The hall sees the hung flag under the lifted gate, showing the face it is turned to.
    _hallFlag = clip(_sceneMain, "_flagHung");
    hidden(_hallFlag);

    // The box in its pit: a latch, no lock.
    _box = onClick(part(_sceneOutsideBox, "chest"), [this] { onBoxClick(); });
    _boxOpen = hiddenPart(_sceneOutsideBox, "_open");
    _chainsKey = hiddenPart(_sceneOutsideBox, "key");
    take(_chainsKey, _itemChainsKey, {part(_sceneOutside, "_boxKey")});

    // The right shield's spear, which the hall's view shows across it.
    _spear = part(_sceneRightShield, "spear");
    take(_spear, _itemSpear, {part(_sceneMain, "_spear")});

    // The crack at the foot of the wall, and the chest key behind it.
    _crack = clip(_sceneWallCrack, "crack");
    onClick(_crack, [this] { onCrackClick(); });
    // The hall's view draws every stage after the first (_crack2 ...).
    _crackStages = numberedParts(_sceneMain, "_crack", _crack->totalFrames() - 1, 2);
    for (const Ref& stage : _crackStages) hidden(stage);
    _chestKey = hiddenPart(_sceneWallCrack, "key");
    take(_chestKey, _itemChestKey, {part(_sceneMain, "_crackKey")});

    // The puzzles, now that their scenes are in the room.
    _frontPuzzle = makePortalPuzzle(_sceneFrontPuzzle, FRONT_SOLUTION, _frontListener, "front");
    _leftPuzzle = makePortalPuzzle(_sceneLeftPuzzle, LEFT_SOLUTION, _leftListener, "left");
    _rightPuzzle = makePortalPuzzle(_sceneRightPuzzle, RIGHT_SOLUTION, _rightListener, "right");

    // The painting: every tile upright lifts the gate.
    _picturePuzzle = std::make_shared<RotationPuzzle>(part(_sceneWallPaint, "picture"));
    _picturePuzzle->setOnPieceClickSound(SOUND_BUTTON);
    _picturePuzzle->setOnPuzzleCompleteSound(SOUND_LIFT_HEAVY_DOORS);
    _picturePuzzle->shuffleRotations();
    followTurns(*_picturePuzzle, part(_sceneMain, "wallPicture"), "_paint");
    whenSolved(*_picturePuzzle, _pictureListener, [this] {
        show({part(_sceneMain, "_gatesOpen"), part(_sceneMain, "_pictureSolved")});
        enable({_outside});
    });

    // The flags: the first hangs only once the flag is on the spear, but it
    // counts from the start.
    _flagsPuzzle = std::make_shared<CodePuzzle>(part(_sceneOutside, "flags"));
    _flagsPuzzle->setOnPieceClickSound(SOUND_FLAG);
    _flagsPuzzle->setOnPuzzleCompleteSound(SOUND_STONE_DRAWER);
    // Added after the puzzle's own listener, so the flag has already turned.
    onClick(_hungFlag, [this] { followHungFlag(); });
    whenSolved(*_flagsPuzzle, _flagsListener, [this] {
        show({part(_sceneOutside, "_chestRevealed")});
        enable({_slab});
    });
}

Room15::~Room15() = default;

std::shared_ptr<RotationPuzzle> Room15::makePortalPuzzle(const Ref& scene, const std::vector<double>& solution,
                                                         runtime::ListenerRef& listener, const char* panel) {
    auto puzzle = std::make_shared<RotationPuzzle>(part(scene, "puzzle"));
    puzzle->setSolution(solution);
    puzzle->setOnPieceClickSound(SOUND_STONE_BUTTON);
    puzzle->setOnPuzzleCompleteSound(SOUND_STONE_DRAWER);
    puzzle->shuffleRotations();
    const std::string name = panel;
    followTurns(*puzzle, part(_sceneMain, name + "Puzzle"), "_" + name);
    Ref mainOverlay = part(_sceneMain, "_" + name + "Solved");
    whenSolved(*puzzle, listener, [this, mainOverlay] {
        mainOverlay->setVisible(true);
        onPortalPuzzleSolved();
    });
    return puzzle;
}

void Room15::followTurns(const RotationPuzzle& puzzle, const Ref& roomView, const std::string& prefix) const {
    const std::vector<Ref>& pieces = puzzle.pieces()->children();
    const std::vector<Ref> copies = numberedParts(roomView, prefix, static_cast<int>(pieces.size()));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Raw pointers: the piece owns this listener, and the hall's copy lives as long as the room.
        runtime::DisplayNode* piece = pieces[i].get();
        runtime::DisplayNode* copy = copies[i].get();
        copy->setRotation(piece->rotation());
        // Added after the widget's own listener, so the piece has already turned.
        piece->addEventListener(runtime::MouseEvent::CLICK,
                                [piece, copy](runtime::Event&) { copy->setRotation(piece->rotation()); });
    }
}

void Room15::whenSolved(PuzzleWidget& puzzle, runtime::ListenerRef& listener, std::function<void()> fn) {
    listener = puzzle.addEventListener(PuzzleWidget::COMPLETE, [&puzzle, &listener, fn](runtime::Event&) {
        puzzle.removeEventListener(PuzzleWidget::COMPLETE, listener);
        listener.reset();
        fn();
    });
}

void Room15::onPortalPuzzleSolved() {
    if (++_portalPuzzlesCompleted != PORTAL_PUZZLE_COUNT) return;
    _portalActivated = true;
    showPortalState();
    play(SOUND_PORTAL);
    enableExitIfReady();
}

// Each mallet hit breaks the crack one stage further; the mallet is used up on
// the hit that leaves the last loose bricks, and the next click pushes them out.
void Room15::onCrackClick() {
    const int last = _crack->totalFrames();
    if (isSelected(_itemMalletCombined)) {
        _crack->nextFrame();
        play(SOUND_STONE_BREAK);
        if (_crack->currentFrame() == last - 1) inventory().removeSelectedItem();
    } else if (_crack->currentFrame() == last - 1) {
        _crack->nextFrame();
        play(SOUND_CHEST_OPEN);
        disable({_crack});
        show({_chestKey, part(_sceneMain, "_crackKey")});
    } else {
        return;
    }
    // The hall's view of the crack: stage n covers the ones before it.
    _crackStages[_crack->currentFrame() - 2]->setVisible(true);
}

void Room15::onChestKeyholeClick() {
    if (!useSelected(_itemChestKey)) return;
    show({_chestKeyInLock, part(_sceneMain, "_chestKey")});
    disable({_chestKeyhole});
    play(SOUND_PADLOCK_UNLOCK, [this] {
        show({_chestOpen, _flag, part(_sceneMain, "_chestOpen"), part(_sceneMain, "_chestFlag")});
        play(SOUND_CHEST_OPEN);
    });
}

void Room15::onPoleClick() {
    if (useSelected(_itemSpear)) {
        // The spear stands just beyond the gate, so the hall sees it.
        show({_poleStanding, part(_sceneMain, "_flagPlaced")});
        play(SOUND_SPEAR_STAB);
    } else if (_poleStanding->visible() && useSelected(_itemFlag)) {
        disable({_pole});
        show({_hungFlag, _hallFlag});
        followHungFlag();
        play(SOUND_FLAG);
    }
}

void Room15::followHungFlag() {
    _hallFlag->gotoAndStop(_hungFlag->currentFrame());
}

void Room15::onBoxClick() {
    show({_boxOpen, _chainsKey, part(_sceneOutside, "_boxOpen"), part(_sceneOutside, "_boxKey")});
    disable({_box});
    play(SOUND_CHEST_OPEN);
}

void Room15::onShaftKeyholeClick() {
    if (!useSelected(_itemChainsKey)) return;
    _shaftOpened = true;
    showPortalState();
    disable({_shaftKeyhole});
    show({_chainsKeyInLock});
    enableExitIfReady();
    play(SOUND_PADLOCK_UNLOCK, [this] {
        play(SOUND_SHAFT_OPEN);
        hide({_chainsKeyInLock});
        show({_shaftOpen});
    });
}

void Room15::showPortalState() {
    _closedWorking->setVisible(_portalActivated && !_shaftOpened);
    _openNotWorking->setVisible(_shaftOpened);
    _openWorking->setVisible(_shaftOpened && _portalActivated);
}

void Room15::enableExitIfReady() {
    if (_portalActivated && _shaftOpened) enable({_exit});
}

std::vector<std::string> Room15::brokenInvariants() const {
    const int crackFrame = _crack->currentFrame();
    const int lastFrame = _crack->totalFrames();
    // The combined mallet is used up on the hit that brings the crack to its second-to-last frame.
    const bool malletUsed = crackFrame >= lastFrame - 1;
    const bool malletMade = inventory().hasItem(_itemMalletCombined) || malletUsed;
    const bool halvesAbout = (_destroyer->visible() || inventory().hasItem(_itemDestroyer)) &&
                             (_mallet->visible() || inventory().hasItem(_itemMallet));
    return lostItems({{_itemDestroyer, _destroyer->visible() || malletMade},
                      {_itemMallet, _mallet->visible() || malletMade},
                      {_itemMalletCombined, halvesAbout || malletUsed},
                      {_itemChestKey, crackFrame < lastFrame || _chestKey->visible() || _chestKeyInLock->visible()},
                      {_itemFlag, !_chestOpen->visible() || _flag->visible() || _hungFlag->visible()},
                      {_itemSpear, _spear->visible() || _poleStanding->visible()},
                      {_itemChainsKey, !_boxOpen->visible() || _chainsKey->visible() || _shaftOpened}});
}
