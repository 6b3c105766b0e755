#include "levels/Room7.h"

#include "escapes/Actions.h"
#include "escapes/Inventory.h"

using escapes::Actions;

Room7::Room7() : LevelRoom(7) {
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

    addScenes(_sceneMain,
              {_sceneTable, _scenePicture, _sceneFireplace, _sceneSaw, _sceneChair, _sceneBook, _sceneBarrel});

    // The lodge: a way to each close view, and the door.
    addWays(_sceneMain, {{"barrel", _sceneBarrel}, {"book", _sceneBook}, {"chair", _sceneChair},
                         {"fireplace", _sceneFireplace}, {"picture", _scenePicture}, {"table", _sceneTable},
                         {"knife", _sceneSaw}});
    onClick(part(_sceneMain, "door"), [this] { onDoorClick(); });
    hiddenPart(_sceneMain, "_fireLit");
    hiddenPart(_sceneMain, "_wineSpilled");
    // The room view's own pictures of what the close views change, hidden until their step.
    roomView({}, {"knife/_boardNoSaw", "_hearthLogs", "chair/_blanketOnFloor", "barrel/_legInBung", "_doorOpen",
                  "picture/_chestOpen", "book/_bookFaceUp", "book/_bookCutOpen"});
    // Those shown until their step are looked up now too, so art that lacks one fails at once.
    for (const char* shownAtStart : {"knife/_boardSaw", "picture/_nicheKnife", "picture/_nicheStone",
                                     "chair/_blanketOnChair", "chair/_chairLegOn", "_woodByHearth", "_barByHearth"})
        part(_sceneMain, shownAtStart);

    // The table: four plates and the slot they open.
    _plates = numberedClips(_sceneTable, "g", 4);
    for (const ClipRef& plate : _plates) plate->gotoAndStop(1);
    onEachClick(_plates, [this](std::size_t i) { onPlateClick(_plates[i]); });
    hiddenPart(_sceneTable, "_slotOpen");
    hiddenPart(_sceneTable, "_slotNoMatches");
    onClick(inert(part(_sceneTable, "slot")), [this] {
        inventory().addItem(_itemMatches);
        part(_sceneTable, "_slotNoMatches")->setVisible(true);
        part(_sceneTable, "slot")->setMouseEnabled(false);
    });

    // The picture: turned pieces around a fixed frame; the stone and the knife
    // behind. Not the rotation puzzle widget: here the pieces may all start
    // upright, the frame takes clicks (and runs the solved test) without
    // turning, and the picture slides aside at once with both sounds together.
    Ref puzzle = part(_scenePicture, "picturePuzzle");
    Actions::randomRotateChildren(puzzle, 1);
    puzzle->setChildrenMouseEnabled(true);
    puzzle->addEventListener(runtime::MouseEvent::CLICK, [this](runtime::Event& e) { onPictureClick(e); });
    turnRoomViewPicture();
    ClipRef stone = onClick(clip(_scenePicture, "stoneAnimation"), [this] { onStoneClick(); });
    stone->gotoAndStop(1);
    hidden(stone);
    onClick(inert(part(_scenePicture, "knife")), [this] {
        inventory().addItem(_itemKnife);
        part(_scenePicture, "_knifePlaced")->setVisible(false);
        part(_scenePicture, "knife")->setMouseEnabled(false);
        part(_scenePicture, "chest")->setMouseEnabled(true);
        roomView({}, {"picture/_nicheKnife"});
    });
    zoomOnClick(inert(part(_scenePicture, "chest")), _chestLockZoom);
    // The chest stands open, up close and in the room view, once its lock is solved.
    hiddenPart(_scenePicture, "chest/_chestOpen");

    // The chest's lock and the key inside.
    _lockParts = numberedClips(_chestLockZoom, "code", 4);
    for (const ClipRef& lockPart : _lockParts) lockPart->gotoAndStop(1);
    onEachClick(_lockParts, [this](std::size_t i) { onLockPartClick(_lockParts[i]); });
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
        roomView({}, {"_woodByHearth"});
    });
    onClick(part(_sceneFireplace, "bar"), [this] {
        inventory().addItem(_itemBar);
        part(_sceneFireplace, "bar")->setMouseEnabled(false);
        part(_sceneFireplace, "_barPlaced")->setVisible(false);
        roomView({}, {"_barByHearth"});
    });
    onClick(part(_sceneFireplace, "fireplace"), [this] { onFireplaceClick(); });

    // The saw on its hooks.
    hiddenPart(_sceneSaw, "_noSaw");
    onClick(part(_sceneSaw, "saw"), [this] {
        inventory().addItem(_itemSaw);
        part(_sceneSaw, "_noSaw")->setVisible(true);
        part(_sceneSaw, "saw")->setMouseEnabled(false);
        roomView({"knife/_boardNoSaw"}, {"knife/_boardSaw"});
    });

    // The chair: its leg and the blanket.
    hiddenPart(_sceneChair, "_noLeg");
    hiddenPart(_sceneChair, "_noBlanket");
    onClick(part(_sceneChair, "chairLeg"), [this] { onChairLegClick(); });
    onClick(part(_sceneChair, "blanket"), [this] {
        part(_sceneChair, "_noBlanket")->setVisible(true);
        part(_sceneChair, "blanket")->setMouseEnabled(false);
        roomView({"chair/_blanketOnFloor"}, {"chair/_blanketOnChair"});
        play(SOUND_PILLOW_MOVE);
    });

    // The book, face down, with a bulge in its back cover.
    for (const char* overlay : {"_bookFlipped", "_bookBulgeOpened", "_bookNoParagraph"})
        hiddenPart(_sceneBook, overlay);
    inert(part(_sceneBook, "bookBulge"));
    onClick(part(_sceneBook, "bookFacedDown"), [this] {
        part(_sceneBook, "bookFacedDown")->setMouseEnabled(false);
        part(_sceneBook, "bookBulge")->setMouseEnabled(true);
        part(_sceneBook, "_bookFlipped")->setVisible(true);
        roomView({"book/_bookFaceUp"});
        play(SOUND_PILLOW_MOVE);
    });
    onClick(part(_sceneBook, "bookBulge"), [this] { onBookBulgeClick(); });

    // The barrel.
    hiddenPart(_sceneBarrel, "_open1");
    hiddenPart(_sceneBarrel, "_open2");
    // The wine's stream from the bung down to the puddle, drawn over the barrel.
    hiddenPart(_sceneBarrel, "_wineStream");
    onClick(part(_sceneBarrel, "barrel"), [this] { onBarrelClick(); });
}

