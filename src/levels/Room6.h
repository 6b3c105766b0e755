#pragma once
// Room 6, the armoury: a spear thrown at the bow on the wall brings it down,
// the sword breaks the barrel open for the arrows, the shovel from the barrel
// digs the hammer's stick out of the bricks, the mended hammer smashes the
// plaster off the wall of targets, and arrows in targets 3, 4 and 5 (the
// three shields' marks) open the door.
#include <array>
#include <memory>
#include <vector>

#include "escapes/LevelRoom.h"
#include "runtime/Clip.h"

class Room6 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_THROW_SPEAR = "room6/sounds/SoundThrowSpear";
    static constexpr const char* SOUND_WALL_SMASH = "room6/sounds/SoundWallSmash";
    static constexpr const char* SOUND_ARROW = "room6/sounds/SoundArrow";
    static constexpr const char* SOUND_WOOD_BREAK = "shared/sounds/SoundWoodBreak";
    static constexpr const char* SOUND_SHOVEL = "shared/sounds/SoundShovel";
    static constexpr const char* SOUND_PICK_UP = "shared/sounds/SoundPickUpItem";
    static constexpr const char* SOUND_DOORS_OPEN = "shared/sounds/SoundDoorsOpen";

    static constexpr int TARGET_COUNT = 8;
    // Which targets (_d1 to _d8) must hold an arrow: 3, 4 and 5, no other.
    static constexpr std::array<bool, TARGET_COUNT> TARGET_PATTERN = {false, false, true, true,
                                                                      true,  false, false, false};

    Room6();
    ~Room6() override;

    std::vector<std::string> brokenInvariants() const override;

private:
    void onBowClick();
    void onBarrelTopClick();
    void onBricksClick();
    void onHammerStickClick();
    void onWallClick();
    void onTargetClick(int index);
    bool targetsAreRight() const;

    Ref _sceneMain;
    Ref _sceneWall;
    Ref _sceneSwords;
    Ref _sceneSpears;
    Ref _sceneBricks;
    Ref _sceneBarrel;
    Ref _sceneShield1;
    Ref _sceneShield2;
    Ref _sceneShield3;

    // Main view.
    Ref _door;
    Ref _bow;
    Ref _doorOpen;
    Ref _mainWall;
    Ref _mainBricks;
    Ref _mainBricksDug;
    Ref _mainHammerStick;
    Ref _mainBarrelLid;
    Ref _mainWallCracked;
    Ref _mainWallHoled;
    Ref _mainWallRubble;
    std::vector<Ref> _mainArrowsInTargets;
    // Wall of targets.
    ClipRef _wall;
    std::vector<Ref> _targets;
    std::vector<Ref> _arrowsInTargets;
    // Bricks.
    Ref _bricks;
    ClipRef _bricksClip;
    Ref _hammerStick;
    // Barrel.
    Ref _barrelTop;
    Ref _arrows;

    Ref _itemSpear;
    Ref _itemBow;
    Ref _itemSword;
    Ref _itemArrow;
    Ref _itemBowArrow;
    Ref _itemShovel;
    Ref _itemHammerHead;
    Ref _itemHammerStick;
    Ref _itemHammerAll;
};
