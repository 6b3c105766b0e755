#include "levels/Room4.h"

#include <string>

#include "escapes/Actions.h"
#include "escapes/Inventory.h"
#include "escapes/SoundManager.h"
#include "levels/LevelArt.h"
#include "runtime/Event.h"

using escapes::Actions;
using escapes::SoundManager;
using runtime::MouseEvent;

namespace {

using levels::Ref;
using levels::hidden;
using levels::onClick;

const levels::LevelArt ART(4);

Ref asset(const std::string& groupAndClass) { return ART.asset(groupAndClass); }
Ref part(const Ref& parent, const std::string& name) { return ART.part(parent, name); }

}  // namespace

Room4::Room4() {
    setClassName(CLASS_NAME);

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
    part(_sceneMain, "hole")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneHole));
    part(_sceneMain, "leftTorch")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneLeftTorch));
    part(_sceneMain, "chest")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneChest));
    part(_sceneMain, "desk")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneTable));
    part(_sceneMain, "rightTorch")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneRightTorch));
    onClick(part(_sceneMain, "painting"), [this] { onPaintingClick(); });
    onClick(part(_sceneMain, "door"), [this] { onDoorClick(); });
    Ref torch = part(_sceneMain, "torch");
    torch->addEventListener(MouseEvent::CLICK, Actions::take(this, torch, _itemTorch));
    _mainSword = part(_sceneMain, "_sword");
    _mainPictureMoved = hidden(part(_sceneMain, "_pictureMoved"));
    _mainSwordInWall = hidden(part(_sceneMain, "_swordInWall"));
    _mainLit = hidden(part(_sceneMain, "_lit"));

    // Hole: the darkness lies over the key until a flame drives it off.
    _darkness = part(_sceneHole, "darkness");
    onClick(_darkness, [this] { onDarknessClick(); });
    Ref key = part(_sceneHole, "key");
    key->addEventListener(MouseEvent::CLICK, Actions::take(this, key, _itemKey));

    // Left wall torch: it lights the carried torch.
    onClick(part(_sceneLeftTorch, "torch"), [this] { onWallTorchLeftClick(); });

    // Chest.
    _chest = part(_sceneChest, "chest");
    onClick(_chest, [this] { onChestClick(); });
    _chestOpen = hidden(part(_sceneChest, "_open"));
    _blade = hidden(part(_sceneChest, "blade"));
    _blade->addEventListener(MouseEvent::CLICK, Actions::take(this, _blade, _itemBlade));

    // Desk: the small chest leads to its code lock while it is shut.
    _tableChest = part(_sceneTable, "chest");
    onClick(_tableChest, [this] {
        if (!_tableOpenChest->visible()) setActiveScene(_sceneTablePuzzle);
    });
    _tableOpenChest = hidden(part(_sceneTable, "_openChest"));
    _doorKey = hidden(part(_sceneTable, "doorKey"));
    _doorKey->addEventListener(MouseEvent::CLICK, Actions::take(this, _doorKey, _itemKeyDoor));
    Ref handle = part(_sceneTable, "handle");
    handle->addEventListener(MouseEvent::CLICK, Actions::take(this, {handle, _mainSword}, _itemGrip));

    // Code lock.
    for (int k = 0; k < CODE_LENGTH; ++k) {
        for (int d = 0; d < 10; ++d) {
            Ref digit = part(_sceneTablePuzzle, "n" + std::to_string(k) + std::to_string(d));
            digit->setMouseEnabled(false);
            _digits[k][d] = digit;
        }
        Ref button = part(_sceneTablePuzzle, "button" + std::to_string(k));
        onClick(button, [this, k] { onCodeButtonClick(k); });
        _codeButtons.push_back(button);
        showDigit(k, 0);
    }

    // Painting: five spots, dark at first; the hole behind it is hidden.
    for (int i = 0; i < SPOT_COUNT; ++i) {
        Ref spot = part(_scenePainting, "glow" + std::to_string(i));
        spot->setAlpha(SPOT_DARK);
        onClick(spot, [this, i] { onSpotClick(i); });
        _spots.push_back(spot);
    }
    _paintingHole = hidden(part(_scenePainting, "hole"));
    _paintingHole->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _scenePaintingZoom));
    _paintingMoved = hidden(part(_scenePainting, "_moved"));
    _zoomHole = part(_scenePaintingZoom, "hole");
    onClick(_zoomHole, [this] { onSwordHoleClick(); });
    _zoomLiquid = hidden(part(_scenePaintingZoom, "_liquid"));

    // Right wall torch.
    _rightTorch = part(_sceneRightTorch, "torch");
    onClick(_rightTorch, [this] { onWallTorchRightClick(); });
    _rightTorchLit = hidden(part(_sceneRightTorch, "_lit"));
}

