/*
 * Runs a two-room level as a chain of item uses: a handler that takes an item returns unless that
 * item is selected, then shows and hides nodes, enables the next hotspot or adds the next item.
 * The constructor wires everything up front and leaves later steps hidden or inert. No separate
 * progress flags are kept: the visibility of the nodes is the state, and brokenInvariants reads it
 * back to tell whether an item has gone missing. A handler must therefore change a close-up and
 * the room view's picture of it together.
 */
#include "levels/Room17.h"

#include "escapes/Inventory.h"

// Scenes and items are fetched first because the wiring below passes them on.
Room17::Room17() : LevelRoom(17) {
    _sceneLeftRoom = asset("scenes/SceneLeftRoom");
    _sceneLeftRoomBucket = asset("scenes/SceneLeftRoomBucket");
    _sceneLeftRoomHandles = asset("scenes/SceneLeftRoomHandles");
    _sceneLeftRoomRocks = asset("scenes/SceneLeftRoomRocks");
    _sceneRightRoom = asset("scenes/SceneRightRoom");
    _sceneRightRoomMechanism = asset("scenes/SceneRightRoomMechanism");
    _sceneRightRoomWater = asset("scenes/SceneRightRoomWater");
    _sceneRightRoomWheels = asset("scenes/SceneRightRoomWheels");

    _itemBottomTool = asset("items/ItemBottomTool");
    _itemTopTool = asset("items/ItemTopTool");
    _itemTool = asset("items/ItemTool");
    _itemKnife = asset("items/ItemKnife");
    _itemBucket = asset("items/ItemBucket");
    _itemBucketFull = asset("items/ItemBucketFull");
    _itemHandles = asset("items/ItemHandles");

    // The left room's close-ups lead back to it; the gate room's to the gate room.
    addScenes(_sceneLeftRoom, {_sceneLeftRoomBucket, _sceneLeftRoomHandles, _sceneLeftRoomRocks, _sceneRightRoom});
    for (const Ref& view : {_sceneRightRoomMechanism, _sceneRightRoomWater, _sceneRightRoomWheels})
        addScene(view, _sceneRightRoom);

    // The rocks take only the joined tool; a half selected by itself does nothing in onRocksClick.
    inventory().defineCombination(_itemBottomTool, _itemTopTool, _itemTool);

    // Left room: the niche is dark until the washed mirror throws the beam into it.
    addWays(_sceneLeftRoom, {{"bucket", _sceneLeftRoomBucket},
                             {"handles", _sceneLeftRoomHandles},
                             {"rightRoom", _sceneRightRoom},
                             {"rocks", _sceneLeftRoomRocks}});
    // The way to the close-up is already wired above, so being inert is what keeps the handles out
    // of reach until onMirrorClick enables the niche.
    _niche = inert(part(_sceneLeftRoom, "handles"));
    _toolBottom = part(_sceneLeftRoom, "toolBottom");
    take(_toolBottom, _itemBottomTool);
    onClick(part(_sceneLeftRoom, "mirror"), [this] { onMirrorClick(); });
    _mirrorBeam = hiddenPart(_sceneLeftRoom, "_mirrorBeam");
    _nicheHandles = hiddenPart(_sceneLeftRoom, "_handles");
    // The room view draws the bucket and the culvert itself, in step with the close-ups.
    _bucketHigh = part(_sceneLeftRoom, "_bucketHigh");
    _ropeDown = hiddenPart(_sceneLeftRoom, "_ropeDown");
    _bucketLow = hiddenPart(_sceneLeftRoom, "_bucketLow");
    _waterFlow = hiddenPart(_sceneLeftRoom, "_waterFlow");

    // The culvert.
    onClick(part(_sceneLeftRoomRocks, "rocks"), [this] { onRocksClick(); });
    _rocksWater = hiddenPart(_sceneLeftRoomRocks, "_water");

    // The bucket: out of reach until the wheel lets it down.
    _cut = inert(onClick(part(_sceneLeftRoomBucket, "cut"), [this] { onCutClick(); }));
    _bucket = hiddenPart(_sceneLeftRoomBucket, "_bucket");
    _ropePulled = hiddenPart(_sceneLeftRoomBucket, "_ropePulled");

    // The niche.
    _handles = part(_sceneLeftRoomHandles, "handles");
    take(_handles, _itemHandles, {_nicheHandles});

    // Gate room: the cogwheels' close-up stays open until the brake is pulled.
    addWays(_sceneRightRoom, {{"mechanism", _sceneRightRoomMechanism},
                              {"water", _sceneRightRoomWater},
                              {"wheels", _sceneRightRoomWheels}});
    _wheels = part(_sceneRightRoom, "wheels");
    _topTool = part(_sceneRightRoom, "topTool");
    take(_topTool, _itemTopTool);
    // Enabled only by onBrakeClick, in the same callback that shows the open door, so the room
    // cannot be finished while the door is still drawn shut.
    _exit = inert(onClick(part(_sceneRightRoom, "exit"), [this] { finishRoom(); }));
    _exitOpen = hiddenPart(_sceneRightRoom, "_exit");
    _gatesOpen = hiddenPart(_sceneRightRoom, "_gatesOpen");
    _winchHandles = hiddenPart(_sceneRightRoom, "_handles");
    _brakeInRoom = part(_sceneRightRoom, "_brake");
    _pinInRoom = part(_sceneRightRoom, "_chockPin");
    _freeInRoom = hiddenPart(_sceneRightRoom, "_brakeFree");

    // The winch, the cistern and the cogwheels.
    onClick(part(_sceneRightRoomMechanism, "placeHands"), [this] { onPlaceHandsClick(); });
    _handsPlaced = hiddenPart(_sceneRightRoomMechanism, "_handsPlaced");
    onClick(part(_sceneRightRoomWater, "water"), [this] { onWaterClick(); });
    _knife = part(_sceneRightRoomWheels, "knife");
    take(_knife, _itemKnife, {part(_sceneRightRoom, "_knife")});
    // The brake lever is pinned by the winch's second chain until the handles are on the winch.
    _brake = inert(onClick(part(_sceneRightRoomWheels, "brake"), [this] { onBrakeClick(); }));
    _pin = part(_sceneRightRoomWheels, "_chockPin");
    // Unpinned, the lever's grip glints and a chalked arrow shows the pull.
    _free = hiddenPart(_sceneRightRoomWheels, "_brakeFree");
}

