/*
 * Binds clicks on scene parts to a chain of item and lock puzzles that ends with an opened door.
 * The constructor looks up the parts, hides those that appear later and attaches the handlers,
 * which do the work from then on. Progress is held in the visibility of the parts rather than in
 * separate flags, and both the handlers and brokenInvariants read it back, so showing or hiding a
 * part changes the state of the game. Many changes in a close view are paired with a counterpart
 * in the room view, shown in the same step.
 */
#include "levels/Room12.h"

#include <cmath>
#include "escapes/Actions.h"
#include "escapes/Inventory.h"
#include "escapes/PuzzleWidget.h"

using escapes::Actions;
using escapes::PuzzleWidget;

Room12::Room12() : LevelRoom(12) {
    _sceneMain = asset("scenes/SceneMain");
    _sceneClock = asset("scenes/SceneClock");
    _sceneExit = asset("scenes/SceneExit");
    _sceneFountain = asset("scenes/SceneFountain");
    _scenePipes = asset("scenes/ScenePipes");
    _scenePlant = asset("scenes/ScenePlant");
    _sceneTree = asset("scenes/SceneTree");
    _sceneTable = asset("scenes/SceneTable");
    _sceneChest = asset("scenes/SceneChest");

    _itemCandle = asset("items/ItemCandle");
    _itemCandleFire = asset("items/ItemCandleFire");
    _itemApple = asset("items/ItemApple");
    _itemClockBase = asset("items/ItemClockBase");
    _itemClockPointer = asset("items/ItemClockPointer");
    _itemScisors = asset("items/ItemScisors");
    _itemKey = asset("items/ItemKey");

    addScenes(_sceneMain,
              {_sceneClock, _sceneExit, _sceneFountain, _scenePipes, _scenePlant, _sceneTree, _sceneTable});
    // The chest is never registered: it is shown modally over the table.
    findAndEnableInteractive(_sceneChest);

    // Main view: the ways to the close views, the exit and the burning candles.
    addWays(_sceneMain, {{"plant", _scenePlant}, {"clock", _sceneClock}, {"tree", _sceneTree},
                         {"fountain", _sceneFountain}, {"pipes", _scenePipes}, {"table", _sceneTable}});
    onClick(part(_sceneMain, "exit"), [this] { onExitClick(); });
    _candles = onClick(part(_sceneMain, "candles"), [this] { onCandlesClick(); });
    _mainExitOpen = hiddenPart(_sceneMain, "_exitOpen");
    _mainClockPlaced = hiddenPart(_sceneMain, "_clockPlaced");
    _mainNoPlants = hiddenPart(_sceneMain, "_noPlants");
    // The room view follows what the close views change.
    _mainHollowLit = hiddenPart(_sceneMain, "_hollowLit");
    _mainHollowClock = hiddenPart(_sceneMain, "_hollowClock");
    _mainPodOpen = hiddenPart(_sceneMain, "_podOpen");
    _mainClockHand = hiddenPart(_sceneMain, "_clockHand");
    _mainChestOpened = hiddenPart(_sceneMain, "_chestOpened");
    _mainFountainDrained = hiddenPart(_sceneMain, "_fountainDrained");
    _mainBasinKey = hiddenPart(_sceneMain, "_basinKey");
    // The tiles are looked up inside _mainNoPlants, so they come into view with it once the last
    // ivy is cut; their positions are already set before that.
    _mainTiles = numberedParts(_mainNoPlants, "_tile", PIPE_COUNT);
    _mainChestMinutes = part(_sceneMain, "_chestMinutes");
    _mainChestHours = part(_sceneMain, "_chestHours");

    // Clock: the body and then its minute hand go on the wall's nail.
    onClick(part(_sceneClock, "clockSpot"), [this] { onClockSpotClick(); });
    _clockPlaced = hiddenPart(_sceneClock, "_clockPlaced");
    _pointerPlaced = hiddenPart(_sceneClock, "_pointerPlaced");

    // Exit.
    _lock = onClick(part(_sceneExit, "lock"), [this] { onLockClick(); });
    _keyInLock = hiddenPart(_sceneExit, "_key");
    _exitDoorOpen = hiddenPart(_sceneExit, "_doorOpen");

    // Fountain: the key lies at the bottom, seen once the water has gone.
    _fountainEmpty = hiddenPart(_sceneFountain, "_fountainEmpty");
    _fountainKey = hiddenPart(_sceneFountain, "key");
    take(_fountainKey, _itemKey, {_mainBasinKey});

    // Pipes: three layers of ivy over the panel, cut one by one. The widget
    // comes after the scene's registration, so the pieces take their own clicks.
    _plants = onClick(part(_scenePipes, "plants"), [this] { onPlantsClick(); });
    _plant1 = part(_scenePipes, "_plant1");
    _plant2 = part(_scenePipes, "_plant2");
    _plant3 = part(_scenePipes, "_plant3");
    _substitutionPuzzle = std::make_shared<escapes::SubstitutionPuzzle>(part(_scenePipes, "pipes"));
    _pipesListener =
        _substitutionPuzzle->addEventListener(PuzzleWidget::COMPLETE, [this](runtime::Event&) { onPipesInOrder(); });
    // A swap's click bubbles up to the pieces' container after the piece has moved.
    onClick(_substitutionPuzzle->pieces(), [this] { showPipesInRoomView(); });
    showPipesInRoomView();

    // Plant: fed an apple, it opens on the clock's minute hand.
    _plant = onClick(part(_scenePlant, "plant"), [this] { onPlantClick(); });
    _plantOpen = hiddenPart(_scenePlant, "_plantOpen");
    _clockPointer = hiddenPart(_scenePlant, "clockPointer");
    take(_clockPointer, _itemClockPointer);

    // Tree: the dark hollow hides the clock until a burning candle lights it.
    _hole = onClick(part(_sceneTree, "hole"), [this] { onHoleClick(); });
    _light = hiddenPart(_sceneTree, "_light");
    _treeClock = hiddenPart(_sceneTree, "clock");
    take(_treeClock, _itemClockBase, {_mainHollowClock});

    // Table.
    take(part(_sceneTable, "apples"), _itemApple, {part(_sceneMain, "_apples")});
    take(part(_sceneTable, "candle"), _itemCandle, {part(_sceneMain, "candle")});
    zoomOnClick(part(_sceneTable, "chest"), _sceneChest);

    // Chest: a clock lock of two hands, each turned by its own pair of arrows.
    _chestOpen = hiddenPart(_sceneChest, "_open");
    _scissors = takeWhenShown(_sceneChest, "scissors", _itemScisors);
    _minutes = part(_sceneChest, "_minutes");
    _hours = part(_sceneChest, "_hours");
    // The start turns are added to the rotation the art gives the hands. With both drawn at 0, the
    // minutes stand at -60, which lockAngle reads as 300, and the hours at 30. From there ten
    // clicks on minutesUp and seven on hoursUp reach 0 and 240.
    _minutes->setRotation(_minutes->rotation() + MINUTES_START_TURN);
    _hours->setRotation(_hours->rotation() + HOURS_START_TURN);
    const Ref tableChest = part(_sceneTable, "chest");
    _tableMinutes = part(tableChest, "_lockMinutes");
    _tableHours = part(tableChest, "_lockHours");
    _tableChestOpened = hiddenPart(tableChest, "_chestOpened");
    // Copies the start position to the small faces, so it has to come after both the start turns
    // and the lookup of all four outside hands.
    showHandsOutsideTheChestView();
    struct Arrow {
        const char* name;
        Ref Room12::*hand;
        double step;
    };
    const Arrow arrows[] = {
        {"minutesUp", &Room12::_minutes, MINUTE_STEP},
        {"minutesDown", &Room12::_minutes, -MINUTE_STEP},
        {"hoursUp", &Room12::_hours, HOUR_STEP},
        {"hoursDown", &Room12::_hours, -HOUR_STEP},
    };
    for (const Arrow& a : arrows) {
        // The hand and step are copied into locals so that the lambda captures them by value: the
        // arrows array is gone when the constructor returns, while the click handlers live on.
        Ref Room12::*hand = a.hand;
        double step = a.step;
        _arrows.push_back(onClick(part(_sceneChest, a.name), [this, hand, step] { onArrowClick(this->*hand, step); }));
    }
}

