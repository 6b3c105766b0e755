#include "levels/Room5.h"

#include <string>

#include "art/ArtLibrary.h"
#include "escapes/Actions.h"
#include "escapes/Inventory.h"
#include "escapes/ModalManager.h"
#include "escapes/Puzzles.h"
#include "escapes/SoundManager.h"
#include "levels/LevelArt.h"

using escapes::Actions;
using escapes::ModalManager;
using escapes::Puzzles;
using escapes::SoundManager;
using runtime::MouseEvent;

namespace {

using levels::Ref;
using levels::onClick;
using levels::hidden;

const levels::LevelArt ART(5);

Ref asset(const std::string& groupAndClass) { return ART.asset(groupAndClass); }
Ref part(const Ref& parent, const std::string& name) { return ART.part(parent, name); }

}  // namespace

Room5::Room5() {
    setClassName(CLASS_NAME);

    _sceneMain = asset("scenes/SceneMain");
    _sceneShaft = asset("scenes/SceneShaft");
    _sceneMirror = asset("scenes/SceneMirror");
    _sceneGrill = asset("scenes/SceneGrill");
    _sceneDoors = asset("scenes/SceneDoors");
    _sceneBed = asset("scenes/SceneBed");
    _sceneCornerBucket = asset("scenes/SceneCornerBucket");
    _sceneChest = asset("scenes/SceneChest");

    _itemBucket = asset("items/ItemBucket");
    _itemBucketFill = asset("items/ItemBucketFill");
    _itemGlass = asset("items/ItemGlass");
    _itemKeyBronze = asset("items/ItemKeyBronze");
    _itemKeySilver = asset("items/ItemKeySilver");
    _itemKeyGold = asset("items/ItemKeyGold");

    addScene(_sceneMain);
    for (const Ref& view : {_sceneShaft, _sceneMirror, _sceneGrill, _sceneDoors, _sceneBed, _sceneCornerBucket})
        addScene(view, _sceneMain);
    setActiveScene(_sceneMain);

    // Main view.
    part(_sceneMain, "mirror")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneMirror));
    part(_sceneMain, "bed")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneBed));
    part(_sceneMain, "shaft")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneShaft));
    part(_sceneMain, "grill")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneGrill));
    part(_sceneMain, "cornerBucket")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneCornerBucket));
    onClick(part(_sceneMain, "doors"), [this] { onDoorsClick(); });
    Ref bucket = part(_sceneMain, "bucket");
    bucket->addEventListener(MouseEvent::CLICK, Actions::take(this, bucket, _itemBucket));
    Ref leftBedLifted = hidden(part(_sceneMain, "_leftBed"));
    Ref rightBedLifted = hidden(part(_sceneMain, "_rightBed"));
    Ref leftBed = part(_sceneMain, "leftBed");
    Ref rightBed = part(_sceneMain, "rightBed");
    onClick(leftBed, [this, raw = leftBed.get(), leftBedLifted] { liftBed(raw->shared_from_this(), leftBedLifted); });
    onClick(rightBed, [this, raw = rightBed.get(), rightBedLifted] { liftBed(raw->shared_from_this(), rightBedLifted); });
    hidden(part(_sceneMain, "_mirrorBroken"));
    hidden(part(_sceneMain, "_doorsOpen"));

    // Doors: one padlock per key.
    _padlocks = {{part(_sceneDoors, "bronze"), part(_sceneMain, "_lock1"), _itemKeyBronze},
                 {part(_sceneDoors, "silver"), part(_sceneMain, "_lock2"), _itemKeySilver},
                 {part(_sceneDoors, "gold"), part(_sceneMain, "_lock3"), _itemKeyGold}};
    for (std::size_t i = 0; i < _padlocks.size(); ++i)
        onClick(_padlocks[i].lock, [this, i] { onPadlockClick(_padlocks[i]); });

    // Shaft: the silver key floats up once the shaft is filled.
    onClick(part(_sceneShaft, "shaft"), [this] { onShaftClick(); });
    hidden(part(_sceneShaft, "_chestClose"));
    Ref shaftKey = hidden(part(_sceneShaft, "key"));
    shaftKey->addEventListener(MouseEvent::CLICK, Actions::take(this, shaftKey, _itemKeySilver));

    // Mirror.
    onClick(part(_sceneMirror, "mirror"), [this] { onMirrorClick(); });
    hidden(part(_sceneMirror, "_mirrorBroken"));

    // Grill: the grate comes off with the glass; behind it stands the chest.
    onClick(part(_sceneGrill, "grate"), [this] { onGrateClick(); });
    hidden(part(_sceneGrill, "_grateRemoved"));

    // Bed: the bronze key under the pillow.
    onClick(part(_sceneBed, "pillow"), [this] { onPillowClick(); });
    hidden(part(_sceneBed, "_pillowMoved"));
    Ref bedKey = hidden(part(_sceneBed, "key"));
    bedKey->addEventListener(MouseEvent::CLICK, Actions::take(this, bedKey, _itemKeyBronze));

    // Corner bucket.
    onClick(part(_sceneCornerBucket, "water"), [this] { onWaterClick(); });

    // Chest: eight wheels, kept as the art turns them.
    for (int i = 1; i <= 4; ++i)
        for (const char* size : {"small", "big"}) {
            Ref wheel = part(_sceneChest, size + std::to_string(i));
            runtime::DisplayNode* raw = wheel.get();
            onClick(wheel, [this, raw] { onWheelClick(*raw); });
            _chestWheels.push_back(wheel);
        }
    hidden(part(_sceneChest, "_drawer"));
    Ref chestKey = hidden(part(_sceneChest, "key"));
    chestKey->addEventListener(MouseEvent::CLICK, Actions::take(this, chestKey, _itemKeyGold));
}

