#pragma once
// Room 2, the hall of the cell: a shield whose checker of rubies is the code
// of the drawer's sixteen buttons; the key from the drawer opens the cell, the
// chains from the cell pull the bay's rotten doors apart, the sword behind them
// breaks the chest open, and the hook from the chest lifts the manhole cover,
// the way out.
#include <vector>

#include "escapes/LevelRoom.h"
#include "runtime/Event.h"

class Room2 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_BUTTON = "shared/sounds/SoundButton";
    static constexpr const char* SOUND_CHEST_OPEN = "shared/sounds/SoundChestOpen";
    static constexpr const char* SOUND_OPEN_CEIL_DOORS = "shared/sounds/SoundOpenCeilDoors";
    static constexpr const char* SOUND_WOOD_BREAK = "shared/sounds/SoundWoodBreak";
    static constexpr const char* SOUND_HIT_METAL = "room2/sounds/SoundHitMetal";
    static constexpr const char* SOUND_SHAFT_OPEN = "room2/sounds/SoundShaftOpen";

    // The drawer buttons that must be lit (p1 is index 0), all others dark:
    // the ruby squares of the shield's checker.
    static inline const std::vector<int> BUTTON_COMBINATION = {0, 2, 5, 7, 8, 10, 13, 15};
    // How long the key turns in the cell door before the view goes back to the hall.
    static constexpr double CELL_DOORS_DELAY_MS = 150;

    Room2();
    ~Room2() override;

    std::vector<std::string> brokenInvariants() const override;

private:
    void onDrawerButtonClick(std::size_t index);
    void onKeyholeClick();
    void onCellDoorsOpened();
    void onChainsClick();
    void onBayClick();
    void onChestClick();
    void onHoleCoverClick();

    Ref _sceneMain;
    Ref _sceneShield;
    Ref _sceneManhole;
    Ref _sceneDrawer;
    Ref _sceneChest;
    Ref _sceneChains;
    Ref _sceneCellDoors;
    Ref _sceneBay;

    // Main view.
    Ref _mainCellDoors;
    Ref _mainCellDoorsOpened;
    Ref _mainChains;
    Ref _mainChainsPicture;
    Ref _mainBayDoorsBroken;
    Ref _mainManholeOpened;
    // Pictures of our own that keep the hall in step with the close views:
    // the drawer pulled out, the cell left open and empty, the chest's lid up,
    // the sword in the broken bay until it is taken.
    Ref _mainDrawerOut;
    Ref _mainCellEmpty;
    Ref _mainChestLidUp;
    Ref _mainSword;
    // Drawer.
    std::vector<Ref> _drawerButtons;
    // The hall's studs on the drawer's panel, lit with the close view's buttons.
    std::vector<Ref> _mainStuds;
    std::vector<runtime::ListenerRef> _drawerButtonHandlers;  // one per button, to detach them
    Ref _drawerKey;
    Ref _drawerOpened;
    // Cell doors.
    Ref _keyhole;
    Ref _keyInLock;
    // Chains.
    Ref _chains;
    // Bay.
    Ref _bay;
    Ref _sword;
    Ref _bayZoomBroken;
    // Chest.
    Ref _chest;
    Ref _chestOpened;
    Ref _hook;
    // Manhole.
    Ref _holeCover;
    Ref _holeCoverMoved;
    Ref _hookZoom;
    Ref _exit;

    Ref _itemKey;
    Ref _itemChains;
    Ref _itemSword;
    Ref _itemHook;
};
