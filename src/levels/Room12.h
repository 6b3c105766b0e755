#pragma once
// Room 12, the overgrown courtyard: the table's candle is lit at the burning
// candles and lights the tree's hollow, where the wall clock hangs; an apple
// opens the hungry plant, which holds the clock's minute hand; the small
// chest's clock lock, set to the wall clock's eight o'clock, gives scissors;
// three cuts clear the ivy off the pipe panel; the pipes put in order drain
// the fountain, whose key opens the door's padlock.
#include <memory>
#include <vector>

#include "escapes/LevelRoom.h"
#include "escapes/SubstitutionPuzzle.h"
#include "runtime/Event.h"

class Room12 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_FIRE_LIT = "shared/sounds/SoundFireLit";
    static constexpr const char* SOUND_CHEST_OPEN = "shared/sounds/SoundChestOpen";
    static constexpr const char* SOUND_WOOD_PLACE = "shared/sounds/SoundWoodPlace";
    static constexpr const char* SOUND_PLANT = "shared/sounds/SoundPlant";
    static constexpr const char* SOUND_PADLOCK_UNLOCK = "shared/sounds/SoundPadlockUnlock";
    static constexpr const char* SOUND_WOOD_OPEN = "shared/sounds/SoundWoodOpen";
    static constexpr const char* SOUND_APPLE_THROW = "room12/sounds/SoundAppleThrow";
    static constexpr const char* SOUND_CLOCK_REPAIR = "room12/sounds/SoundClockRepair";
    static constexpr const char* SOUND_CLOCK_TICK = "room12/sounds/SoundClockTick";
    static constexpr const char* SOUND_SCISSORS = "room12/sounds/SoundScissors";
    static constexpr const char* SOUND_WATER_POUR_OUT = "room12/sounds/SoundWaterPourOut";

    // The chest's hands, turned from where the art draws them (both at twelve):
    // the lock starts at one o'clock with the minute hand at fifty.
    static constexpr double MINUTES_START_TURN = -60;
    static constexpr double HOURS_START_TURN = 30;
    static constexpr double MINUTE_STEP = 6;
    static constexpr double HOUR_STEP = 30;
    // Eight o'clock, as the repaired wall clock shows it.
    static constexpr int HOURS_RIGHT = 240;
    static constexpr int MINUTES_RIGHT = 0;

    // The pipe panel: six pieces on a 3 x 2 grid, in the close view and again,
    // smaller, in the room view.
    static constexpr int PIPE_COUNT = 6;
    static constexpr double PIPE_ORIGIN_X = 195, PIPE_ORIGIN_Y = 70, PIPE_TILE = 100;
    static constexpr double ROOM_ORIGIN_X = 434, ROOM_ORIGIN_Y = 63, ROOM_TILE = 40;

    Room12();
    ~Room12() override;

    std::vector<std::string> brokenInvariants() const override;

    // A hand's angle as the lock reads it: whole degrees in 0..359.
    static int lockAngle(double rotation);

    // --- read-only accessors (tests) -----------------------------------------
    // The chest's zoom view (never registered as a scene).
    const Ref& chestView() const { return _sceneChest; }
    const escapes::SubstitutionPuzzle& pipesPuzzle() const { return *_substitutionPuzzle; }

private:
    void onExitClick();
    void onCandlesClick();
    void onHoleClick();
    void onPlantClick();
    void onClockSpotClick();
    void onArrowClick(const Ref& hand, double step);
    void onPlantsClick();
    void onPipesInOrder();
    void onLockClick();
    // The chest's face on the table and in the room view shows the close view's hands.
    void showHandsOutsideTheChestView();
    // The room view's pipe panel shows the pieces where the close view has them.
    void showPipesInRoomView();

    // Scenes, and the chest's zoom view.
    Ref _sceneMain;
    Ref _sceneClock;
    Ref _sceneExit;
    Ref _sceneFountain;
    Ref _scenePipes;
    Ref _scenePlant;
    Ref _sceneTree;
    Ref _sceneTable;
    Ref _sceneChest;

    Ref _itemCandle;
    Ref _itemCandleFire;
    Ref _itemApple;
    Ref _itemClockBase;
    Ref _itemClockPointer;
    Ref _itemScisors;
    Ref _itemKey;

    std::shared_ptr<escapes::SubstitutionPuzzle> _substitutionPuzzle;
    runtime::ListenerRef _pipesListener;

    // Main view.
    Ref _mainExitOpen;
    Ref _mainClockPlaced;
    Ref _mainNoPlants;
    Ref _candles;
    Ref _mainHollowLit;
    Ref _mainHollowClock;
    Ref _mainPodOpen;
    Ref _mainClockHand;
    Ref _mainChestOpened;
    Ref _mainFountainDrained;
    Ref _mainBasinKey;
    Ref _mainChestMinutes;
    Ref _mainChestHours;
    std::vector<Ref> _mainTiles;
    // Clock.
    Ref _clockPlaced;
    Ref _pointerPlaced;
    // Exit.
    Ref _lock;
    Ref _keyInLock;
    Ref _exitDoorOpen;
    // Fountain.
    Ref _fountainEmpty;
    Ref _fountainKey;
    // Pipes.
    Ref _plants;
    Ref _plant1;
    Ref _plant2;
    Ref _plant3;
    // Plant.
    Ref _plant;
    Ref _plantOpen;
    Ref _clockPointer;
    // Tree.
    Ref _hole;
    Ref _light;
    Ref _treeClock;
    // Chest.
    Ref _chestOpen;
    Ref _minutes;
    Ref _hours;
    std::vector<Ref> _arrows;
    Ref _scissors;
    // Table: the chest's face and lid as seen on the table.
    Ref _tableMinutes;
    Ref _tableHours;
    Ref _tableChestOpened;
};