Room17::~Room17() = default;

void Room17::onRocksClick() {
    if (!useSelected(_itemTool)) return;
    // _rocksWater and _bucket have to appear together: brokenInvariants reads broken rocks with no
    // bucket in sight as a cut rope.
    show({_rocksWater, _bucket, _ropePulled, _ropeDown, _bucketLow, _waterFlow});
    hide({_bucketHigh});
    _cut->setMouseEnabled(true);
    play(SOUND_STONE_BREAK);
}

void Room17::onCutClick() {
    if (!useSelected(_itemKnife)) return;
    // The bucket leaves the view and enters the inventory in one callback, so the rope does not
    // count as cut while the bucket is in neither place.
    play(SOUND_SWORD_INSERT, [this] {
        hide({_bucket, _bucketLow});
        inventory().addItem(_itemBucket);
    });
}

// Filling swaps one item for another and changes no node, so brokenInvariants lets each bucket
// item account for the other.
void Room17::onWaterClick() {
    if (!useSelected(_itemBucket)) return;
    play(SOUND_WATER, [this] { inventory().addItem(_itemBucketFull); });
}

// _mirrorBeam stays visible afterwards as the record that the full bucket was spent.
void Room17::onMirrorClick() {
    if (!useSelected(_itemBucketFull)) return;
    show({_mirrorBeam, _nicheHandles});
    _niche->setMouseEnabled(true);
    play(SOUND_WATER);
}

void Room17::onPlaceHandsClick() {
    if (!useSelected(_itemHandles)) return;
    show({_handsPlaced, _winchHandles});
    // The pin and the freed lever's marks are each drawn in two views, so both copies change here.
    hide({_pin, _pinInRoom});
    show({_free, _freeInRoom});
    _brake->setMouseEnabled(true);
    play(SOUND_WOOD_PLACE, [this] {
        returnToGateRoom([this] {
            play(SOUND_OPEN_CEIL_DOORS);
            _gatesOpen->setVisible(true);
        });
    });
}

// No item is asked for; the guard is that the lever stays inert until onPlaceHandsClick.
void Room17::onBrakeClick() {
    hide({_brake, _brakeInRoom, _free, _freeInRoom});
    // Shutting this close-up cannot strand the knife in it: the brake needs the handles, they need
    // the washed mirror, and that needs the bucket the knife cut loose.
    _wheels->setMouseEnabled(false);
    play(SOUND_WOOD_LEVER, [this] {
        returnToGateRoom([this] {
            play(SOUND_WOOD_BREAK);
            _exitOpen->setVisible(true);
            _exit->setMouseEnabled(true);
        });
    });
}

// The scene changes first, so the gate room is already in view when `opening` moves something
// there 400 ms later.
void Room17::returnToGateRoom(std::function<void()> opening) {
    setActiveScene(_sceneRightRoom);
    after(OPENING_DELAY_MS, std::move(opening));
}

// Every step is one item on one thing, and nothing can be undone: only an item
// can be lost.
std::vector<std::string> Room17::brokenInvariants() const {
    const bool rocksBroken = _rocksWater->visible();
    const bool toolMadeOrUsed = inventory().hasItem(_itemTool) || rocksBroken;
    // While a half is lying about or held, the tool is simply not made yet. If the top half
    // vanished with the bottom one held, only the top half would be reported.
    const bool halfAbout = _toolBottom->visible() || _topTool->visible() || inventory().hasItem(_itemBottomTool) ||
                           inventory().hasItem(_itemTopTool);
    // _bucket is hidden at the start too, so its visibility alone cannot tell a cut rope. Rocks
    // whole: false; rocks broken and bucket hanging: false; rocks broken and bucket gone: true.
    const bool ropeCut = rocksBroken && !_bucket->visible();
    const bool mirrorWashed = _mirrorBeam->visible();
    // Each condition says when not holding the item is fine. An uncut rope excuses both buckets;
    // once it is cut and until the mirror is washed, one of the two must be held.
    return lostItems({{_itemBottomTool, _toolBottom->visible() || toolMadeOrUsed},
                      {_itemTopTool, _topTool->visible() || toolMadeOrUsed},
                      {_itemTool, halfAbout || rocksBroken},
                      {_itemKnife, _knife->visible() || ropeCut},
                      {_itemBucket, !ropeCut || inventory().hasItem(_itemBucketFull) || mirrorWashed},
                      {_itemBucketFull, !ropeCut || inventory().hasItem(_itemBucket) || mirrorWashed},
                      {_itemHandles, !mirrorWashed || _handles->visible() || _handsPlaced->visible()}});
}
