#pragma once
// Room 17, the mill cellar and the gate room: the pick of two halves breaks
// the rocks in the culvert, and the water turning the wheel lets the bucket
// down; the knife from the cogwheels cuts it loose; filled at the cistern, it
// washes the mirror, whose beam shows the handles in the niche. The handles on
// the winch wind the portcullis up and unpin the brake lever; pulled out,
// it lets the cogwheels drop the exit door.
#include <functional>
#include <string>
#include <vector>

#include "escapes/LevelRoom.h"

class Room17 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_STONE_BREAK = "shared/sounds/SoundStoneBreak";
    static constexpr const char* SOUND_SWORD_INSERT = "room4/sounds/SoundSwordInsert";
    static constexpr const char* SOUND_WATER = "shared/sounds/SoundWater";
    static constexpr const char* SOUND_WOOD_PLACE = "shared/sounds/SoundWoodPlace";
    static constexpr const char* SOUND_OPEN_CEIL_DOORS = "shared/sounds/SoundOpenCeilDoors";
    static constexpr const char* SOUND_WOOD_LEVER = "room17/sounds/SoundWoodLever";
    static constexpr const char* SOUND_WOOD_BREAK = "shared/sounds/SoundWoodBreak";

    // From the return to the gate room to the gates (or the exit door) moving.
    static constexpr double OPENING_DELAY_MS = 400;

    Room17();
    ~Room17() override;

    std::vector<std::string> brokenInvariants() const override;

private:
    void onRocksClick();
    void onCutClick();
    void onWaterClick();
    void onMirrorClick();
    void onPlaceHandsClick();
    void onBrakeClick();
    // Back in the gate room, and `opening` a moment later.
    void returnToGateRoom(std::function<void()> opening);

    Ref _sceneLeftRoom;
    Ref _sceneLeftRoomBucket;
    Ref _sceneLeftRoomHandles;
    Ref _sceneLeftRoomRocks;
    Ref _sceneRightRoom;
    Ref _sceneRightRoomMechanism;
    Ref _sceneRightRoomWater;
    Ref _sceneRightRoomWheels;

    Ref _itemBottomTool;
    Ref _itemTopTool;
    Ref _itemTool;
    Ref _itemKnife;
    Ref _itemBucket;
    Ref _itemBucketFull;
    Ref _itemHandles;

    // Left room, and what its view draws of the close-ups.
    Ref _toolBottom;
    Ref _niche;
    Ref _mirrorBeam;
    Ref _nicheHandles;
    Ref _bucketHigh;
    Ref _ropeDown;
    Ref _bucketLow;
    Ref _waterFlow;
    // Culvert, bucket and niche close-ups.
    Ref _rocksWater;
    Ref _cut;
    Ref _bucket;
    Ref _ropePulled;
    Ref _handles;
    // Right room.
    Ref _topTool;
    Ref _wheels;
    Ref _winchHandles;
    Ref _brakeInRoom;
    Ref _pinInRoom;
    Ref _freeInRoom;
    Ref _gatesOpen;
    Ref _exitOpen;
    Ref _exit;
    // Winch and cogwheel close-ups.
    Ref _handsPlaced;
    Ref _knife;
    Ref _brake;
    Ref _pin;
    Ref _free;
};
