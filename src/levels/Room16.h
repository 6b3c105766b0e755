#pragma once
// Room 16, the grotto of the thirsty head: the sword cuts the rope over the
// pool; spear, rope, the head's hook-shaped earring and the worm make a rod
// with bait; the rod catches the carp; the stone hand takes the carp and gives
// a key; the crown's four signs set on the shaft's dials drag its cover aside
// on a chest; the key opens the chest on a goblet; the goblet filled at the
// pool and poured into the head's mouth sinks the slab from the door.
#include <memory>
#include <string>
#include <vector>

#include "escapes/CodePuzzle.h"
#include "escapes/LevelRoom.h"

class Room16 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_SWORD_INSERT = "room4/sounds/SoundSwordInsert";
    static constexpr const char* SOUND_FISH = "room16/sounds/SoundFish";
    static constexpr const char* SOUND_FISH_PLACE = "room16/sounds/SoundFishPlace";
    static constexpr const char* SOUND_SHAFT_OPEN = "room2/sounds/SoundShaftOpen";
    static constexpr const char* SOUND_WATER = "shared/sounds/SoundWater";
    static constexpr const char* SOUND_PICK_UP_ITEM = "shared/sounds/SoundPickUpItem";
    static constexpr const char* SOUND_STONE_BUTTON = "shared/sounds/SoundStoneButton";
    static constexpr const char* SOUND_PADLOCK_UNLOCK = "shared/sounds/SoundPadlockUnlock";
    static constexpr const char* SOUND_CHEST_OPEN = "shared/sounds/SoundChestOpen";
    static constexpr const char* SOUND_STONE_DRAWER = "shared/sounds/SoundStoneDrawer";

    Room16();
    ~Room16() override;

    std::vector<std::string> brokenInvariants() const override;

private:
    void onRopeClick();
    void onWaterClick();
    void onPlaceFishClick();
    void onHandDrawnBack();
    void onShaftOpen();
    void showDialsInRoomView();
    void onKeyholeClick();
    void onMouthClick();

    Ref _sceneMain;
    Ref _sceneFish;
    Ref _sceneHand;
    Ref _sceneHead;
    Ref _sceneShaft;
    Ref _sceneWorm;
    Ref _sceneChest;  // the zoom view of the chest at the shaft's bottom

    Ref _itemSword;
    Ref _itemSpear;
    Ref _itemRope;
    Ref _itemEaring;
    Ref _itemWorm;
    Ref _itemSpearRope;
    Ref _itemFishing;
    Ref _itemFishingWorm;
    Ref _itemFish;
    Ref _itemKey;
    Ref _itemGoblet;
    Ref _itemWaterGoblet;

    std::shared_ptr<escapes::CodePuzzle> _puzzle;

    // Main view.
    Ref _head;
    Ref _exit;
    Ref _sword;
    Ref _spear;
    // The main view's pictures of what the close-ups show.
    Ref _headWater;
    Ref _handBones;
    Ref _handKey;
    Ref _poolFish;
    Ref _poolRope;
    Ref _shaftOpen;
    Ref _shaftChestOpen;
    std::vector<ClipRef> _roomDials;  // the shaft's dials as the room view shows them
    // Pool.
    Ref _rope;
    Ref _hook;
    Ref _fish;
    // Hand.
    Ref _fishInHand;
    Ref _noHand;
    Ref _deadFish;
    Ref _key;
    // Head.
    Ref _water;
    Ref _earing;
    // Worm's corner.
    Ref _worm;
    // Shaft.
    Ref _open;
    Ref _chest;
    Ref _chestOpenSmall;
    // Chest.
    Ref _chestOpen;
    Ref _goblet;
};
