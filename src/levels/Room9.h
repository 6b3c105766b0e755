#pragma once
// Room 9, the star room: the glass ball drinks the four stars of the window,
// the star ball set on the left shelf wakes the box whose six lit stones give
// the key, and the key in the keyhole slides the wall off the doors. Beside
// that, the right cupboard holds a disk that opens the table's wheel lock, and
// two books and a parchment tell the player the codes.
#include <memory>
#include <vector>

#include "escapes/LevelRoom.h"
#include "runtime/Clip.h"

class Room9 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_STAR_COLLECT = "room9/sounds/SoundStarCollect";
    static constexpr const char* SOUND_CLOSET_MOVE = "room9/sounds/SoundClosetMove";
    static constexpr const char* SOUND_MAGIC = "shared/sounds/SoundMagic";
    static constexpr const char* SOUND_PUT_GLASS_HEAVY = "shared/sounds/SoundPutGlassHeavy";
    static constexpr const char* SOUND_STONE_BUTTON = "shared/sounds/SoundStoneButton";
    static constexpr const char* SOUND_STONE_DRAWER = "shared/sounds/SoundStoneDrawer";
    static constexpr const char* SOUND_PADLOCK_UNLOCK = "shared/sounds/SoundPadlockUnlock";
    static constexpr const char* SOUND_CLOSET_OPEN = "shared/sounds/SoundClosetOpen";
    static constexpr const char* SOUND_WOOD_OPEN = "shared/sounds/SoundWoodOpen";
    static constexpr const char* SOUND_BUTTON = "shared/sounds/SoundButton";
    static constexpr const char* SOUND_CHEST_OPEN = "shared/sounds/SoundChestOpen";
    static constexpr const char* SOUND_PAPER = "shared/sounds/SoundPaper";

    static constexpr int PUZZLE_BUTTON_COUNT = 24;
    // The stones of the box that must shine (p1 is 0): the stars of the parchment.
    static inline const std::vector<int> PUZZLE_BUTTON_SOLUTION = {7, 10, 14, 15, 18, 23};
    static constexpr int PUZZLE_NUMBER_COUNT = 5;
    static constexpr int STAR_COUNT = 4;

    Room9();
    ~Room9() override;

    std::vector<std::string> brokenInvariants() const override;

private:
    void onStarsClick();
    void onLeftShelfClick();
    void onPuzzleButtonClick(runtime::DisplayNode& button);
    void onPuzzleNumberClick(std::size_t i);
    void onKeyholeClick();
    void onShelfClick();
    void onHoleClick();

    Ref _sceneMain;
    Ref _sceneBall;
    Ref _sceneKeyhole;
    Ref _sceneRightShelf;
    Ref _sceneStraightShelf;
    Ref _sceneWindow;
    Ref _sceneTable;
    Ref _sceneShelfChest;
    Ref _sceneInTablePuzzle;

    // Main view.
    Ref _leftShelf;
    Ref _box;
    Ref _doors;
    Ref _wallOpen;
    Ref _ballLight;
    std::vector<Ref> _mainStars;  // the window's stars, _star1 to _star4
    Ref _mainBoxOpen;
    Ref _mainCupboardOpen;
    Ref _mainDiskPlaced;
    std::vector<Ref> _mainBoxStones;  // the box's stones as lit in its close view, _dot1 to _dot24
    Ref _mainTableDrawer;
    // Window.
    Ref _stars;
    std::vector<Ref> _starNodes;  // _s1 to _s4
    // Box lock.
    std::vector<Ref> _puzzleButtons;
    Ref _chestOpen;
    Ref _key;
    // Keyhole.
    Ref _keyhole;
    Ref _keyInLock;
    Ref _keyholeWallSlid;
    // Right shelf.
    Ref _shelf;
    Ref _shelfOpen;
    Ref _disk;
    // Table.
    Ref _hole;
    Ref _tableOpen;
    Ref _chest;
    Ref _tableDiskInHole;
    std::vector<ClipRef> _tableWheels;  // the lock's wheels as seen on the table
    Ref _tableDrawerOut;
    // Table lock.
    std::vector<ClipRef> _puzzleNumbers;
    Ref _drawer;
    Ref _parchment;

    Ref _itemBall;
    Ref _itemBallStairs;  // the star ball
    Ref _itemKey;
    Ref _itemDisk;
    Ref _itemBook2;
    Ref _itemBook3;
    Ref _itemParchment;
    Ref _itemBook2Zoom;
    Ref _itemBook3Zoom;
    Ref _itemParchmentZoom;
};