Room12::~Room12() = default;

// fmod keeps the sign of the rotation, so a hand turned backwards can leave a negative remainder,
// which is lifted by one full turn: -60 becomes 300, while 390 becomes 30. Dropping the fraction
// gives an integer that can be compared exactly with HOURS_RIGHT and MINUTES_RIGHT.
int Room12::lockAngle(double rotation) {
    int angle = static_cast<int>(std::trunc(std::fmod(rotation, 360.0)));
    return angle < 0 ? angle + 360 : angle;
}

// The same spot serves twice: it leads to the door's close view until onLockClick has shown
// _mainExitOpen, and after that a click on it ends the room.
void Room12::onExitClick() {
    if (_mainExitOpen->visible()) {
        finishRoom();
        return;
    }
    setActiveScene(_sceneExit);
}

void Room12::onCandlesClick() {
    if (!isSelected(_itemCandle)) return;
    _candles->setMouseEnabled(false);
    inventory().removeSelectedItem();
    play(SOUND_FIRE_LIT, [this] { inventory().addItem(_itemCandleFire); });
}

void Room12::onHoleClick() {
    if (!useSelected(_itemCandleFire)) return;
    _hole->setMouseEnabled(false);
    // The light and the clock must appear together, because brokenInvariants takes a visible
    // _light to mean that the clock base has been found and has to be accounted for.
    show({_light, _treeClock, _mainHollowLit, _mainHollowClock});
    play(SOUND_FIRE_LIT);
}

