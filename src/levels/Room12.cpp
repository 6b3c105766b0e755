#include "levels/Room12.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "art/ArtLibrary.h"
#include "escapes/Actions.h"
#include "escapes/Inventory.h"
#include "escapes/PuzzleWidget.h"
#include "escapes/SoundManager.h"
#include "levels/LevelArt.h"

using escapes::Actions;
using escapes::PuzzleWidget;
using escapes::SoundManager;
using runtime::MouseEvent;

namespace {

using levels::Ref;
using levels::onClick;
using levels::hidden;

const levels::LevelArt ART(12);

Ref asset(const std::string& groupAndClass) { return ART.asset(groupAndClass); }
Ref part(const Ref& parent, const std::string& name) { return ART.part(parent, name); }

}  // namespace

Room12::Room12() {
    setClassName(CLASS_NAME);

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

    addScene(_sceneMain);
    for (const Ref& view :
         {_sceneClock, _sceneExit, _sceneFountain, _scenePipes, _scenePlant, _sceneTree, _sceneTable})
        addScene(view, _sceneMain);
    setActiveScene(_sceneMain);
    // The chest is never registered: it is shown modally over the table.
    findAndEnableInteractive(_sceneChest);

    // Main view: the ways to the close views, the exit and the burning candles.
    part(_sceneMain, "plant")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _scenePlant));
    part(_sceneMain, "clock")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneClock));
    part(_sceneMain, "tree")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneTree));
    part(_sceneMain, "fountain")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneFountain));
    part(_sceneMain, "pipes")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _scenePipes));
    part(_sceneMain, "table")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneTable));
    onClick(part(_sceneMain, "exit"), [this] { onExitClick(); });
    _candles = part(_sceneMain, "candles");
    onClick(_candles, [this] { onCandlesClick(); });
    _mainExitOpen = hidden(part(_sceneMain, "_exitOpen"));
    _mainClockPlaced = hidden(part(_sceneMain, "_clockPlaced"));
    _mainNoPlants = hidden(part(_sceneMain, "_noPlants"));

    // Clock: the body and then its minute hand go on the wall's nail.
    onClick(part(_sceneClock, "clockSpot"), [this] { onClockSpotClick(); });
    _clockPlaced = hidden(part(_sceneClock, "_clockPlaced"));
    _pointerPlaced = hidden(part(_sceneClock, "_pointerPlaced"));

    // Exit.
    _lock = part(_sceneExit, "lock");
    onClick(_lock, [this] { onLockClick(); });
    _keyInLock = hidden(part(_sceneExit, "_key"));

    // Fountain: the key lies at the bottom, seen once the water has gone.
    _fountainEmpty = hidden(part(_sceneFountain, "_fountainEmpty"));
    _fountainKey = hidden(part(_sceneFountain, "key"));
    _fountainKey->addEventListener(MouseEvent::CLICK, Actions::take(this, _fountainKey, _itemKey));

    // Pipes: three layers of ivy over the panel, cut one by one. The widget
    // comes after the scene's registration, so the pieces take their own clicks.
    _plants = part(_scenePipes, "plants");
    onClick(_plants, [this] { onPlantsClick(); });
    _plant1 = part(_scenePipes, "_plant1");
    _plant2 = part(_scenePipes, "_plant2");
    _plant3 = part(_scenePipes, "_plant3");
    _substitutionPuzzle = std::make_shared<escapes::SubstitutionPuzzle>(part(_scenePipes, "pipes"));
    _pipesListener =
        _substitutionPuzzle->addEventListener(PuzzleWidget::COMPLETE, [this](runtime::Event&) { onPipesInOrder(); });

    // Plant: fed an apple, it opens on the clock's minute hand.
    _plant = part(_scenePlant, "plant");
    onClick(_plant, [this] { onPlantClick(); });
    _plantOpen = hidden(part(_scenePlant, "_plantOpen"));
    _clockPointer = hidden(part(_scenePlant, "clockPointer"));
    _clockPointer->addEventListener(MouseEvent::CLICK, Actions::take(this, _clockPointer, _itemClockPointer));

    // Tree: the dark hollow hides the clock until a burning candle lights it.
    _hole = part(_sceneTree, "hole");
    onClick(_hole, [this] { onHoleClick(); });
    _light = hidden(part(_sceneTree, "_light"));
    _treeClock = hidden(part(_sceneTree, "clock"));
    _treeClock->addEventListener(MouseEvent::CLICK, Actions::take(this, _treeClock, _itemClockBase));

    // Table.
    Ref apples = part(_sceneTable, "apples");
    apples->addEventListener(MouseEvent::CLICK, Actions::take(this, apples, _itemApple));
    Ref tableCandle = part(_sceneTable, "candle");
    tableCandle->addEventListener(
        MouseEvent::CLICK, Actions::take(this, Actions::Spots{tableCandle, part(_sceneMain, "candle")}, _itemCandle));
    part(_sceneTable, "chest")->addEventListener(MouseEvent::CLICK, Actions::zoomTo(_sceneChest));

    // Chest: a clock lock of two hands, each turned by its own pair of arrows.
    _chestOpen = hidden(part(_sceneChest, "_open"));
    _scissors = hidden(part(_sceneChest, "scissors"));
    _scissors->addEventListener(MouseEvent::CLICK, Actions::take(this, _scissors, _itemScisors));
    _minutes = part(_sceneChest, "_minutes");
    _hours = part(_sceneChest, "_hours");
    _minutes->setRotation(_minutes->rotation() + MINUTES_START_TURN);
    _hours->setRotation(_hours->rotation() + HOURS_START_TURN);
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
        Ref arrow = part(_sceneChest, a.name);
        Ref Room12::*hand = a.hand;
        double step = a.step;
        onClick(arrow, [this, hand, step] { onArrowClick(this->*hand, step); });
        _arrows.push_back(arrow);
    }
}

