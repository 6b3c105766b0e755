#include "levels/Room5.h"

#include <utility>

#include "escapes/Inventory.h"
#include "escapes/Puzzles.h"

using escapes::Puzzles;

Room5::Room5() : LevelRoom(5) {
    _sceneMain = asset("scenes/SceneMain");
    _sceneShaft = asset("scenes/SceneShaft");
    _sceneMirror = asset("scenes/SceneMirror");
    _sceneGrill = asset("scenes/SceneGrill");
    _sceneDoors = asset("scenes/SceneDoors");
    _sceneBed = asset("scenes/SceneBed");
    _sceneCornerBucket = asset("scenes/SceneCornerBucket");
    _sceneChest = asset("scenes/SceneChest");
    keepReady(_sceneChest, true);

    _itemBucket = asset("items/ItemBucket");
    _itemBucketFill = asset("items/ItemBucketFill");
    _itemGlass = asset("items/ItemGlass");
    _itemKeyBronze = asset("items/ItemKeyBronze");
    _itemKeySilver = asset("items/ItemKeySilver");
    _itemKeyGold = asset("items/ItemKeyGold");

    addScenes(_sceneMain, {_sceneShaft, _sceneMirror, _sceneGrill, _sceneDoors, _sceneBed, _sceneCornerBucket});

    // Main view.
    addWays(_sceneMain, {{"mirror", _sceneMirror}, {"bed", _sceneBed}, {"shaft", _sceneShaft}, {"grill", _sceneGrill},
                         {"cornerBucket", _sceneCornerBucket}});
    onClick(part(_sceneMain, "doors"), [this] { onDoorsClick(); });
    take(part(_sceneMain, "bucket"), _itemBucket);
    // A lifted bed shows its mattress stood against the wall; the left bed is
    // also the bed of the close view, which shows it lifted as well.
    const std::vector<std::pair<const char*, std::vector<Ref>>> beds = {
        {"leftBed", {hiddenPart(_sceneMain, "_leftBed"), hiddenPart(_sceneBed, "_mattressUp")}},
        {"rightBed", {hiddenPart(_sceneMain, "_rightBed")}}};
    for (const auto& [bed, pictures] : beds) {
        Ref node = part(_sceneMain, bed);
        onClick(node, [this, raw = node.get(), lifted = pictures] { liftBed(raw->shared_from_this(), lifted); });
    }
    hiddenPart(_sceneMain, "_mirrorBroken");
    hiddenPart(_sceneMain, "_doorsOpen");
    // Pictures of our own that keep the room view in step with the close views.
    hiddenPart(_sceneMain, "_shaftWater");
    hiddenPart(_sceneMain, "_grateOff");
    // The pillow moved in the close view lies moved in the room view too, the bed lifted or not.
    hiddenPart(part(_sceneMain, "leftBed"), "_bedPillowAside");
    hiddenPart(part(_sceneMain, "_leftBed"), "_slatPillowAside");

    // Doors: one padlock per key.
    _padlocks = {{part(_sceneDoors, "bronze"), part(_sceneMain, "_lock1"), _itemKeyBronze},
                 {part(_sceneDoors, "silver"), part(_sceneMain, "_lock2"), _itemKeySilver},
                 {part(_sceneDoors, "gold"), part(_sceneMain, "_lock3"), _itemKeyGold}};
    for (std::size_t i = 0; i < _padlocks.size(); ++i)
        onClick(_padlocks[i].lock, [this, i] { onPadlockClick(_padlocks[i]); });

    // Shaft: the silver key floats up once the shaft is filled.
    onClick(part(_sceneShaft, "shaft"), [this] { onShaftClick(); });
    hiddenPart(_sceneShaft, "_chestClose");
    takeWhenShown(_sceneShaft, "key", _itemKeySilver);

    // Mirror.
    onClick(part(_sceneMirror, "mirror"), [this] { onMirrorClick(); });
    hiddenPart(_sceneMirror, "_mirrorBroken");

    // Grill: the grate comes off with the glass; behind it stands the chest.
    onClick(part(_sceneGrill, "grate"), [this] { onGrateClick(); });
    hiddenPart(_sceneGrill, "_grateRemoved");

    // Bed: the bronze key under the pillow.
    onClick(part(_sceneBed, "pillow"), [this] { onPillowClick(); });
    hiddenPart(_sceneBed, "_pillowMoved");
    takeWhenShown(_sceneBed, "key", _itemKeyBronze);

    // Corner bucket.
    onClick(part(_sceneCornerBucket, "water"), [this] { onWaterClick(); });

    // Chest: eight wheels, kept as the art turns them.
    for (int i = 1; i <= 4; ++i)
        for (const char* size : {"small", "big"}) _chestWheels.push_back(part(_sceneChest, size + std::to_string(i)));
    onEachClick(_chestWheels, [this](std::size_t i) { onWheelClick(*_chestWheels[i]); });
    hiddenPart(_sceneChest, "_drawer");
    // The drawer opened up close stands open in the grill view and the room view too.
    hiddenPart(_sceneGrill, "_drawerOpen");
    hiddenPart(_sceneMain, "_drawerOpen");
    takeWhenShown(_sceneChest, "key", _itemKeyGold);
}

Room5::~Room5() = default;

