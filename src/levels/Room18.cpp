#include "levels/Room18.h"

#include <algorithm>
#include <cstring>

#include "escapes/Inventory.h"
#include "escapes/PuzzleWidget.h"

using escapes::CodePuzzle;
using escapes::PuzzleWidget;

Room18::Room18() : LevelRoom(18) {
    _sceneMain = asset("scenes/SceneMain");
    _sceneMainZoom = asset("scenes/SceneMainZoom");
    _sceneLeftHall = asset("scenes/SceneLeftHall");
    _sceneLeftCave = asset("scenes/SceneLeftCave");
    _sceneRightHall = asset("scenes/SceneRightHall");
    _sceneRightCave = asset("scenes/SceneRightCave");
    _sceneShieldZoom = asset("scenes/SceneShieldZoom");

    _itemAxe = asset("items/ItemAxe");
    _itemRocks = asset("items/ItemRocks");
    _itemBranches = asset("items/ItemBranches");
    _itemShield = asset("items/ItemShield");
    _itemShieldBranches = asset("items/ItemShieldBranches");
    _itemHammer = asset("items/ItemHammer");

    // The caves lie behind their halls, the alcove close up behind its cave.
    addScene(_sceneMain);
    addScene(_sceneMainZoom, _sceneMain);
    addScene(_sceneLeftHall, _sceneMain);
    addScene(_sceneLeftCave, _sceneLeftHall);
    addScene(_sceneRightHall, _sceneMain);
    addScene(_sceneRightCave, _sceneRightHall);
    addScene(_sceneShieldZoom, _sceneRightCave);
    setActiveScene(_sceneMain);

    inventory().defineCombination(_itemBranches, _itemShield, _itemShieldBranches);

    // Main view. The branch and the loose rocks are drawn here too, as part of
    // the blocked mouth; they leave with the close view's.
    addWays(_sceneMain, {{"leftHall", _sceneLeftHall}, {"rightHall", _sceneRightHall}});
    onClick(part(_sceneMain, "exit"), [this] { onExitClick(); });
    _exitOpen = hiddenPart(_sceneMain, "_exit");
    _axe = part(_sceneMain, "axe");
    take(_axe, _itemAxe);
    Ref looseRocks = part(_sceneMain, "_looseRocks");
    _mainBranch = part(_sceneMain, "_branch");
    show({looseRocks, _mainBranch});

    // The mouth close up.
    _rocks = part(_sceneMainZoom, "rocks");
    take(_rocks, _itemRocks, {looseRocks});
    _branch = onClick(part(_sceneMainZoom, "branch"), [this] { onBranchClick(); });
    onClick(part(_sceneMainZoom, "rocksToCrush"), [this] { onRocksToCrushClick(); });
    _zoomMouthOpen = hiddenPart(_sceneMainZoom, "_mouthOpen");

    // Left hall: the cave opens once the gap in the path is filled.
    onClick(part(_sceneLeftHall, "rocksHotspot"), [this] { onRocksHotspotClick(); });
    _rocksLaid = hiddenPart(_sceneLeftHall, "_rocks");
    _leftCave = inert(part(_sceneLeftHall, "leftCave"));
    goTo(_leftCave, _sceneLeftCave);

    // Left cave: the altar, and the niche of the hammer.
    _shieldCover = onClick(part(_sceneLeftCave, "shieldCover"), [this] { onShieldCoverClick(); });
    _shieldPlaced = hiddenPart(_sceneLeftCave, "_shieldPlaced");
    _hammer = takeWhenShown(_sceneLeftCave, "hammer", _itemHammer);

    // Right hall: the floor, dark, with only the front row to step on.
    for (int r = 0; r < BRICK_ROW_COUNT; ++r)
        for (int c = 0; c < BRICK_COLUMN_COUNT; ++c) {
            Ref b = part(_sceneRightHall, FLOOR[r][c]);
            b->setAlpha(0);
            b->setMouseEnabled(r == BRICK_ROW_COUNT - 1);
            onClick(b, [this, r, c] { onBrickClick(r, c); });
            _bricks[r][c] = b;
        }
    _rightCave = inert(part(_sceneRightHall, "rightCave"));
    goTo(_rightCave, _sceneRightCave);

    // Right cave: the alcove, shut by its slab until the dials are set.
    goTo(part(_sceneRightCave, "shieldZoom"), _sceneShieldZoom);
    _shieldInCave = hiddenPart(_sceneRightCave, "_shield");
    _unlockedInCave = hiddenPart(_sceneRightCave, "_unlocked");

    _unlocked = hiddenPart(_sceneShieldZoom, "_unlocked");
    _shield = hiddenPart(_sceneShieldZoom, "shield");
    take(_shield, _itemShield, {_shieldInCave});
    _shieldPuzzle = std::make_shared<CodePuzzle>(part(_sceneShieldZoom, "shieldPuzzle"));
    _shieldPuzzle->setOnPieceClickSound(SOUND_STONE_BUTTON);
    _shieldPuzzle->setOnPuzzleCompleteSound(SOUND_STONE_DRAWER);
    _shieldPuzzle->addEventListener(PuzzleWidget::COMPLETE, [this](runtime::Event&) { onShieldUnlocked(); });

    // The cave shows the dials too, small; each follows its own dial of the
    // close view (whose lock has turned it already when this click arrives).
    _lockDials = numberedClips(part(_sceneShieldZoom, "shieldPuzzle"), "dial", DIAL_COUNT);
    _caveDials = numberedClips(_sceneRightCave, "_dial", DIAL_COUNT);
    for (std::size_t i = 0; i < _caveDials.size(); ++i) matchCaveDial(i);
    onEachClick(_lockDials, [this](std::size_t i) { matchCaveDial(i); });
}