Room7::~Room7() = default;

void Room7::stepOn(const ClipRef& clip) {
    if (clip->currentFrame() >= clip->totalFrames())
        clip->gotoAndStop(1);
    else
        clip->nextFrame();
}

void Room7::turnRoomViewPicture() {
    Ref puzzle = part(_scenePicture, "picturePuzzle");
    Ref copy = part(_sceneMain, "picture/_picturePuzzle");
    for (std::size_t i = 1; i < puzzle->children().size(); ++i)
        part(copy, "_piece" + std::to_string(i))->setRotation(puzzle->childAt(i)->rotation());
}

void Room7::roomView(std::initializer_list<const char*> toShow, std::initializer_list<const char*> toHide) {
    for (const char* path : toShow) part(_sceneMain, path)->setVisible(true);
    for (const char* path : toHide) part(_sceneMain, path)->setVisible(false);
}

void Room7::onDoorClick() {
    if (!isSelected(_itemKey)) return;
    // The door is seen open while it swings, before the room is left.
    roomView({"_doorOpen"});
    // A second click while the door still swings starts no second finish.
    play(SOUND_DOORS_OPEN, [this] {
        if (!isFinished()) finishRoom();
    });
}

void Room7::onPictureClick(runtime::Event& e) {
    Ref puzzle = part(_scenePicture, "picturePuzzle");
    auto* click = dynamic_cast<runtime::MouseEvent*>(&e);
    // The piece is the child of the puzzle that holds the clicked node.
    runtime::DisplayNode* node = click ? click->targetNode : nullptr;
    while (node && node->parent() != puzzle.get()) node = node->parent();
    if (node && puzzle->childIndex(node) > 0) {
        node->setRotation(node->rotation() + 90);
        turnRoomViewPicture();
        play(SOUND_BUTTON);
    }
    if (Actions::areChildrenRotated(puzzle, 1)) return;
    puzzle->setMouseEnabled(false);
    puzzle->setChildrenMouseEnabled(false);
    puzzle->setX(puzzle->x() + PICTURE_SLIDE);
    Ref copy = part(_sceneMain, "picture/_picturePuzzle");
    copy->setX(copy->x() + PICTURE_SLIDE * copy->scaleX());
    part(_scenePicture, "stoneAnimation")->setVisible(true);
    play(SOUND_PAINTING_REMOVE);
}

