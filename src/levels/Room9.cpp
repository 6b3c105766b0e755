#include "levels/Room9.h"

#include <string>

#include "escapes/Actions.h"
#include "escapes/Inventory.h"
#include "escapes/Puzzles.h"
#include "escapes/SoundManager.h"
#include "levels/LevelArt.h"

using escapes::Actions;
using escapes::Puzzles;
using escapes::SoundManager;
using runtime::MouseEvent;

namespace {

using levels::hidden;
using levels::onClick;
using levels::Ref;

const levels::LevelArt ART(9);

Ref asset(const std::string& groupAndClass) { return ART.asset(groupAndClass); }
Ref part(const Ref& parent, const std::string& name) { return ART.part(parent, name); }

}  // namespace

Room9::Room9() {
    setClassName(CLASS_NAME);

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
    _itemBallStairs = asset("items/ItemBallStars");
    _itemKey = asset("items/ItemKey");
    _itemDisk = asset("items/ItemDisk");
    _itemBook2 = asset("items/ItemBook2");
    _itemBook3 = asset("items/ItemBook3");
    _itemParchment = asset("items/ItemParchment");
    _itemBook2Zoom = asset("items/ItemBook2Zoom");
    _itemBook3Zoom = asset("items/ItemBook3Zoom");
    _itemParchmentZoom = asset("items/ItemParchmentZoom");

    addScene(_sceneMain);
    for (const Ref& scene :
         {_sceneBall, _sceneKeyhole, _sceneRightShelf, _sceneStraightShelf, _sceneWindow, _sceneTable})
        addScene(scene, _sceneMain);
    setActiveScene(_sceneMain);

    // Main view.
    Ref mainBall = part(_sceneMain, "ball");
    mainBall->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneBall));
    part(_sceneMain, "rightShelf")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneRightShelf));
    part(_sceneMain, "straightShelf")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneStraightShelf));
    part(_sceneMain, "window")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneWindow));
    part(_sceneMain, "keyhole")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneKeyhole));
    part(_sceneMain, "table")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneTable));
    _leftShelf = part(_sceneMain, "leftShelf");
    onClick(_leftShelf, [this] { onLeftShelfClick(); });
    _box = part(_sceneMain, "box");
    _box->addEventListener(MouseEvent::CLICK, Actions::zoomTo(_sceneShelfChest, false));
    _box->setMouseEnabled(false);
    _doors = part(_sceneMain, "doors");
    onClick(_doors, [this] { finishRoom(); });
    _doors->setMouseEnabled(false);
    Ref mainBallPicture = part(_sceneMain, "_ball");
    _wallOpen = hidden(part(_sceneMain, "_wallOpen"));
    _ballLight = hidden(part(_sceneMain, "_ballLight"));

    // The ball, close up: taking it also takes it off the floor of the main view.
    Ref ball = part(_sceneBall, "ball");
    ball->addEventListener(MouseEvent::CLICK, Actions::take(this, {ball, mainBallPicture, mainBall}, _itemBall));

    // Keyhole.
    _keyhole = part(_sceneKeyhole, "keyhole");
    onClick(_keyhole, [this] { onKeyholeClick(); });
    _keyInLock = hidden(part(_sceneKeyhole, "_key"));

    // Right shelf: the cupboard opens on the disk; the blue book stands beside it.
    _shelf = part(_sceneRightShelf, "shelf");
    onClick(_shelf, [this] { onShelfClick(); });
    _shelfOpen = hidden(part(_sceneRightShelf, "_shelfOpen"));
    _disk = hidden(part(_sceneRightShelf, "disk"));
    _disk->addEventListener(MouseEvent::CLICK, Actions::take(this, _disk, _itemDisk));
    Ref book2 = part(_sceneRightShelf, "book");
    book2->addEventListener(MouseEvent::CLICK, Actions::take(this, book2, _itemBook2, _itemBook2Zoom, SOUND_PAPER));

    // Straight shelf.
    Ref book3 = part(_sceneStraightShelf, "book");
    book3->addEventListener(MouseEvent::CLICK, Actions::take(this, book3, _itemBook3, _itemBook3Zoom, SOUND_PAPER));

    // Window: the four stars, collected in order with the ball.
    _stars = part(_sceneWindow, "stars");
    onClick(_stars, [this] { onStarsClick(); });
    for (int i = 1; i <= STAR_COUNT; ++i) _starNodes.push_back(part(_stars, "_s" + std::to_string(i)));

    // Table: the disk opens the lid over the wheel lock.
    _hole = part(_sceneTable, "hole");
    onClick(_hole, [this] { onHoleClick(); });
    _tableOpen = hidden(part(_sceneTable, "_tableOpen"));
    _chest = part(_sceneTable, "chest");
    _chest->addEventListener(MouseEvent::CLICK, Actions::zoomTo(_sceneInTablePuzzle, false));
    _chest->setMouseEnabled(false);

    // The box: 24 stones, all dark; they stay live after the box has opened.
    for (int i = 1; i <= PUZZLE_BUTTON_COUNT; ++i) {
        Ref button = part(_sceneShelfChest, "p" + std::to_string(i));
        button->setAlpha(0);
        runtime::DisplayNode* raw = button.get();
        onClick(button, [this, raw] { onPuzzleButtonClick(*raw); });
        _puzzleButtons.push_back(button);
    }
    _chestOpen = hidden(part(_sceneShelfChest, "_chestOpen"));
    _key = hidden(part(_sceneShelfChest, "key"));
    _key->addEventListener(MouseEvent::CLICK, Actions::take(this, _key, _itemKey));

    // The wheel lock in the table.
    for (int i = 1; i <= PUZZLE_NUMBER_COUNT; ++i) {
        auto number = ART.clipPart(_sceneInTablePuzzle, "number" + std::to_string(i));
        runtime::Clip* raw = number.get();
        onClick(number, [this, raw] { onPuzzleNumberClick(*raw); });
        _puzzleNumbers.push_back(number);
    }
    _drawer = hidden(part(_sceneInTablePuzzle, "_drawer"));
    _parchment = hidden(part(_sceneInTablePuzzle, "parchment"));
    _parchment->addEventListener(MouseEvent::CLICK,
                                 Actions::take(this, _parchment, _itemParchment, _itemParchmentZoom, SOUND_PAPER));
}