Room12::~Room12() = default;

bool Room12::isSelected(const Ref& item) const { return inventory().selectedItem() == item; }

int Room12::lockAngle(double rotation) {
    int angle = static_cast<int>(std::trunc(std::fmod(rotation, 360.0)));
    return angle < 0 ? angle + 360 : angle;
}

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
    SoundManager::play(SOUND_FIRE_LIT,
                       runtime::whileAlive(shared_from_this(), [this] { inventory().addItem(_itemCandleFire); }));
}

void Room12::onHoleClick() {
    if (!isSelected(_itemCandleFire)) return;
    inventory().removeSelectedItem();
    _hole->setMouseEnabled(false);
    _light->setVisible(true);
    _treeClock->setVisible(true);
    SoundManager::play(SOUND_FIRE_LIT);
}

void Room12::onPlantClick() {
    if (!isSelected(_itemApple)) return;
    inventory().removeSelectedItem();
    SoundManager::play(SOUND_APPLE_THROW, runtime::whileAlive(shared_from_this(), [this] {
                           _plant->setMouseEnabled(false);
                           _plantOpen->setVisible(true);
                           _clockPointer->setVisible(true);
                           SoundManager::play(SOUND_PLANT);
                       }));
}

void Room12::onClockSpotClick() {
    if (isSelected(_itemClockBase)) {
        inventory().removeSelectedItem();
        _clockPlaced->setVisible(true);
        _mainClockPlaced->setVisible(true);
        SoundManager::play(SOUND_WOOD_PLACE);
    } else if (isSelected(_itemClockPointer) && _clockPlaced->visible()) {
        inventory().removeSelectedItem();
        _pointerPlaced->setVisible(true);
        SoundManager::play(SOUND_CLOCK_REPAIR);
    }
}

void Room12::onArrowClick(const Ref& hand, double step) {
    hand->setRotation(hand->rotation() + step);
    if (lockAngle(_hours->rotation()) == HOURS_RIGHT && lockAngle(_minutes->rotation()) == MINUTES_RIGHT) {
        Actions::setPropertyOnAllSprites(_arrows, "mouseEnabled", false);
        _chestOpen->setVisible(true);
        _scissors->setVisible(true);
        SoundManager::play(SOUND_CHEST_OPEN);
    }
    SoundManager::play(SOUND_CLOCK_TICK);
}

void Room12::onPlantsClick() {
    if (!isSelected(_itemScisors)) return;
    SoundManager::play(SOUND_SCISSORS);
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
    _fountainEmpty->setVisible(true);
    _fountainKey->setVisible(true);
    SoundManager::play(SOUND_WATER_POUR_OUT);
}

void Room12::onLockClick() {
    if (!isSelected(_itemKey)) return;
    inventory().removeSelectedItem();
    _keyInLock->setVisible(true);
    _lock->setMouseEnabled(false);
    SoundManager::play(SOUND_PADLOCK_UNLOCK, runtime::whileAlive(shared_from_this(), [this] {
                           _mainExitOpen->setVisible(true);
                           setActiveScene(_sceneMain);
                           SoundManager::play(SOUND_WOOD_OPEN);
                       }));
}
