#include "levels/Room3.h"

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

const levels::LevelArt ART(3);

Ref asset(const std::string& groupAndClass) { return ART.asset(groupAndClass); }
Ref part(const Ref& parent, const std::string& name) { return ART.part(parent, name); }

}  // namespace

Room3::Room3() {
    setClassName(CLASS_NAME);

    _sceneMain = asset("scenes/SceneMain");
    _sceneStone = asset("scenes/SceneStone");
    _sceneSpider = asset("scenes/SceneSpider");
    _scenePuzzle = asset("scenes/ScenePuzzle");
    _sceneBottle = asset("scenes/SceneBottle");
    _sceneDoors = asset("scenes/SceneDoors");

    _itemTorchFire = asset("items/ItemTorchFire");
    _itemTopTool = asset("items/ItemTopTool");
    _itemBottomTool = asset("items/ItemBottomTool");
    _itemTool = asset("items/ItemTool");
    _itemRock1 = asset("items/ItemRock1");
    _itemRock2 = asset("items/ItemRock2");
    _itemRock3 = asset("items/ItemRock3");
    _itemPaper = asset("items/ItemPaper");
    _itemPaperZoom = asset("items/ItemPaperZoom");

    addScene(_sceneMain);
    for (const Ref& view : {_sceneStone, _sceneSpider, _scenePuzzle, _sceneBottle, _sceneDoors})
        addScene(view, _sceneMain);
    setActiveScene(_sceneMain);

    inventory().defineCombination(_itemBottomTool, _itemTopTool, _itemTool);

    // Main view: the ways to the close views, the torch, two of the stones, the doors.
    Ref mainStone = part(_sceneMain, "stone");
    mainStone->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneStone));
    _mainBottle = part(_sceneMain, "bottle");
    _mainBottle->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneBottle));
    _mainSpider = part(_sceneMain, "spider");
    _mainSpider->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneSpider));
    part(_sceneMain, "puzzle")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _scenePuzzle));
    onClick(part(_sceneMain, "doors"), [this] { onDoorsClick(); });
    _mainTorch = part(_sceneMain, "torch");
    onClick(_mainTorch, [this] { onTorchClick(); });
    Ref stone1 = part(_sceneMain, "stone1");
    stone1->addEventListener(MouseEvent::CLICK, Actions::take(this, stone1, _itemRock1));
    Ref stone2 = part(_sceneMain, "stone2");
    stone2->addEventListener(MouseEvent::CLICK, Actions::take(this, stone2, _itemRock2));
    Ref mainStonePicture = part(_sceneMain, "_stone3");
    _mainSpiderPicture = part(_sceneMain, "_spider");
    _mainBottlePicture = part(_sceneMain, "_bottle");
    _mainNoTorch = part(_sceneMain, "_noTorch");
    _mainNoTorch->setVisible(false);
    _mainDoorsOpen = part(_sceneMain, "_doorsOpen");
    _mainDoorsOpen->setVisible(false);

    // The third stone, wedged in the crack: taking it empties the crack in both views.
    Ref stone3 = part(_sceneStone, "stone");
    stone3->addEventListener(MouseEvent::CLICK,
                             Actions::take(this, {stone3, mainStonePicture, mainStone}, _itemRock3));

    // The spider guards the key's bow until it is burnt away.
    _spider = part(_sceneSpider, "spider");
    onClick(_spider, [this] { onSpiderClick(); });
    _tool = part(_sceneSpider, "tool");
    _tool->addEventListener(MouseEvent::CLICK, Actions::take(this, {_tool, _mainSpider}, _itemTopTool));
    _tool->setMouseEnabled(false);

    // The wall of slots, all empty; the drawer below holds the key's shaft.
    for (int i = 1; i <= PUZZLE_BUTTON_COUNT; ++i) {
        Ref slot = part(_scenePuzzle, "p" + std::to_string(i));
        slot->setAlpha(0);
        runtime::DisplayNode* raw = slot.get();
        onClick(slot, [this, raw] { onSlotClick(*raw); });
        _slots.push_back(slot);
    }
    _drawer = levels::hidden(part(_scenePuzzle, "_drawer"));
    _bottomTool = levels::hidden(part(_scenePuzzle, "bottomTool"));
    _bottomTool->addEventListener(MouseEvent::CLICK, Actions::take(this, _bottomTool, _itemBottomTool));

    // The bottle with the paper.
    _bottle = part(_sceneBottle, "bottle");
    onClick(_bottle, [this] { onBottleClick(); });

    // The doors' lock.
    _lock = part(_sceneDoors, "lock");
    onClick(_lock, [this] { onLockClick(); });

    // The crumbled slot is no slot at all.
    _slots[MISSING_SLOT - 1]->setVisible(false);
}

Room3::~Room3() = default;

void Room3::onTorchClick() {
    _mainTorch->setVisible(false);
    _mainNoTorch->setVisible(true);
    inventory().addItem(_itemTorchFire);
}

void Room3::onSpiderClick() {
    if (inventory().selectedItem() != _itemTorchFire) return;
    inventory().removeItem(_itemTorchFire);
    _spider->setVisible(false);
    _tool->setMouseEnabled(true);
    _mainSpiderPicture->setVisible(false);
    SoundManager::play(SOUND_FIRE_LIT);
    SoundManager::play(SOUND_SPIDER);
}

void Room3::onBottleClick() {
    _bottle->setVisible(false);
    _mainBottlePicture->setVisible(false);
    _mainBottle->setMouseEnabled(false);
    inventory().addItem(_itemPaper, _itemPaperZoom, SOUND_PAPER);
}

void Room3::onLockClick() {
    if (inventory().selectedItem() != _itemTool) return;
    inventory().removeSelectedItem();
    _lock->setVisible(false);
    _mainDoorsOpen->setVisible(true);
    setActiveScene(_sceneMain);
    SoundManager::play(SOUND_OPEN_CEIL_DOORS);
}

void Room3::onDoorsClick() {
    if (_mainDoorsOpen->visible())
        finishRoom();
    else
        setActiveScene(_sceneDoors);
}

void Room3::onSlotClick(runtime::DisplayNode& slot) {
    if (slot.alpha() == 1) {
        // A set stone comes back as the first rock the inventory lacks.
        slot.setAlpha(0);
        for (const Ref& rock : {_itemRock1, _itemRock2, _itemRock3}) {
            if (!inventory().hasItem(rock)) {
                inventory().addItem(rock);
                break;
            }
        }
        return;
    }
    if (!inventory().isSelectedOneOfItems({_itemRock1, _itemRock2, _itemRock3})) return;
    inventory().removeSelectedItem();
    slot.setAlpha(1);
    bool solved = true;
    for (int index : SOLUTION) solved = solved && _slots[index]->alpha() == 1;
    if (!solved) {
        SoundManager::play(SOUND_STONE_BUTTON);
        return;
    }
    // The sound may end after the room is gone (finished, or a test torn down).
    SoundManager::play(SOUND_STONE_BUTTON, runtime::whileAlive(shared_from_this(), [this] { onDrawerOpen(); }));
}

void Room3::onDrawerOpen() {
    Actions::setPropertyOnAllSprites(_slots, "mouseEnabled", false);
    _drawer->setVisible(true);
    _bottomTool->setVisible(true);
    SoundManager::play(SOUND_STONE_DRAWER);
}