Room9::~Room9() = default;

bool Room9::isSelected(const Ref& item) const { return inventory().selectedItem() == item; }

void Room9::onStarsClick() {
    if (!isSelected(_itemBall)) return;
    for (int i = 0; i < STAR_COUNT; ++i) {
        if (!_starNodes[i]->visible()) continue;
        _starNodes[i]->setVisible(false);
        SoundManager::play(SOUND_STAR_COLLECT);
        if (i == STAR_COUNT - 1) {
            _stars->setMouseEnabled(false);
            inventory().removeItem(_itemBall);
            inventory().addItem(_itemBallStairs);
            SoundManager::play(SOUND_MAGIC);
        }
        return;
    }
}

void Room9::onLeftShelfClick() {
    if (!isSelected(_itemBallStairs)) return;
    inventory().removeItem(_itemBallStairs);
    _ballLight->setVisible(true);
    _leftShelf->setMouseEnabled(false);
    _box->setMouseEnabled(true);
    SoundManager::play(SOUND_PUT_GLASS_HEAVY);
}

void Room9::onPuzzleButtonClick(runtime::DisplayNode& button) {
    button.setAlpha(button.alpha() == 1 ? 0 : 1);
    if (!Puzzles::areSpecificSpritesVisible(_puzzleButtons, PUZZLE_BUTTON_SOLUTION, true)) {
        SoundManager::play(SOUND_STONE_BUTTON);
        return;
    }
    _chestOpen->setVisible(true);
    _key->setVisible(true);
    SoundManager::play(SOUND_STONE_BUTTON, [] { SoundManager::play(SOUND_STONE_DRAWER); });
}

void Room9::onPuzzleNumberClick(runtime::Clip& number) {
    number.nextFrame();
    if (!Actions::isRightCombination(_puzzleNumbers)) {
        SoundManager::play(SOUND_BUTTON);
        return;
    }
    for (const auto& n : _puzzleNumbers) n->setMouseEnabled(false);
    _drawer->setVisible(true);
    _parchment->setVisible(true);
    SoundManager::play(SOUND_BUTTON, [] { SoundManager::play(SOUND_CHEST_OPEN); });
}

void Room9::onKeyholeClick() {
    if (!isSelected(_itemKey)) return;
    inventory().removeItem(_itemKey);
    _keyInLock->setVisible(true);
    _wallOpen->setVisible(true);
    _doors->setMouseEnabled(true);
    // The unlock sound may finish after the room is gone: the callback then does nothing.
    SoundManager::play(SOUND_PADLOCK_UNLOCK, runtime::whileAlive(shared_from_this(), [this] {
                           SoundManager::play(SOUND_CLOSET_MOVE);
                           setActiveScene(_sceneMain);
                       }));
}

void Room9::onShelfClick() {
    _shelfOpen->setVisible(true);
    _disk->setVisible(true);
    _shelf->setMouseEnabled(false);
    SoundManager::play(SOUND_CLOSET_OPEN);
}

void Room9::onHoleClick() {
    if (!isSelected(_itemDisk)) return;
    inventory().removeItem(_itemDisk);
    _hole->setMouseEnabled(false);
    _chest->setMouseEnabled(true);
    _tableOpen->setVisible(true);
    SoundManager::play(SOUND_WOOD_OPEN);
}