bool Room5::doorsOpen() const {
    for (const Padlock& padlock : _padlocks)
        if (padlock.lock->visible()) return false;
    return true;
}

void Room5::waitForSound(const std::string& sound, std::function<void()> then) {
    setMouseEnabled(false);
    setChildrenMouseEnabled(false);
    play(sound, [this, then = std::move(then)] {
        setMouseEnabled(true);
        setChildrenMouseEnabled(true);
        if (then) then();
    });
}

void Room5::onDoorsClick() {
    if (doorsOpen())
        finishRoom();
    else
        setActiveScene(_sceneDoors);
}

void Room5::onPadlockClick(const Padlock& padlock) {
    if (!useSelected(padlock.key)) {
        waitForSound(SOUND_PADLOCK);
        return;
    }
    padlock.lock->setVisible(false);
    padlock.mainLock->setVisible(false);
    play(SOUND_PADLOCK_UNLOCK);
    if (!doorsOpen()) return;
    setActiveScene(_sceneMain);
    part(_sceneMain, "_doorsOpen")->setVisible(true);
    play(SOUND_DOORS_OPEN);
}

void Room5::onMirrorClick() {
    part(_sceneMirror, "mirror")->setMouseEnabled(false);
    show({part(_sceneMirror, "_mirrorBroken"), part(_sceneMain, "_mirrorBroken")});
    waitForSound(SOUND_MIRROR_BREAK, [this] {
        // The fallen shard is the one now held.
        part(part(_sceneMirror, "_mirrorBroken"), "_shard")->setVisible(false);
        inventory().addItem(_itemGlass);
    });
}

void Room5::onGrateClick() {
    Ref removed = part(_sceneGrill, "_grateRemoved");
    if (useSelected(_itemGlass)) {
        show({removed, part(_sceneMain, "_grateOff")});
        // The grate keeps taking clicks where it was; its bars, screws and splinter are gone.
        part(part(_sceneGrill, "grate"), "_grateFixed")->setVisible(false);
        play(SOUND_GRATE_REMOVE);
    } else if (removed->visible()) {
        showModal(_sceneChest, true);
    }
}

void Room5::onWaterClick() {
    if (!useSelected(_itemBucket)) return;
    part(_sceneCornerBucket, "water")->setMouseEnabled(false);
    waitForSound(SOUND_WATER, [this] { inventory().addItem(_itemBucketFill); });
}

void Room5::onShaftClick() {
    if (!useSelected(_itemBucketFill)) return;
    show({part(_sceneShaft, "_chestClose"), part(_sceneShaft, "key"), part(_sceneMain, "_shaftWater")});
    part(_sceneShaft, "shaft")->setMouseEnabled(false);
    play(SOUND_WATER);
}

void Room5::onPillowClick() {
    show({part(_sceneBed, "key"), part(_sceneBed, "_pillowMoved")});
    part(_sceneBed, "_pillow")->setVisible(false);
    const Ref leftBed = part(_sceneMain, "leftBed");
    const Ref leftBedLifted = part(_sceneMain, "_leftBed");
    hide({part(leftBed, "_bedPillow"), part(leftBedLifted, "_slatPillow")});
    show({part(leftBed, "_bedPillowAside"), part(leftBedLifted, "_slatPillowAside")});
    part(_sceneBed, "pillow")->setMouseEnabled(false);
    play(SOUND_PILLOW_MOVE);
}

void Room5::liftBed(const Ref& bed, const std::vector<Ref>& lifted) {
    for (const Ref& picture : lifted) picture->setVisible(true);
    bed->setMouseEnabled(false);
    play(SOUND_BED_LIFT);
}

void Room5::onWheelClick(runtime::DisplayNode& wheel) {
    wheel.setRotation(wheel.rotation() + WHEEL_STEP);
    play(SOUND_BUTTON);
    if (!Puzzles::areSpritesRotatedProperly(_chestWheels, WHEEL_COMBINATION)) return;
    show({part(_sceneChest, "_drawer"), part(_sceneChest, "key"), part(_sceneGrill, "_drawerOpen"),
          part(_sceneMain, "_drawerOpen")});
    play(SOUND_CHEST_OPEN);
    for (const Ref& w : _chestWheels) {
        w->setMouseEnabled(false);
        w->setChildrenMouseEnabled(false);
    }
}

std::vector<std::string> Room5::brokenInvariants() const {
    // A key is in the room until it is found, and used once its padlock is gone.
    auto key = [this](std::size_t i, const Ref& spot, bool found) {
        return Whereabouts{_padlocks[i].key, spot->visible() || !found || !_padlocks[i].lock->visible()};
    };
    const bool shaftFilled = part(_sceneShaft, "_chestClose")->visible();
    return lostItems(
        {{_itemBucket,
          part(_sceneMain, "bucket")->visible() || inventory().hasItem(_itemBucketFill) || shaftFilled},
         {_itemGlass, part(_sceneMirror, "mirror")->mouseEnabled() || part(_sceneGrill, "_grateRemoved")->visible()},
         key(0, part(_sceneBed, "key"), part(_sceneBed, "_pillowMoved")->visible()),
         key(1, part(_sceneShaft, "key"), shaftFilled),
         key(2, part(_sceneChest, "key"), part(_sceneChest, "_drawer")->visible())});
}
