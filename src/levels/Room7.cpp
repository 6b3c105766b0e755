#include "levels/Room7.h"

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
using levels::hidden;
using levels::onClick;

const levels::LevelArt ART(7);

Ref asset(const std::string& groupAndClass) { return ART.asset(groupAndClass); }
Ref part(const Ref& parent, const std::string& name) { return ART.part(parent, name); }
Ref hiddenPart(const Ref& parent, const std::string& name) { return hidden(part(parent, name)); }
Ref inert(Ref node) {
    node->setMouseEnabled(false);
    return node;
}

}  // namespace

Room7::Room7() {
    setClassName(CLASS_NAME);

    _sceneMain = asset("scenes/SceneMain");
    _sceneTable = asset("scenes/SceneTable");
    _scenePicture = asset("scenes/ScenePicture");
    _sceneFireplace = asset("scenes/SceneFireplace");
    _sceneSaw = asset("scenes/SceneSaw");
    _sceneChair = asset("scenes/SceneChair");
    _sceneBook = asset("scenes/SceneBook");
    _sceneBarrel = asset("scenes/SceneBarrel");
    _chestLockZoom = asset("scenes/ChestLockZoom");

    _itemSaw = asset("items/ItemSaw");
    _itemChairLeg = asset("items/ItemChairLeg");
    _itemWoods = asset("items/ItemWoods");
    _itemBar = asset("items/ItemBar");
    _itemKnife = asset("items/ItemKnife");
    _itemParchment = asset("items/ItemParchment");
    _itemMatches = asset("items/ItemMatches");
    _itemKey = asset("items/ItemKey");

    addScene(_sceneMain);
    for (const Ref& view :
         {_sceneTable, _scenePicture, _sceneFireplace, _sceneSaw, _sceneChair, _sceneBook, _sceneBarrel})
        addScene(view, _sceneMain);
    setActiveScene(_sceneMain);

    // The lodge: a way to each close view, and the door.
    const std::pair<const char*, Ref> ways[] = {{"barrel", _sceneBarrel},       {"book", _sceneBook},
                                                {"chair", _sceneChair},         {"fireplace", _sceneFireplace},
                                                {"picture", _scenePicture},     {"table", _sceneTable},
                                                {"knife", _sceneSaw}};
    for (const auto& [spot, scene] : ways)
        part(_sceneMain, spot)->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, scene));
    onClick(part(_sceneMain, "door"), [this] { onDoorClick(); });
    hiddenPart(_sceneMain, "_fireLit");
    hiddenPart(_sceneMain, "_wineSpilled");

    // The table: four plates and the slot they open.
    for (const char* name : {"g1", "g2", "g3", "g4"}) {
        ClipRef plate = ART.clipPart(_sceneTable, name);
        plate->gotoAndStop(1);
        _plates.push_back(plate);
        const std::size_t index = _plates.size() - 1;
        onClick(plate, [this, index] { onPlateClick(_plates[index]); });
    }
    hiddenPart(_sceneTable, "_slotOpen");
    hiddenPart(_sceneTable, "_slotNoMatches");
    Ref slot = inert(part(_sceneTable, "slot"));
    onClick(slot, [this] {
        inventory().addItem(_itemMatches);
        part(_sceneTable, "_slotNoMatches")->setVisible(true);
        part(_sceneTable, "slot")->setMouseEnabled(false);
    });

    // The picture: turned pieces around a fixed frame; the stone and the knife behind.
    Ref puzzle = part(_scenePicture, "picturePuzzle");
    Actions::randomRotateChildren(puzzle, 1);
    puzzle->setChildrenMouseEnabled(true);
    puzzle->addEventListener(MouseEvent::CLICK, [this](runtime::Event& e) { onPictureClick(e); });
    ClipRef stone = ART.clipPart(_scenePicture, "stoneAnimation");
    stone->gotoAndStop(1);
    hidden(stone);
    onClick(stone, [this] { onStoneClick(); });
    onClick(inert(part(_scenePicture, "knife")), [this] {
        inventory().addItem(_itemKnife);
        part(_scenePicture, "_knifePlaced")->setVisible(false);
        part(_scenePicture, "knife")->setMouseEnabled(false);
        part(_scenePicture, "chest")->setMouseEnabled(true);
    });
    inert(part(_scenePicture, "chest"))->addEventListener(MouseEvent::CLICK, Actions::zoomTo(_chestLockZoom, true));

    // The chest's lock and the key inside.
    for (const char* name : {"code1", "code2", "code3", "code4"}) {
        ClipRef lockPart = ART.clipPart(_chestLockZoom, name);
        lockPart->gotoAndStop(1);
        _lockParts.push_back(lockPart);
        const std::size_t index = _lockParts.size() - 1;
        onClick(lockPart, [this, index] { onLockPartClick(_lockParts[index]); });
    }
    hiddenPart(_chestLockZoom, "_chestInside");
    onClick(hiddenPart(_chestLockZoom, "key"), [this] { onKeyClick(); });

    // The fireplace: the wood, the bar, and the fire.
    hiddenPart(_sceneFireplace, "_woodsTaken");
    hiddenPart(_sceneFireplace, "_woodsPlaced");
    hiddenPart(_sceneFireplace, "_fireLit");
    onClick(part(_sceneFireplace, "woods"), [this] {
        inventory().addItem(_itemWoods);
        part(_sceneFireplace, "woods")->setMouseEnabled(false);
        part(_sceneFireplace, "_woodsTaken")->setVisible(true);
    });
    onClick(part(_sceneFireplace, "bar"), [this] {
        inventory().addItem(_itemBar);
        part(_sceneFireplace, "bar")->setMouseEnabled(false);
        part(_sceneFireplace, "_barPlaced")->setVisible(false);
    });
    onClick(part(_sceneFireplace, "fireplace"), [this] { onFireplaceClick(); });

    // The saw on its hooks.
    hiddenPart(_sceneSaw, "_noSaw");
    onClick(part(_sceneSaw, "saw"), [this] {
        inventory().addItem(_itemSaw);
        part(_sceneSaw, "_noSaw")->setVisible(true);
        part(_sceneSaw, "saw")->setMouseEnabled(false);
    });

    // The chair: its leg and the blanket.
    hiddenPart(_sceneChair, "_noLeg");
    hiddenPart(_sceneChair, "_noBlanket");
    onClick(part(_sceneChair, "chairLeg"), [this] { onChairLegClick(); });
    onClick(part(_sceneChair, "blanket"), [this] {
        part(_sceneChair, "_noBlanket")->setVisible(true);
        part(_sceneChair, "blanket")->setMouseEnabled(false);
        SoundManager::play(SOUND_PILLOW_MOVE);
    });

    // The book, face down, with a bulge in its back cover.
    for (const char* overlay : {"_bookFlipped", "_bookBulgeOpened", "_bookNoParagraph"}) hiddenPart(_sceneBook, overlay);
    inert(part(_sceneBook, "bookBulge"));
    onClick(part(_sceneBook, "bookFacedDown"), [this] {
        part(_sceneBook, "bookFacedDown")->setMouseEnabled(false);
        part(_sceneBook, "bookBulge")->setMouseEnabled(true);
        part(_sceneBook, "_bookFlipped")->setVisible(true);
        SoundManager::play(SOUND_PILLOW_MOVE);
    });
    onClick(part(_sceneBook, "bookBulge"), [this] { onBookBulgeClick(); });

    // The barrel.
    hiddenPart(_sceneBarrel, "_open1");
    hiddenPart(_sceneBarrel, "_open2");
    onClick(part(_sceneBarrel, "barrel"), [this] { onBarrelClick(); });
}

