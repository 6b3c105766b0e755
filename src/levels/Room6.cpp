#include "levels/Room6.h"

#include <string>

#include "escapes/Actions.h"
#include "escapes/Inventory.h"
#include "escapes/SoundManager.h"
#include "levels/LevelArt.h"

using escapes::Actions;
using escapes::SoundManager;
using runtime::MouseEvent;

namespace {

using levels::Ref;
using levels::onClick;

const levels::LevelArt ART(6);

Ref asset(const std::string& groupAndClass) { return ART.asset(groupAndClass); }
Ref part(const Ref& parent, const std::string& name) { return ART.part(parent, name); }

}  // namespace

Room6::Room6() {
    setClassName(CLASS_NAME);

    _sceneMain = asset("scenes/SceneMain");
    _sceneWall = asset("scenes/SceneWall");
    _sceneSwords = asset("scenes/SceneSwords");
    _sceneSpears = asset("scenes/SceneSpears");
    _sceneBricks = asset("scenes/SceneBricks");
    _sceneBarrel = asset("scenes/SceneBarrel");
    _sceneShield1 = asset("scenes/SceneShield1");
    _sceneShield2 = asset("scenes/SceneShield2");
    _sceneShield3 = asset("scenes/SceneShield3");

    _itemSpear = asset("items/ItemSpear");
    _itemBow = asset("items/ItemBow");
    _itemSword = asset("items/ItemSword");
    _itemArrow = asset("items/ItemArrow");
    _itemBowArrow = asset("items/ItemBowArrow");
    _itemShovel = asset("items/ItemShovel");
    _itemHammerHead = asset("items/ItemHammerHead");
    _itemHammerStick = asset("items/ItemHammerStick");
    _itemHammerAll = asset("items/ItemHammerAll");

    addScene(_sceneMain);
    for (const Ref& view : {_sceneWall, _sceneSwords, _sceneSpears, _sceneBricks, _sceneBarrel, _sceneShield1,
                            _sceneShield2, _sceneShield3})
        addScene(view, _sceneMain);
    setActiveScene(_sceneMain);

    inventory().defineCombination(_itemArrow, _itemBow, _itemBowArrow);
    inventory().defineCombination(_itemHammerHead, _itemHammerStick, _itemHammerAll);

    // Main view: the ways to the close views, the bow, and the door.
    const std::pair<const char*, Ref> ways[] = {
        {"wall", _sceneWall},       {"swords", _sceneSwords},   {"spears", _sceneSpears},
        {"bricks", _sceneBricks},   {"barrel", _sceneBarrel},   {"shield1", _sceneShield1},
        {"shield2", _sceneShield2}, {"shield3", _sceneShield3},
    };
    for (const auto& [spot, view] : ways)
        part(_sceneMain, spot)->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, view));
    _door = part(_sceneMain, "door");
    onClick(_door, [this] { finishRoom(); });
    _door->setMouseEnabled(false);
    _doorOpen = part(_sceneMain, "_doorOpen");
    _doorOpen->setVisible(false);
    _bow = part(_sceneMain, "bow");
    onClick(_bow, [this] { onBowClick(); });
    _mainWall = part(_sceneMain, "_wall");
    _mainBricks = part(_sceneMain, "_bricks");

    // Wall of targets: covered by plaster; the targets wait for the wall to fall.
    _wall = ART.clipPart(_sceneWall, "wall");
    onClick(_wall, [this] { onWallClick(); });
    for (int i = 1; i <= TARGET_COUNT; ++i) {
        Ref target = part(_sceneWall, "d" + std::to_string(i));
        target->setMouseEnabled(false);
        _targets.push_back(target);
        Ref arrow = part(_sceneWall, "_d" + std::to_string(i));
        arrow->setVisible(false);
        arrow->setMouseEnabled(false);  // a click on a stuck arrow belongs to its target
        _arrowsInTargets.push_back(arrow);
    }

    // Swords and spears.
    Ref sword = part(_sceneSwords, "sword");
    sword->addEventListener(MouseEvent::CLICK, Actions::take(this, sword, _itemSword));
    Ref hammerHead = part(_sceneSwords, "hammerHead");
    hammerHead->addEventListener(MouseEvent::CLICK,
                                 Actions::take(this, {hammerHead, part(_sceneMain, "_hammerHead")}, _itemHammerHead));
    Ref spear = part(_sceneSpears, "spear");
    spear->addEventListener(MouseEvent::CLICK, Actions::take(this, spear, _itemSpear));

    // Bricks: dug away with the shovel, the hammer's stick beneath.
    _bricks = part(_sceneBricks, "bricks");
    onClick(_bricks, [this] { onBricksClick(); });
    _bricksClip = ART.clipPart(_sceneBricks, "_bricks");
    _hammerStick = part(_sceneBricks, "hammerStick");
    onClick(_hammerStick, [this] { onHammerStickClick(); });
    _hammerStick->setMouseEnabled(false);

    // Barrel: the shovel leans on it, the arrows lie under its top.
    Ref shovel = part(_sceneBarrel, "shovel");
    shovel->addEventListener(MouseEvent::CLICK, Actions::take(this, {shovel, part(_sceneMain, "_shovel")}, _itemShovel));
    _barrelTop = part(_sceneBarrel, "barrelTop");
    onClick(_barrelTop, [this] { onBarrelTopClick(); });
    _arrows = part(_sceneBarrel, "arrows");
    _arrows->addEventListener(MouseEvent::CLICK, Actions::take(this, _arrows, _itemArrow));
    _arrows->setMouseEnabled(false);
}