void Room12::onPlantClick() {
    if (!useSelected(_itemApple)) return;
    play(SOUND_APPLE_THROW, [this] {
        _plant->setMouseEnabled(false);
        show({_plantOpen, _clockPointer, _mainPodOpen});
        play(SOUND_PLANT);
    });
}

// The body must hang before the hand can go on. The hand is therefore tested with isSelected and
// removed only after _clockPlaced has been checked, so a click made too early leaves it in the
// inventory.
void Room12::onClockSpotClick() {
    if (useSelected(_itemClockBase)) {
        show({_clockPlaced, _mainClockPlaced});
        play(SOUND_WOOD_PLACE);
    } else if (isSelected(_itemClockPointer) && _clockPlaced->visible()) {
        inventory().removeSelectedItem();
        show({_pointerPlaced, _mainClockHand});
        play(SOUND_CLOCK_REPAIR);
    }
}

void Room12::onArrowClick(const Ref& hand, double step) {
    hand->setRotation(hand->rotation() + step);
    showHandsOutsideTheChestView();
    if (lockAngle(_hours->rotation()) == HOURS_RIGHT && lockAngle(_minutes->rotation()) == MINUTES_RIGHT) {
        // Switching off the arrows fixes the hands at the solution, so the lock cannot be turned
        // away from it or opened a second time.
        Actions::setPropertyOnAllSprites(_arrows, "mouseEnabled", false);
        show({_chestOpen, _scissors, _tableChestOpened, _mainChestOpened});
        play(SOUND_CHEST_OPEN);
    }
    play(SOUND_CLOCK_TICK);
}

