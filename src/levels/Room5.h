#pragma once
// Room 5, the bedchamber: double doors held by a bronze, a silver and a gold
// padlock. The bronze key lies under a pillow, the silver key floats up the
// shaft once a bucket of water is poured in, and the gold key lies in a chest
// behind the grate: a shard of the mirror prises the grate off, and the chest's
// eight wheels must point as the scratches on the wall beside the grate show.
#include <string>
#include <vector>

#include "escapes/LevelRoom.h"

class Room5 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_BED_LIFT = "room5/sounds/SoundBedLift";
    static constexpr const char* SOUND_GRATE_REMOVE = "room5/sounds/SoundGrateRemove";
    static constexpr const char* SOUND_MIRROR_BREAK = "room5/sounds/SoundMirrorBreak";
    static constexpr const char* SOUND_PADLOCK = "room5/sounds/SoundPadlock";
    static constexpr const char* SOUND_PADLOCK_UNLOCK = "shared/sounds/SoundPadlockUnlock";
    static constexpr const char* SOUND_DOORS_OPEN = "shared/sounds/SoundDoorsOpen";
    static constexpr const char* SOUND_WATER = "shared/sounds/SoundWater";
    static constexpr const char* SOUND_PILLOW_MOVE = "shared/sounds/SoundPillowMove";
    static constexpr const char* SOUND_BUTTON = "shared/sounds/SoundButton";
    static constexpr const char* SOUND_CHEST_OPEN = "shared/sounds/SoundChestOpen";

    // The rotation each chest wheel must show, in the order small1, big1, ..., small4, big4.
    static inline const std::vector<int> WHEEL_COMBINATION = {315, 315, 270, 90, 270, 135, 180, 180};
    static constexpr double WHEEL_STEP = 45;

    Room5();
    ~Room5() override;

    std::vector<std::string> brokenInvariants() const override;

private:
    struct Padlock {
        Ref lock;      // in the doors view
        Ref mainLock;  // the same padlock seen from the main view
        Ref key;       // the item that opens it
    };

    void onDoorsClick();
    void onPadlockClick(const Padlock& padlock);
    void onMirrorClick();
    void onGrateClick();
    void onWaterClick();
    void onShaftClick();
    void onPillowClick();
    void onWheelClick(runtime::DisplayNode& wheel);
    void liftBed(const Ref& bed, const std::vector<Ref>& lifted);
    // The whole room ignores clicks until the sound has ended, then runs then().
    void waitForSound(const std::string& sound, std::function<void()> then = {});
    bool doorsOpen() const;

    Ref _sceneMain;
    Ref _sceneShaft;
    Ref _sceneMirror;
    Ref _sceneGrill;
    Ref _sceneDoors;
    Ref _sceneBed;
    Ref _sceneCornerBucket;
    Ref _sceneChest;

    std::vector<Padlock> _padlocks;
    std::vector<Ref> _chestWheels;

    Ref _itemBucket;
    Ref _itemBucketFill;
    Ref _itemGlass;
    Ref _itemKeyBronze;
    Ref _itemKeySilver;
    Ref _itemKeyGold;
};