Room5::~Room5() = default;

bool Room5::isSelected(const Ref& item) const { return inventory().selectedItem() == item; }

bool Room5::doorsOpen() const {
    for (const Padlock& padlock : _padlocks)
        if (padlock.lock->visible()) return false;
    return true;
}

void Room5::waitForSound(const std::string& sound, std::function<void()> then) {
    setMouseEnabled(false);
    setChildrenMouseEnabled(false);
    // The sound may end after the room is gone: the callback then does nothing.
    SoundManager::play(sound, runtime::whileAlive(shared_from_this(), [this, then = std::move(then)] {
                           setMouseEnabled(true);
                           setChildrenMouseEnabled(true);
                           if (then) then();
                       }));
}

void Room5::onDoorsClick() {
    if (doorsOpen())
        finishRoom();
    else
        setActiveScene(_sceneDoors);
}

void Room5::onPadlockClick(const Padlock& padlock) {
    if (!isSelected(padlock.key)) {
        waitForSound(SOUND_PADLOCK);
        return;
    }
    inventory().removeItem(padlock.key);
    padlock.lock->setVisible(false);
    padlock.mainLock->setVisible(false);
    SoundManager::play(SOUND_PADLOCK_UNLOCK);
    if (!doorsOpen()) return;
    setActiveScene(_sceneMain);
    part(_sceneMain, "_doorsOpen")->setVisible(true);
    SoundManager::play(SOUND_DOORS_OPEN);
}

void Room5::onMirrorClick() {
    part(_sceneMirror, "mirror")->setMouseEnabled(false);
    part(_sceneMirror, "_mirrorBroken")->setVisible(true);
    part(_sceneMain, "_mirrorBroken")->setVisible(true);
    waitForSound(SOUND_MIRROR_BREAK, [this] { inventory().addItem(_itemGlass); });
}

void Room5::onGrateClick() {
    Ref removed = part(_sceneGrill, "_grateRemoved");
    if (isSelected(_itemGlass)) {
        inventory().removeItem(_itemGlass);
        removed->setVisible(true);
        SoundManager::play(SOUND_GRATE_REMOVE);
    } else if (removed->visible()) {
        ModalManager::show(_sceneChest, true);
    }
}

void Room5::onWaterClick() {
    if (!isSelected(_itemBucket)) return;
    inventory().removeItem(_itemBucket);
    part(_sceneCornerBucket, "water")->setMouseEnabled(false);
    waitForSound(SOUND_WATER, [this] { inventory().addItem(_itemBucketFill); });
}

void Room5::onShaftClick() {
    if (!isSelected(_itemBucketFill)) return;
    inventory().removeItem(_itemBucketFill);
    part(_sceneShaft, "_chestClose")->setVisible(true);
    part(_sceneShaft, "key")->setVisible(true);
    part(_sceneShaft, "shaft")->setMouseEnabled(false);
    SoundManager::play(SOUND_WATER);
}

void Room5::onPillowClick() {
    part(_sceneBed, "key")->setVisible(true);
    part(_sceneBed, "_pillow")->setVisible(false);
    part(_sceneBed, "_pillowMoved")->setVisible(true);
    part(_sceneBed, "pillow")->setMouseEnabled(false);
    SoundManager::play(SOUND_PILLOW_MOVE);
}

void Room5::liftBed(const Ref& bed, const Ref& lifted) {
    lifted->setVisible(true);
    bed->setMouseEnabled(false);
    SoundManager::play(SOUND_BED_LIFT);
}

void Room5::onWheelClick(runtime::DisplayNode& wheel) {
    wheel.setRotation(wheel.rotation() + WHEEL_STEP);
    SoundManager::play(SOUND_BUTTON);
    if (!Puzzles::areSpritesRotatedProperly(_chestWheels, WHEEL_COMBINATION)) return;
    part(_sceneChest, "_drawer")->setVisible(true);
    part(_sceneChest, "key")->setVisible(true);
    SoundManager::play(SOUND_CHEST_OPEN);
    for (const Ref& w : _chestWheels) {
        w->setMouseEnabled(false);
        w->setChildrenMouseEnabled(false);
    }
}
