#pragma once
// Room 4, the torch-lit cellar: a small chest on the desk opens to a code
// scratched beside the right wall torch and gives the door key. Around it a
// longer chain: the torch lit at the left wall torch drives the darkness out of
// the hole (a key) and lights the right wall torch; the key opens the chest (a
// blade), the blade and the desk's grip make a sword, the painting's five stars
// touched in order move it aside, and the sword goes into the hole behind it.
#include <array>
#include <vector>

#include "escapes/LevelRoom.h"

class Room4 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_FIRE_LIT = "shared/sounds/SoundFireLit";
    static constexpr const char* SOUND_PADLOCK_UNLOCK = "shared/sounds/SoundPadlockUnlock";
    static constexpr const char* SOUND_OLD_CHEST_OPEN = "shared/sounds/SoundOldChestOpen";
    static constexpr const char* SOUND_BUTTON = "shared/sounds/SoundButton";
    static constexpr const char* SOUND_CHEST_OPEN = "shared/sounds/SoundChestOpen";
    static constexpr const char* SOUND_PAINTING_REMOVE = "shared/sounds/SoundPaintingRemove";
    static constexpr const char* SOUND_DOORS_OPEN = "shared/sounds/SoundDoorsOpen";
    static constexpr const char* SOUND_SWORD_INSERT = "room4/sounds/SoundSwordInsert";

    static constexpr int CODE_LENGTH = 4;
    static constexpr int SPOT_COUNT = 5;
    // The small chest's code, the numbers beside the right wall torch.
    static constexpr std::array<int, CODE_LENGTH> SOLUTION = {2, 5, 9, 1};
    static constexpr double SPOT_LIT = 0.8;
    static constexpr double SPOT_DARK = 0;

    Room4();
    ~Room4() override;

    std::vector<std::string> brokenInvariants() const override;

    // The digit each position of the code lock shows.
    const std::array<int, CODE_LENGTH>& code() const { return _code; }

private:
    void showDigit(int position, int digit);
    void onCodeButtonClick(int position);
    void onSpotClick(int spot);
    void onPaintingClick();
    void onDoorClick();
    void onWallTorchLeftClick();
    void onDarknessClick();
    void onWallTorchRightClick();
    void onChestClick();
    void onChestUnlocked();
    void onSwordHoleClick();

    Ref _sceneMain;
    Ref _sceneHole;
    Ref _sceneLeftTorch;
    Ref _sceneChest;
    Ref _sceneTable;
    Ref _sceneTablePuzzle;
    Ref _scenePainting;
    Ref _scenePaintingZoom;
    Ref _sceneRightTorch;

    // Main view.
    Ref _mainSword;
    Ref _mainPictureMoved;
    Ref _mainSwordInWall;
    Ref _mainLit;
    // The room view's own pictures of what its close views open.
    Ref _mainChestOpen;
    Ref _mainDeskChestOpen;
    Ref _mainDoorOpen;
    Ref _mainHoleCleared;
    Ref _mainHoleKey;
    // Hole.
    Ref _darkness;
    // Chest.
    Ref _chest;
    Ref _chestOpen;
    Ref _blade;
    // Desk and its code lock.
    Ref _tableChest;
    Ref _tableOpenChest;
    Ref _doorKey;
    std::vector<Ref> _codeButtons;
    std::array<std::array<Ref, 10>, CODE_LENGTH> _digits;
    // Painting.
    std::vector<Ref> _spots;
    Ref _paintingHole;
    Ref _paintingMoved;
    Ref _zoomHole;
    Ref _zoomLiquid;
    // Right wall torch.
    Ref _rightTorch;
    Ref _rightTorchLit;

    Ref _itemTorch;
    Ref _itemTorchLit;
    Ref _itemKey;
    Ref _itemBlade;
    Ref _itemGrip;
    Ref _itemSword;
    Ref _itemKeyDoor;

    std::array<int, CODE_LENGTH> _code = {0, 0, 0, 0};
    bool _doorOpening = false;
    bool _chestUnlocking = false;
};