Room4::~Room4() = default;

bool Room4::isSelected(const Ref& item) const { return item && inventory().selectedItem() == item; }

void Room4::showDigit(int position, int digit) {
    for (const Ref& node : _digits[position]) {
        node->setVisible(false);
        node->setMouseEnabled(false);
    }
    _digits[position][digit]->setVisible(true);
    _code[position] = digit;
}

void Room4::onCodeButtonClick(int position) {
    showDigit(position, (_code[position] + 1) % 10);
    SoundManager::play(SOUND_BUTTON);
    if (_code != SOLUTION) return;
    for (const Ref& button : _codeButtons) button->setVisible(false);
    _tableOpenChest->setVisible(true);
    _doorKey->setVisible(true);
    _tableChest->setVisible(false);
    setActiveScene(_sceneTable);
    SoundManager::play(SOUND_CHEST_OPEN);
}

void Room4::onSpotClick(int spot) {
    for (int i = 0; i < spot; ++i) {
        if (_spots[i]->alpha() < 0.5) {
            for (const Ref& s : _spots) s->setAlpha(SPOT_DARK);
            return;
        }
    }
    _spots[spot]->setAlpha(SPOT_LIT);
    if (spot != SPOT_COUNT - 1) return;
    _paintingMoved->setVisible(true);
    for (const Ref& s : _spots) s->setVisible(false);
    _paintingHole->setVisible(true);
    _mainPictureMoved->setVisible(true);
    SoundManager::play(SOUND_PAINTING_REMOVE);
}

void Room4::onPaintingClick() { setActiveScene(_zoomLiquid->visible() ? _scenePaintingZoom : _scenePainting); }

void Room4::onDoorClick() {
    if (_doorOpening || !isSelected(_itemKeyDoor)) return;
    _doorOpening = true;
    // The sound may end after the room is gone (a test torn down): then nothing happens.
    SoundManager::play(SOUND_DOORS_OPEN, runtime::whileAlive(shared_from_this(), [this] { finishRoom(); }));
}

void Room4::onWallTorchLeftClick() {
    if (!isSelected(_itemTorch)) return;
    inventory().removeItem(_itemTorch);
    SoundManager::play(SOUND_FIRE_LIT,
                       runtime::whileAlive(shared_from_this(), [this] { inventory().addItem(_itemTorchLit); }));
}

void Room4::onDarknessClick() {
    if (!isSelected(_itemTorchLit)) return;
    _darkness->setVisible(false);
    SoundManager::play(SOUND_FIRE_LIT);
}

void Room4::onWallTorchRightClick() {
    if (!isSelected(_itemTorchLit)) return;
    _rightTorch->setVisible(false);
    _rightTorchLit->setVisible(true);
    _mainLit->setVisible(true);
}

void Room4::onChestClick() {
    if (_chestUnlocking || !isSelected(_itemKey)) return;
    _chestUnlocking = true;  // one unlock, however often the padlock is clicked while it turns
    SoundManager::play(SOUND_PADLOCK_UNLOCK, runtime::whileAlive(shared_from_this(), [this] { onChestUnlocked(); }));
}

void Room4::onChestUnlocked() {
    inventory().removeItem(_itemKey);
    _chest->setVisible(false);
    _chestOpen->setVisible(true);
    _blade->setVisible(true);
    SoundManager::play(SOUND_OLD_CHEST_OPEN);
}

void Room4::onSwordHoleClick() {
    if (!isSelected(_itemSword)) return;
    _zoomHole->setVisible(false);
    _zoomLiquid->setVisible(true);
    _mainSwordInWall->setVisible(true);
    inventory().removeItem(_itemSword);
    changeBackScene(_scenePaintingZoom, _sceneMain);
    SoundManager::play(SOUND_SWORD_INSERT);
}