void Room7::onStoneClick() {
    if (!isSelected(_itemBar)) return;
    ClipRef stone = clip(_scenePicture, "stoneAnimation");
    stone->nextFrame();
    play(SOUND_STONE_BUTTON);
    if (stone->currentFrame() < stone->totalFrames()) return;
    inventory().removeItem(_itemBar);
    stone->setVisible(false);
    part(_scenePicture, "knife")->setMouseEnabled(true);
    roomView({}, {"picture/_nicheStone"});
}

void Room7::onPlateClick(const ClipRef& plate) {
    stepOn(plate);
    play(SOUND_POT);
    if (!Actions::isRightCombination(_plates)) return;
    for (const ClipRef& p : _plates) p->setMouseEnabled(false);
    part(_sceneTable, "slot")->setMouseEnabled(true);
    part(_sceneTable, "_slotOpen")->setVisible(true);
    if (inventory().hasItem(_itemParchment)) inventory().removeItem(_itemParchment);
    play(SOUND_CHEST_OPEN);
}

void Room7::onLockPartClick(const ClipRef& lockPart) {
    stepOn(lockPart);
    play(SOUND_BUTTON);
    if (!Actions::isRightCombination(_lockParts)) return;
    show({part(_chestLockZoom, "_chestInside"), part(_chestLockZoom, "key"), part(_scenePicture, "chest/_chestOpen")});
    roomView({"picture/_chestOpen"});
    play(SOUND_CHEST_OPEN);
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
    roomView({}, {"chair/_chairLegOn"});
    play(SOUND_SAW);
}

void Room7::onBarrelClick() {
    Ref open1 = part(_sceneBarrel, "_open1");
    if (open1->visible()) {
        show({part(_sceneBarrel, "_open2"), part(_sceneBarrel, "_wineStream"), part(_sceneMain, "_wineSpilled")});
        part(_sceneBarrel, "barrel")->setMouseEnabled(false);
        play(SOUND_LIQUID_POUR);
    } else if (useSelected(_itemChairLeg)) {
        open1->setVisible(true);
        roomView({"barrel/_legInBung"});
        play(SOUND_WOOD_PLACE_SOFT);
    }
}

void Room7::onFireplaceClick() {
    Ref woodsPlaced = part(_sceneFireplace, "_woodsPlaced");
    if (!woodsPlaced->visible()) {
        if (!useSelected(_itemWoods)) return;
        woodsPlaced->setVisible(true);
        roomView({"_hearthLogs"});
        play(SOUND_WOOD_PLACE);
        return;
    }
    if (part(_sceneFireplace, "_fireLit")->visible() || !isSelected(_itemMatches)) return;
    inventory().removeItem(_itemMatches);
    show({part(_sceneMain, "_fireLit"), part(_sceneFireplace, "_fireLit")});
    part(_sceneFireplace, "fireplace")->setMouseEnabled(false);
    play(SOUND_FIRE_LIT);
}

void Room7::onBookBulgeClick() {
    Ref opened = part(_sceneBook, "_bookBulgeOpened");
    if (opened->visible()) {
        inventory().addItem(_itemParchment, asset("items/ItemZoomParchment"), SOUND_PAPER);
        part(_sceneBook, "bookBulge")->setMouseEnabled(false);
        part(_sceneBook, "_bookNoParagraph")->setVisible(true);
    } else if (useSelected(_itemKnife)) {
        opened->setVisible(true);
        roomView({"book/_bookCutOpen"});
        play(SOUND_PAPER_CUT);
    }
}

// Plates, lock rings and picture pieces all come round again, so only the
// items on the way out are checked.
std::vector<std::string> Room7::brokenInvariants() const {
    ClipRef stone = clip(_scenePicture, "stoneAnimation");
    return lostItems({{_itemBar, part(_sceneFireplace, "bar")->mouseEnabled() ||
                                     stone->currentFrame() >= stone->totalFrames()},
                      {_itemKey, part(_chestLockZoom, "key")->visible() ||
                                     !part(_chestLockZoom, "_chestInside")->visible()}});
}
