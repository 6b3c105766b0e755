#include "levels/Room1.h"

#include <stdexcept>
#include <string>

#include "art/ArtLibrary.h"
#include "escapes/Actions.h"
#include "escapes/Inventory.h"
#include "escapes/ModalManager.h"
#include "escapes/SoundManager.h"
#include "levels/LevelArt.h"

using escapes::Actions;
using escapes::ModalManager;
using escapes::SoundManager;
using runtime::MouseEvent;

namespace {

using levels::Ref;
using levels::onClick;
using levels::hidden;

const levels::LevelArt ART(1);

Ref asset(const std::string& groupAndClass) { return ART.asset(groupAndClass); }
Ref part(const Ref& parent, const std::string& name) { return ART.part(parent, name); }
std::shared_ptr<runtime::Clip> clipPart(const Ref& parent, const std::string& name) { return ART.clipPart(parent, name); }

}  // namespace

Room1::Room1() {
    setClassName(CLASS_NAME);

    _sceneMain = asset("scenes/SceneMain");
    _sceneRocks = asset("scenes/SceneRocks");
    _sceneLeftWall = asset("scenes/SceneLeftWall");
    _sceneBones = asset("scenes/SceneBones");
    _lockZoom = asset("scenes/SceneLockZoom");

    _itemRock = asset("items/ItemRock");
    _itemBone = asset("items/ItemBone");
    _itemBoneBroken = asset("items/ItemBoneBroken");
    _itemPergament = asset("items/ItemPergament");
    _itemPergamentZoom = asset("items/ItemPergamentZoom");

    addScene(_sceneMain);
    addScene(_sceneRocks, _sceneMain);
    addScene(_sceneLeftWall, _sceneMain);
    addScene(_sceneBones, _sceneMain);
    setActiveScene(_sceneMain);
    // The lock close-up is never registered: it is shown modally over the main view.
    findAndEnableInteractive(_lockZoom);

    inventory().defineCombination(_itemRock, _itemBone, _itemBoneBroken);

    // Main view: ways to the three close views, and the gate.
    part(_sceneMain, "rocks")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneRocks));
    part(_sceneMain, "leftWall")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneLeftWall));
    part(_sceneMain, "bones")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneBones));
    _gateOpen = part(_sceneMain, "_gateOpen");
    _gateOpen->setVisible(false);
    // The open gate is drawn over the closed one and takes no clicks, so the
    // gate keeps taking them in both states.
    part(_sceneMain, "gate")->addEventListener(MouseEvent::CLICK, [this](runtime::Event&) { onGateClick(); });

    Ref rock = part(_sceneRocks, "rocks");
    rock->addEventListener(MouseEvent::CLICK, Actions::take(this, rock, _itemRock));

    Ref bone = part(_sceneBones, "bone");
    bone->addEventListener(MouseEvent::CLICK,
                           Actions::take(this, Actions::Spots{bone, part(_sceneBones, "_bone")}, _itemBone));

    _stoneAnimation = clipPart(_sceneLeftWall, "stoneAnimation");
    _stoneAnimation->gotoAndStop(1);
    _stoneAnimation->addEventListener(MouseEvent::CLICK, [this](runtime::Event&) { onStoneClick(); });

    for (int i = 1; i <= 6; ++i) {
        auto lock = clipPart(_lockZoom, "lock" + std::to_string(i));
        runtime::Clip* raw = lock.get();
        lock->addEventListener(MouseEvent::CLICK, [this, raw](runtime::Event&) { onLockClick(*raw); });
        _locks.push_back(lock);
    }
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
    ModalManager::show(_lockZoom, false);
}

void Room1::onStoneClick() {
    const int pulledOut = _stoneAnimation->totalFrames() - 1;
    if (inventory().hasItem(_itemBoneBroken)) {
        // Held is enough: the player need not select the broken bone.
        _stoneAnimation->gotoAndStop(pulledOut);
        inventory().removeItem(_itemBoneBroken);
        SoundManager::play(SOUND_BRICK_REMOVE);
    } else if (_stoneAnimation->currentFrame() == pulledOut) {
        _stoneAnimation->nextFrame();
        _stoneAnimation->setMouseEnabled(false);
        inventory().addItem(_itemPergament, _itemPergamentZoom);
    }
}

void Room1::onLockClick(runtime::Clip& lock) {
    // Drums turn one way only: on the last frame a click leaves the drum there.
    lock.nextFrame();
    SoundManager::play(SOUND_CEIL_DOORS_BUTTON);
    if (!Actions::isRightCombination(_locks)) return;
    ModalManager::hide();
    _gateOpen->setVisible(true);
    inventory().removeItem(_itemPergament);
    SoundManager::play(SOUND_OPEN_CEIL_DOORS);
}
