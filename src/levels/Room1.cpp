#include "levels/Room1.h"

#include "escapes/Actions.h"
#include "escapes/Inventory.h"

using escapes::Actions;

Room1::Room1() : LevelRoom(1) {
    _sceneMain = asset("scenes/SceneMain");
    _sceneRocks = asset("scenes/SceneRocks");
    _sceneLeftWall = asset("scenes/SceneLeftWall");
    _sceneBones = asset("scenes/SceneBones");
    _lockZoom = asset("scenes/SceneLockZoom");
    keepReady(_lockZoom, false);

    _itemRock = asset("items/ItemRock");
    _itemBone = asset("items/ItemBone");
    _itemBoneBroken = asset("items/ItemBoneBroken");
    _itemPergament = asset("items/ItemPergament");
    _itemPergamentZoom = asset("items/ItemPergamentZoom");

    addScenes(_sceneMain, {_sceneRocks, _sceneLeftWall, _sceneBones});
    // The lock close-up is never registered: it is shown modally over the main view.
    findAndEnableInteractive(_lockZoom);

    inventory().defineCombination(_itemRock, _itemBone, _itemBoneBroken);

    // Main view: ways to the three close views, and the gate.
    addWays(_sceneMain, {{"rocks", _sceneRocks}, {"leftWall", _sceneLeftWall}, {"bones", _sceneBones}});
    _gateOpen = hiddenPart(_sceneMain, "_gateOpen");
    // The open gate is drawn over the closed one and takes no clicks, so the
    // gate keeps taking them in both states.
    onClick(part(_sceneMain, "gate"), [this] { onGateClick(); });

    // The flint in front of the room view's rock pile is the one the close view gives.
    take(part(_sceneRocks, "rocks"), _itemRock, {part(part(_sceneMain, "rocks"), "_flint")});
    // The heap in the room view loses the same bone.
    take(part(_sceneBones, "bone"), _itemBone, {part(_sceneBones, "_bone"), part(part(_sceneMain, "bones"), "_heapBone")});
    _mainStoneOut = hiddenPart(part(_sceneMain, "leftWall"), "_stoneOut");

    _stoneAnimation = clip(_sceneLeftWall, "stoneAnimation");
    _stoneAnimation->gotoAndStop(1);
    onClick(_stoneAnimation, [this] { onStoneClick(); });

    _locks = numberedClips(_lockZoom, "lock", 6);
    onEachClick(_locks, [this](std::size_t i) { onLockClick(*_locks[i]); });
    // Where the drums stand when the player first meets the gate.
    _locks[1]->gotoAndStop(4);
    _locks[2]->gotoAndStop(3);
    _locks[3]->gotoAndStop(2);
}

Room1::~Room1() = default;

void Room1::onGateClick() {
    if (_gateOpen->visible()) {
        finishRoom();
        return;
    }
    showModal(_lockZoom, false);
}

void Room1::onStoneClick() {
    const int pulledOut = _stoneAnimation->totalFrames() - 1;
    if (inventory().hasItem(_itemBoneBroken)) {
        // Held is enough: the player need not select the broken bone.
        _stoneAnimation->gotoAndStop(pulledOut);
        _mainStoneOut->setVisible(true);
        inventory().removeItem(_itemBoneBroken);
        play(SOUND_BRICK_REMOVE);
    } else if (_stoneAnimation->currentFrame() == pulledOut) {
        _stoneAnimation->nextFrame();
        _stoneAnimation->setMouseEnabled(false);
        inventory().addItem(_itemPergament, _itemPergamentZoom);
    }
}

void Room1::onLockClick(runtime::Clip& lock) {
    // Drums turn one way only: on the last frame a click leaves the drum there.
    lock.nextFrame();
    play(SOUND_CEIL_DOORS_BUTTON);
    if (!Actions::isRightCombination(_locks)) return;
    hideModal();
    _gateOpen->setVisible(true);
    inventory().removeItem(_itemPergament);
    play(SOUND_OPEN_CEIL_DOORS);
}

// The drums are left out: they never wrap, so a drum stepped past its right
// frame shuts the gate for good, as the level means.
std::vector<std::string> Room1::brokenInvariants() const {
    const bool pulledOut = _stoneAnimation->currentFrame() >= _stoneAnimation->totalFrames() - 1;
    // Rock and bone are used once they are the broken bone, held or spent on the stone.
    const bool boneBroken = inventory().hasItem(_itemBoneBroken) || pulledOut;
    return lostItems({{_itemRock, part(_sceneRocks, "rocks")->visible() || boneBroken},
                      {_itemBone, part(_sceneBones, "bone")->visible() || boneBroken},
                      {_itemPergament, _stoneAnimation->currentFrame() < _stoneAnimation->totalFrames() ||
                                           _gateOpen->visible()}});
}