Room7::~Room7() = default;

bool Room7::isSelected(const Ref& item) const { return item && inventory().selectedItem() == item; }

void Room7::stepOn(const ClipRef& clip) {
    if (clip->currentFrame() >= clip->totalFrames())
        clip->gotoAndStop(1);
    else
        clip->nextFrame();
}

void Room7::onDoorClick() {
    if (!isSelected(_itemKey)) return;
    // A second click while the door still swings starts no second finish.
    SoundManager::play(SOUND_DOORS_OPEN, runtime::whileAlive(shared_from_this(), [this] {
                           if (!isFinished()) finishRoom();
                       }));
}

void Room7::onPictureClick(runtime::Event& e) {
    Ref puzzle = part(_scenePicture, "picturePuzzle");
    auto* click = dynamic_cast<runtime::MouseEvent*>(&e);
    // The piece is the child of the puzzle that holds the clicked node.
    runtime::DisplayNode* node = click ? click->targetNode : nullptr;
    while (node && node->parent() != puzzle.get()) node = node->parent();
    if (node && puzzle->childIndex(node) > 0) {
        node->setRotation(node->rotation() + 90);
        SoundManager::play(SOUND_BUTTON);
    }
    if (Actions::areChildrenRotated(puzzle, 1)) return;
    puzzle->setMouseEnabled(false);
    puzzle->setChildrenMouseEnabled(false);
    puzzle->setX(puzzle->x() + PICTURE_SLIDE);
    part(_scenePicture, "stoneAnimation")->setVisible(true);
    SoundManager::play(SOUND_PAINTING_REMOVE);
}

