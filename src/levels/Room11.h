#pragma once
// Room 11, the vitriol cellar: the rock breaks the sulfur; sulfur, a burning
// branch and water on the table make oil of vitriol, which eats the hearth's
// iron door open onto a root room. There the shovel (its two halves put
// together) digs up a box, and the tree's seven twigs, set as the poster
// draws them, give the cupboard's key. The box, set into the open cupboard,
// holds the key of the door.
#include <memory>
#include <vector>

#include "escapes/LevelRoom.h"
#include "runtime/Clip.h"

class Room11 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_SULFUR_PUT = "room11/sounds/SoundSulfurPut";
    static constexpr const char* SOUND_STONE_BREAK = "shared/sounds/SoundStoneBreak";
    static constexpr const char* SOUND_FIRE_LIT = "shared/sounds/SoundFireLit";
    static constexpr const char* SOUND_PUT_GLASS_HEAVY = "shared/sounds/SoundPutGlassHeavy";
    static constexpr const char* SOUND_LIQUID_POUR = "shared/sounds/SoundLiquidPour";
    static constexpr const char* SOUND_SHOVEL = "shared/sounds/SoundShovel";
    static constexpr const char* SOUND_PLANT = "shared/sounds/SoundPlant";
    static constexpr const char* SOUND_STONE_DRAWER = "shared/sounds/SoundStoneDrawer";
    static constexpr const char* SOUND_PADLOCK_UNLOCK = "shared/sounds/SoundPadlockUnlock";
    static constexpr const char* SOUND_CLOSET_OPEN = "shared/sounds/SoundClosetOpen";
    static constexpr const char* SOUND_WOOD_PLACE_SOFT = "shared/sounds/SoundWoodPlaceSoft";
    static constexpr const char* SOUND_CHEST_OPEN = "shared/sounds/SoundChestOpen";
    static constexpr const char* SOUND_DOORS_OPEN = "shared/sounds/SoundDoorsOpen";

    static constexpr int STICK_COUNT = 7;
    // From the third ingredient on the table to the acid in its flask.
    static constexpr double COMPOUND_MS = 300;
    // From the exit key turning to the cellar coming back.
    static constexpr double EXIT_RETURN_MS = 300;

    Room11();
    ~Room11() override;

    std::vector<std::string> brokenInvariants() const override;

private:
    void onExitClick();
    void onSulfurClick();
    void onLeftBottleClick();
    void onWoodSpotClick();
    void onWaterSpotClick();
    void checkCompound();
    void onCauldronClick();
    void onDigHoleClick();
    void onStickClick(std::size_t index);
    void onKeyholeClick();
    void onBoxSpotClick();
    void onBoxClick();
    void onExitKeyholeClick();

    Ref _sceneMain;
    Ref _sceneBrokenSulfur;
    Ref _sceneBurningWood;
    Ref _sceneCook;
    Ref _sceneExit;
    Ref _sceneHiddenRoom;
    Ref _sceneHole;
    Ref _sceneRock;
    Ref _sceneShelf;
    Ref _sceneShelfWater;
    Ref _sceneShovelBottom;
    Ref _sceneTable;
    Ref _sceneTree;
    Ref _scenePosterZoom;  // a zoom view, not a scene

    // Main view: the open exit, and the state pictures that keep it in step
    // with the close-ups.
    Ref _mainExit;
    Ref _mainShovelTop;
    Ref _mainSulfurDust;
    Ref _mainSulfurPieces;
    Ref _mainWoodTaken;
    Ref _mainTableSulfur;
    Ref _mainTableFire;
    Ref _mainTableWater;
    Ref _mainTableAcid;
    Ref _mainCookOpen;
    Ref _mainShelfOpen;
    Ref _mainShelfBox;
    Ref _mainShelfBoxOpen;
    // Sulfur crate.
    Ref _sulfur;
    Ref _brokenSulfur;
    Ref _brokenSulfurDust;
    // Close-ups of the things to take.
    Ref _burningWood;
    Ref _rock;
    Ref _water;
    Ref _shovelBottom;
    // Table.
    Ref _waterSpot;
    Ref _tableSulfur;
    Ref _tableWood;
    Ref _tableWater;
    Ref _acid;
    // Hearth.
    Ref _cauldronAcid;
    // Hidden room, the dug hole and the tree.
    Ref _hiddenHole;
    Ref _hiddenTreeOpen;
    std::vector<ClipRef> _hiddenSticks;  // the twigs as the root room shows them, small
    Ref _digHole;
    Ref _holeOpen;
    Ref _box;
    std::vector<ClipRef> _sticks;
    Ref _treeHoleOpen;
    Ref _shelfBoxKey;
    // Cupboard.
    Ref _keyhole;
    Ref _shelfKeyInLock;
    Ref _shelfOpen;
    Ref _boxSpot;
    Ref _boxPlaced;
    Ref _boxOpen;
    Ref _placedBox;
    Ref _exitKey;
    // Exit.
    Ref _exitKeyInLock;
    Ref _exitDoorOpen;  // the door swung open in its close view, as the cellar shows it

    Ref _itemShovelTop;
    Ref _itemShovelBottom;
    Ref _itemShovel;
    Ref _itemRock;
    Ref _itemSulfur;
    Ref _itemWood;
    Ref _itemWater;
    Ref _itemAcid;
    Ref _itemBox;
    Ref _itemShelfBoxKey;
    Ref _itemExitKey;
};