Room6::~Room6() = default;

bool Room6::isSelected(const Ref& item) const { return inventory().selectedItem() == item; }

void Room6::onBowClick() {
    if (!isSelected(_itemSpear)) return;
    inventory().removeItem(_itemSpear);
    // The bow falls when the throw is heard out; the room may be gone by then.
    SoundManager::play(SOUND_THROW_SPEAR, runtime::whileAlive(shared_from_this(), [this] {
                           inventory().addItem(_itemBow);
                           _bow->setVisible(false);
                       }));
}

void Room6::onBarrelTopClick() {
    if (!isSelected(_itemSword)) return;
    inventory().removeItem(_itemSword);
    _barrelTop->setVisible(false);
    _arrows->setMouseEnabled(true);
    SoundManager::play(SOUND_WOOD_BREAK);
}

void Room6::onBricksClick() {
    if (!isSelected(_itemShovel)) return;
    _bricksClip->nextFrame();
    SoundManager::play(SOUND_SHOVEL);
    // The stick lies free one frame before the last; the last shows it taken.
    if (_bricksClip->currentFrame() != _bricksClip->totalFrames() - 1) return;
    _bricks->setMouseEnabled(false);
    _hammerStick->setMouseEnabled(true);
    _mainBricks->setVisible(false);
    inventory().removeItem(_itemShovel);
}

void Room6::onHammerStickClick() {
    _bricksClip->nextFrame();
    _hammerStick->setMouseEnabled(false);
    inventory().addItem(_itemHammerStick);
}

void Room6::onWallClick() {
    if (!isSelected(_itemHammerAll)) return;
    SoundManager::play(SOUND_WALL_SMASH);
    _wall->nextFrame();
    if (_wall->currentFrame() != _wall->totalFrames()) return;
    _wall->setMouseEnabled(false);
    _mainWall->setVisible(false);
    inventory().removeItem(_itemHammerAll);
    for (int i = 0; i < TARGET_COUNT; ++i) {
        onClick(_targets[i], [this, i] { onTargetClick(i); });
        _targets[i]->setMouseEnabled(true);
    }
}

bool Room6::targetsAreRight() const {
    for (int i = 0; i < TARGET_COUNT; ++i)
        if (_arrowsInTargets[i]->visible() != TARGET_PATTERN[i]) return false;
    return true;
}

void Room6::onTargetClick(int index) {
    const Ref& arrow = _arrowsInTargets[index];
    if (arrow->visible()) {
        arrow->setVisible(false);
        SoundManager::play(SOUND_PICK_UP);
        return;
    }
    if (!isSelected(_itemBowArrow)) return;
    arrow->setVisible(true);
    if (!targetsAreRight()) {
        SoundManager::play(SOUND_ARROW);
        return;
    }
    inventory().removeItem(_itemBowArrow);
    _doorOpen->setVisible(true);
    _door->setMouseEnabled(true);
    for (const Ref& target : _targets) target->setMouseEnabled(false);
    SoundManager::play(SOUND_ARROW, [] { SoundManager::play(SOUND_DOORS_OPEN); });
}