void Room7::onStoneClick() {
    if (!isSelected(_itemBar)) return;
    ClipRef stone = ART.clipPart(_scenePicture, "stoneAnimation");
    stone->nextFrame();
    SoundManager::play(SOUND_STONE_BUTTON);
    if (stone->currentFrame() < stone->totalFrames()) return;
    inventory().removeItem(_itemBar);
    stone->setVisible(false);
    part(_scenePicture, "knife")->setMouseEnabled(true);
}

void Room7::onPlateClick(const ClipRef& plate) {
    stepOn(plate);
    SoundManager::play(SOUND_POT);
    if (!Actions::isRightCombination(_plates)) return;
    for (const ClipRef& p : _plates) p->setMouseEnabled(false);
    part(_sceneTable, "slot")->setMouseEnabled(true);
    part(_sceneTable, "_slotOpen")->setVisible(true);
    if (inventory().hasItem(_itemParchment)) inventory().removeItem(_itemParchment);
    SoundManager::play(SOUND_CHEST_OPEN);
}

void Room7::onLockPartClick(const ClipRef& lockPart) {
    stepOn(lockPart);
    SoundManager::play(SOUND_BUTTON);
    if (!Actions::isRightCombination(_lockParts)) return;
    part(_chestLockZoom, "_chestInside")->setVisible(true);
    part(_chestLockZoom, "key")->setVisible(true);
    SoundManager::play(SOUND_CHEST_OPEN);
}

void Room7::onKeyClick() {
    part(_scenePicture, "chest")->setMouseEnabled(false);
    part(_chestLockZoom, "key")->setVisible(false);
    if (!inventory().hasItem(_itemKey)) inventory().addItem(_itemKey);
}

void Room7::onChairLegClick() {
    if (!isSelected(_itemSaw)) return;
    inventory().addItem(_itemChairLeg);
    inventory().removeItem(_itemSaw);
    part(_sceneChair, "_noLeg")->setVisible(true);
    part(_sceneChair, "chairLeg")->setMouseEnabled(false);
    SoundManager::play(SOUND_SAW);
}

void Room7::onBarrelClick() {
    Ref open1 = part(_sceneBarrel, "_open1");
    if (open1->visible()) {
        part(_sceneBarrel, "_open2")->setVisible(true);
        part(_sceneBarrel, "barrel")->setMouseEnabled(false);
        part(_sceneMain, "_wineSpilled")->setVisible(true);
        SoundManager::play(SOUND_LIQUID_POUR);
    } else if (isSelected(_itemChairLeg)) {
        inventory().removeItem(_itemChairLeg);
        open1->setVisible(true);
        SoundManager::play(SOUND_WOOD_PLACE_SOFT);
    }
}

void Room7::onFireplaceClick() {
    Ref woodsPlaced = part(_sceneFireplace, "_woodsPlaced");
    if (!woodsPlaced->visible()) {
        if (!isSelected(_itemWoods)) return;
        inventory().removeItem(_itemWoods);
        woodsPlaced->setVisible(true);
        SoundManager::play(SOUND_WOOD_PLACE);
        return;
    }
    if (part(_sceneFireplace, "_fireLit")->visible() || !isSelected(_itemMatches)) return;
    inventory().removeItem(_itemMatches);
    part(_sceneMain, "_fireLit")->setVisible(true);
    part(_sceneFireplace, "_fireLit")->setVisible(true);
    part(_sceneFireplace, "fireplace")->setMouseEnabled(false);
    SoundManager::play(SOUND_FIRE_LIT);
}

void Room7::onBookBulgeClick() {
    Ref opened = part(_sceneBook, "_bookBulgeOpened");
    if (opened->visible()) {
        inventory().addItem(_itemParchment, asset("items/ItemZoomParchment"), SOUND_PAPER);
        part(_sceneBook, "bookBulge")->setMouseEnabled(false);
        part(_sceneBook, "_bookNoParagraph")->setVisible(true);
    } else if (isSelected(_itemKnife)) {
        inventory().removeItem(_itemKnife);
        opened->setVisible(true);
        SoundManager::play(SOUND_PAPER_CUT);
    }
}
