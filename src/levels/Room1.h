#pragma once
// Room 1, the dungeon gate: a chamber with a barred gate (the exit), a pile of
// rocks, a heap of bones and an odd stone in the left wall. A flint and a
// femur make a broken bone that pries the stone out; behind it lies the
// parchment that tells how to set the six drum locks of the gate.
#include <memory>
#include <string>
#include <vector>

#include "escapes/LevelRoom.h"
#include "runtime/Clip.h"

class Room1 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_BRICK_REMOVE = "room1/sounds/SoundBrickRemove";
    static constexpr const char* SOUND_CEIL_DOORS_BUTTON = "room1/sounds/SoundCeilDoorsButton";
    static constexpr const char* SOUND_OPEN_CEIL_DOORS = "shared/sounds/SoundOpenCeilDoors";

    Room1();
    ~Room1() override;

    std::vector<std::string> brokenInvariants() const override;

private:
    void onGateClick();
    void onStoneClick();
    void onLockClick(runtime::Clip& lock);

    Ref _sceneMain;
    Ref _sceneRocks;
    Ref _sceneLeftWall;
    Ref _sceneBones;
    Ref _lockZoom;

    Ref _gateOpen;
    // The room view's own picture of the stone pulled out of the wall.
    Ref _mainStoneOut;
    ClipRef _stoneAnimation;
    // lock1 to lock6 of the close-up, tested together.
    std::vector<ClipRef> _locks;

    Ref _itemRock;
    Ref _itemBone;
    Ref _itemBoneBroken;
    Ref _itemPergament;
    Ref _itemPergamentZoom;
};