// The ivy layers themselves count the cuts: a click hides the first one still visible. The
// scissors stay in the inventory for the first two cuts and go with the third, the only one that
// shows in the room view.
void Room12::onPlantsClick() {
    if (!isSelected(_itemScisors)) return;
    play(SOUND_SCISSORS);
    if (_plant1->visible()) {
        _plant1->setVisible(false);
    } else if (_plant2->visible()) {
        _plant2->setVisible(false);
    } else {
        inventory().removeSelectedItem();
        _plant3->setVisible(false);
        _plants->setMouseEnabled(false);
        _mainNoPlants->setVisible(true);
    }
}

void Room12::onPipesInOrder() {
    _substitutionPuzzle->removeEventListener(PuzzleWidget::COMPLETE, _pipesListener);
    // The tiles are refreshed here as well, so the finished order shows without depending on the
    // click that bubbles up to the pieces' container.
    showPipesInRoomView();
    show({_fountainEmpty, _fountainKey, _mainFountainDrained, _mainBasinKey});
    play(SOUND_WATER_POUR_OUT);
}

void Room12::onLockClick() {
    if (!useSelected(_itemKey)) return;
    _keyInLock->setVisible(true);
    // The lock takes no more clicks while the sound plays. The door opens in the callback, which
    // also returns to the room view, where the exit now finishes the room.
    _lock->setMouseEnabled(false);
    play(SOUND_PADLOCK_UNLOCK, [this] {
        show({_mainExitOpen, _exitDoorOpen});
        setActiveScene(_sceneMain);
        play(SOUND_WOOD_OPEN);
    });
}

void Room12::showHandsOutsideTheChestView() {
    for (const Ref& minutes : {_tableMinutes, _mainChestMinutes}) minutes->setRotation(_minutes->rotation());
    for (const Ref& hours : {_tableHours, _mainChestHours}) hours->setRotation(_hours->rotation());
}

void Room12::showPipesInRoomView() {
    // Each close-view piece stands on a grid of PIPE_TILE units; the room view's
    // tiles are the same pieces at ROOM_TILE units, on the panel beside the door.
    for (int i = 0; i < PIPE_COUNT; ++i) {
        const Ref& piece = part(_substitutionPuzzle->pieces(), "pipe" + std::to_string(i + 1));
        // Rounding finds the grid cell even if a piece stands slightly off it. A piece at (295,
        // 170) gives column (295 - 195) / 100 = 1 and row (170 - 70) / 100 = 1, so its tile goes
        // to x = 434 + 40 = 474 and y = 63 + 40 = 103.
        const double column = std::round((piece->x() - PIPE_ORIGIN_X) / PIPE_TILE);
        const double row = std::round((piece->y() - PIPE_ORIGIN_Y) / PIPE_TILE);
        _mainTiles[i]->setPosition(ROOM_ORIGIN_X + column * ROOM_TILE, ROOM_ORIGIN_Y + row * ROOM_TILE);
    }
}

// Pairs each item with the situations in which the player may rightly be without it: it still lies
// in place, has not been revealed, has become another item or has done its work. The clock base,
// for example, may be missing while the hollow is dark, while it hangs there lit, or once it is on
// the wall. A new use for an item needs a matching condition here.
std::vector<std::string> Room12::brokenInvariants() const {
    return lostItems({{_itemCandle, part(_sceneTable, "candle")->visible() || inventory().hasItem(_itemCandleFire) ||
                                        _light->visible()},
                      {_itemApple, part(_sceneTable, "apples")->visible() || _plantOpen->visible()},
                      {_itemClockBase, _treeClock->visible() || !_light->visible() || _clockPlaced->visible()},
                      {_itemClockPointer, _clockPointer->visible() || !_plantOpen->visible() ||
                                              _pointerPlaced->visible()},
                      {_itemScisors, _scissors->visible() || !_chestOpen->visible() || _mainNoPlants->visible()},
                      {_itemKey, _fountainKey->visible() || !_fountainEmpty->visible() || _keyInLock->visible()}});
}
