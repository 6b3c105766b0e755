#pragma once
// Room 3, the spider's cellar: a burning torch drives the spider out of its
// web and frees the key's bow; three loose stones set into slots 3, 15 and 26
// of the wall (the numbers on the paper in the bottle) open the drawer with
// the key's shaft; the whole key opens the lock of the doors, the way out.
#include <string>
#include <vector>

#include "escapes/LevelRoom.h"

class Room3 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_FIRE_LIT = "shared/sounds/SoundFireLit";
    static constexpr const char* SOUND_SPIDER = "room3/sounds/SoundSpider";
    static constexpr const char* SOUND_STONE_BUTTON = "shared/sounds/SoundStoneButton";
    static constexpr const char* SOUND_STONE_DRAWER = "shared/sounds/SoundStoneDrawer";
    static constexpr const char* SOUND_PAPER = "shared/sounds/SoundPaper";
    static constexpr const char* SOUND_OPEN_CEIL_DOORS = "shared/sounds/SoundOpenCeilDoors";

    static constexpr int PUZZLE_BUTTON_COUNT = 32;
    // The slots that open the drawer (p3, p15, p26), as indices into the slots.
    static inline const std::vector<int> SOLUTION = {2, 14, 25};
    // The slot left out of the wall (crumbled): never shown, never clicked.
    static constexpr int MISSING_SLOT = 8;

    Room3();
    ~Room3() override;

    // Stones held, lying in the room and set in slots always make three.
    std::vector<std::string> brokenInvariants() const override;

private:
    void onTorchClick();
    void onSpiderClick();
    void onBottleClick();
    void onLockClick();
    void onDoorsClick();
    void onSlotClick(runtime::DisplayNode& slot);
    void onDrawerOpen();
    // The room view's small panel shows a stone in each hole the close view has one in.
    void showSetStones();

    Ref _sceneMain;
    Ref _sceneStone;
    Ref _sceneSpider;
    Ref _scenePuzzle;
    Ref _sceneBottle;
    Ref _sceneDoors;

    // Main view.
    Ref _mainTorch;
    Ref _mainNoTorch;
    Ref _mainDoorsOpen;
    Ref _mainSpider;
    Ref _mainSpiderPicture;
    Ref _mainBottle;
    Ref _mainBottlePicture;
    // The room view's own pictures of what its close views change.
    std::vector<Ref> _mainSetStones;
    Ref _mainDrawerOpen;
    Ref _mainWebBurnt;
    Ref _mainBowHanging;
    Ref _doorsLeavesOpen;
    // Spider.
    Ref _spider;
    Ref _tool;
    // Puzzle.
    std::vector<Ref> _slots;
    Ref _drawer;
    Ref _bottomTool;
    // Bottle and doors.
    Ref _bottle;
    Ref _lock;

    Ref _itemTorchFire;
    Ref _itemTopTool;
    Ref _itemBottomTool;
    Ref _itemTool;
    // The three rocks, and where each lies until picked up (same order).
    std::vector<Ref> _rocks;
    std::vector<Ref> _stoneSpots;
    Ref _itemPaper;
    Ref _itemPaperZoom;
};