void Room18::matchCaveDial(std::size_t index) { _caveDials[index]->gotoAndStop(_lockDials[index]->currentFrame()); }

Room18::~Room18() = default;

void Room18::onExitClick() {
    if (_exitOpen->visible()) {
        finishRoom();
        return;
    }
    setActiveScene(_sceneMainZoom);
}

void Room18::onBranchClick() {
    // The axe goes at once; the branch falls when the chop has been heard.
    if (!useSelected(_itemAxe)) return;
    play(SOUND_WOOD_BRANCH_CHOP, [this] {
        inventory().addItem(_itemBranches);
        hide({_branch, _mainBranch});
    });
}

void Room18::onRocksToCrushClick() {
    if (!useSelected(_itemHammer)) return;
    play(SOUND_STONE_BREAK, [this] {
        setActiveScene(_sceneMain);
        show({_exitOpen, _zoomMouthOpen});
    });
}

void Room18::onRocksHotspotClick() {
    if (!useSelected(_itemRocks)) return;
    _rocksLaid->setVisible(true);
    _leftCave->setMouseEnabled(true);
    play(SOUND_STONE_BREAK);
}

void Room18::onShieldCoverClick() {
    if (!useSelected(_itemShieldBranches)) return;
    show({_shieldPlaced, _hammer});
    _shieldCover->setMouseEnabled(false);
    play(SOUND_WOOD_PLACE_SOFT);
}

bool Room18::isStone(int row, int column) { return std::strlen(FLOOR[row][column]) == 2; }

void Room18::onBrickClick(int row, int column) {
    Ref stepped = brick(row, column);
    stepped->setAlpha(1);
    if (std::strcmp(FLOOR[row][column], LAST_BRICK_NAME) == 0) {
        // Across: the floor keeps its last look and takes no more steps.
        play(SOUND_FOOTSTEP_STONE);
        setActiveScene(_sceneRightCave);
        _rightCave->setMouseEnabled(true);
        for (const auto& line : _bricks)
            for (const Ref& b : line) b->setMouseEnabled(false);
    } else if (!isStone(row, column)) {
        // A fall: the way lit so far goes dark and the front row opens again;
        // the holes found stay as they are.
        play(SOUND_FOOTSTEP_HOLE);
        for (int r = 0; r < BRICK_ROW_COUNT; ++r)
            for (int c = 0; c < BRICK_COLUMN_COUNT; ++c)
                if (isStone(r, c)) {
                    brick(r, c)->setAlpha(0);
                    brick(r, c)->setMouseEnabled(r == BRICK_ROW_COUNT - 1);
                }
    } else {
        // A safe step opens the four bricks around it that are still dark;
        // at an edge the missing neighbour is the stone itself, already lit.
        play(SOUND_FOOTSTEP_STONE);
        const Ref neighbours[] = {brick(row, std::max(column - 1, 0)), brick(std::max(row - 1, 0), column),
                                  brick(row, std::min(column + 1, BRICK_COLUMN_COUNT - 1)),
                                  brick(std::min(row + 1, BRICK_ROW_COUNT - 1), column)};
        for (const Ref& n : neighbours)
            if (n->alpha() == 0) n->setMouseEnabled(true);
    }
    stepped->setMouseEnabled(false);
}

void Room18::onShieldUnlocked() { show({_unlocked, _shield, _shieldInCave, _unlockedInCave}); }

std::vector<std::string> Room18::brokenInvariants() const {
    // The shield and the branches are used up together, in the shield with branches.
    const bool combined = inventory().hasItem(_itemShieldBranches) || _shieldPlaced->visible();
    std::vector<std::string> broken =
        lostItems({{_itemAxe, _axe->visible() || !_branch->visible()},
                   {_itemRocks, _rocks->visible() || _rocksLaid->visible()},
                   {_itemBranches, _branch->visible() || combined},
                   {_itemShield, !_unlocked->visible() || _shield->visible() || combined},
                   {_itemHammer, !_shieldPlaced->visible() || _hammer->visible() || _exitOpen->visible()}});
    // Until the far side is reached, some brick must take a step.
    bool stepPossible = _rightCave->mouseEnabled();
    for (const auto& line : _bricks)
        for (const Ref& b : line) stepPossible = stepPossible || b->mouseEnabled();
    if (!stepPossible) broken.push_back("the floor takes no step and its far side is not reached");
    return broken;
}
