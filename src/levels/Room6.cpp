/*
 * Plays a room as chains of item uses that end at a door. The constructor looks up views, parts
 * and items, sets the later steps' parts hidden or inert, and attaches all click handlers except
 * those of the targets. A handler checks the selected item, then changes the close view and its
 * counterpart in the room view together. Progress has no record of its own: it lives in
 * visibility, mouse flags, clip frames and the inventory. brokenInvariants() reads the same flags
 * back, so a handler that sets them differently needs a matching change there.
 */
#include "levels/Room6.h"

#include "escapes/Inventory.h"

Room6::Room6() : LevelRoom(6) {
    _sceneMain = asset("scenes/SceneMain");
    _sceneWall = asset("scenes/SceneWall");
    _sceneSwords = asset("scenes/SceneSwords");
    _sceneSpears = asset("scenes/SceneSpears");
    _sceneBricks = asset("scenes/SceneBricks");
    _sceneBarrel = asset("scenes/SceneBarrel");
    _sceneShield1 = asset("scenes/SceneShield1");
    _sceneShield2 = asset("scenes/SceneShield2");
    _sceneShield3 = asset("scenes/SceneShield3");

    _itemSpear = asset("items/ItemSpear");
    _itemBow = asset("items/ItemBow");
    _itemSword = asset("items/ItemSword");
    _itemArrow = asset("items/ItemArrow");
    _itemBowArrow = asset("items/ItemBowArrow");
    _itemShovel = asset("items/ItemShovel");
    _itemHammerHead = asset("items/ItemHammerHead");
    _itemHammerStick = asset("items/ItemHammerStick");
    _itemHammerAll = asset("items/ItemHammerAll");

    addScenes(_sceneMain, {_sceneWall, _sceneSwords, _sceneSpears, _sceneBricks, _sceneBarrel, _sceneShield1,
                           _sceneShield2, _sceneShield3});

    // No handler adds the two combined items, so these recipes are how the player gets what
    // onTargetClick() and onWallClick() ask for.
    inventory().defineCombination(_itemArrow, _itemBow, _itemBowArrow);
    inventory().defineCombination(_itemHammerHead, _itemHammerStick, _itemHammerAll);

    // Main view: the ways to the close views, the bow, and the door.
    addWays(_sceneMain, {{"wall", _sceneWall}, {"swords", _sceneSwords}, {"spears", _sceneSpears},
                         {"bricks", _sceneBricks}, {"barrel", _sceneBarrel}, {"shield1", _sceneShield1},
                         {"shield2", _sceneShield2}, {"shield3", _sceneShield3}});
    // The handler finishes the room without any check of its own; the door being inert until
    // onTargetClick() enables it is what holds the player back.
    _door = inert(onClick(part(_sceneMain, "door"), [this] { finishRoom(); }));
    _doorOpen = hiddenPart(_sceneMain, "_doorOpen");
    _bow = onClick(part(_sceneMain, "bow"), [this] { onBowClick(); });
    _mainWall = part(_sceneMain, "_wall");
    _mainBricks = part(_sceneMain, "_bricks");
    // The room view follows the close views: the dug-out hollow, the lid, the plaster, the stuck arrows.
    _mainBricksDug = hiddenPart(_sceneMain, "_bricksDug");
    _mainHammerStick = hiddenPart(_sceneMain, "_bricksStick");
    _mainBarrelLid = part(_sceneMain, "_barrelLid");
    _mainWallCracked = hiddenPart(_mainWall, "_wallCracked");
    _mainWallHoled = hiddenPart(_mainWall, "_wallHoled");
    // Sits in the scene and not inside _mainWall, so it can still show after onWallClick() hides
    // _mainWall together with the cracked and holed pictures inside it.
    _mainWallRubble = hiddenPart(_sceneMain, "_wallRubble");
    _mainArrowsInTargets = numberedParts(_sceneMain, "_hit", TARGET_COUNT);
    for (const Ref& arrow : _mainArrowsInTargets) hidden(arrow);

    // Wall of targets: covered by plaster; the targets wait for the wall to fall.
    _wall = onClick(clip(_sceneWall, "wall"), [this] { onWallClick(); });
    // One index serves _targets, _arrowsInTargets, _mainArrowsInTargets and TARGET_PATTERN alike,
    // so index 2 is target 3 in all four.
    _targets = numberedParts(_sceneWall, "d", TARGET_COUNT);
    _arrowsInTargets = numberedParts(_sceneWall, "_d", TARGET_COUNT);
    for (const Ref& target : _targets) inert(target);
    // A click on a stuck arrow belongs to its target.
    for (const Ref& arrow : _arrowsInTargets) inert(hidden(arrow));

    // Swords and spears.
    take(part(_sceneSwords, "sword"), _itemSword, {part(_sceneMain, "_sword")});
    take(part(_sceneSwords, "hammerHead"), _itemHammerHead, {part(_sceneMain, "_hammerHead")});
    take(part(_sceneSpears, "spear"), _itemSpear, {part(_sceneMain, "_spear")});

    // Bricks: dug away with the shovel, the hammer's stick beneath.
    _bricks = onClick(part(_sceneBricks, "bricks"), [this] { onBricksClick(); });
    _bricksClip = clip(_sceneBricks, "_bricks");
    _hammerStick = inert(onClick(part(_sceneBricks, "hammerStick"), [this] { onHammerStickClick(); }));

    // Barrel: the shovel leans on it, the arrows lie under its top.
    take(part(_sceneBarrel, "shovel"), _itemShovel, {part(_sceneMain, "_shovel")});
    _barrelTop = onClick(part(_sceneBarrel, "barrelTop"), [this] { onBarrelTopClick(); });
    // Stays inert until onBarrelTopClick() enables it, so the arrows can't be taken through the
    // closed top.
    _arrows = inert(part(_sceneBarrel, "arrows"));
    take(_arrows, _itemArrow, {part(_sceneMain, "_arrows")});
}

Room6::~Room6() = default;

void Room6::onBowClick() {
    if (!useSelected(_itemSpear)) return;
    // The bow falls when the throw is heard out.
    play(SOUND_THROW_SPEAR, [this] {
        inventory().addItem(_itemBow);
        _bow->setVisible(false);
    });
}

void Room6::onBarrelTopClick() {
    if (!useSelected(_itemSword)) return;
    _barrelTop->setVisible(false);
    _mainBarrelLid->setVisible(false);
    _arrows->setMouseEnabled(true);
    play(SOUND_WOOD_BREAK);
}

void Room6::onBricksClick() {
    // Digging takes several clicks, so the shovel is only checked here and leaves the inventory at
    // the end, once the stick lies free.
    if (!isSelected(_itemShovel)) return;
    _bricksClip->nextFrame();
    play(SOUND_SHOVEL);
    // The stick lies free one frame before the last; the last shows it taken.
    if (_bricksClip->currentFrame() != _bricksClip->totalFrames() - 1) return;
    // Clicks pass from the bricks to the stick, which keeps the last frame for
    // onHammerStickClick(). With five frames, digging stops on reaching frame 4 and taking the
    // stick shows frame 5.
    _bricks->setMouseEnabled(false);
    _hammerStick->setMouseEnabled(true);
    _mainBricks->setVisible(false);
    _mainBricksDug->setVisible(true);
    _mainHammerStick->setVisible(true);
    inventory().removeItem(_itemShovel);
}

void Room6::onHammerStickClick() {
    _bricksClip->nextFrame();
    _hammerStick->setMouseEnabled(false);
    _mainHammerStick->setVisible(false);
    inventory().addItem(_itemHammerStick);
}

void Room6::onWallClick() {
    if (!isSelected(_itemHammerAll)) return;
    play(SOUND_WALL_SMASH);
    _wall->nextFrame();
    // The room view's plaster cracks and breaks with the close view's.
    _mainWallCracked->setVisible(_wall->currentFrameLabel() == "cracked");
    // Both pictures are set from the label on every blow, so the one that no longer matches is
    // hidden again: reaching "holed" also clears the cracked picture.
    _mainWallHoled->setVisible(_wall->currentFrameLabel() == "holed");
    if (_wall->currentFrame() != _wall->totalFrames()) return;
    // Besides ending the blows, this flag is what brokenInvariants() reads as the wall being down,
    // which accounts for the hammer removed below.
    _wall->setMouseEnabled(false);
    _mainWall->setVisible(false);
    _mainWallRubble->setVisible(true);
    inventory().removeItem(_itemHammerAll);
    for (int i = 0; i < TARGET_COUNT; ++i) {
        // Runs once, as the wall takes no more clicks after its last frame; a second run would
        // attach a second handler to each target.
        onClick(_targets[i], [this, i] { onTargetClick(i); });
        _targets[i]->setMouseEnabled(true);
    }
}

// Needs an exact match, so an extra arrow fails as surely as a missing one: arrows in 1, 3, 4 and
// 5 already fail at index 0.
bool Room6::targetsAreRight() const {
    for (int i = 0; i < TARGET_COUNT; ++i)
        if (_arrowsInTargets[i]->visible() != TARGET_PATTERN[i]) return false;
    return true;
}

// Works as a toggle: a stuck arrow is pulled out whatever item is selected, while placing one
// needs the bow with arrow, which stays in the inventory for further shots until the pattern
// matches.
void Room6::onTargetClick(int index) {
    const Ref& arrow = _arrowsInTargets[index];
    if (arrow->visible()) {
        arrow->setVisible(false);
        _mainArrowsInTargets[index]->setVisible(false);
        play(SOUND_PICK_UP);
        return;
    }
    if (!isSelected(_itemBowArrow)) return;
    arrow->setVisible(true);
    _mainArrowsInTargets[index]->setVisible(true);
    if (!targetsAreRight()) {
        play(SOUND_ARROW);
        return;
    }
    inventory().removeItem(_itemBowArrow);
    _doorOpen->setVisible(true);
    _door->setMouseEnabled(true);
    // With the targets off, the winning arrows can't be pulled out again behind the open door.
    for (const Ref& target : _targets) target->setMouseEnabled(false);
    play(SOUND_ARROW, [this] { play(SOUND_DOORS_OPEN); });
}

std::vector<std::string> Room6::brokenInvariants() const {
    const bool doorOpen = _doorOpen->visible();
    // The bow with arrow is removed in the same step that shows the door open, so the open door
    // stands in for it afterwards.
    const bool bowArrowMade = inventory().hasItem(_itemBowArrow) || doorOpen;
    const bool wallDown = !_wall->mouseEnabled();
    const bool hammerMade = inventory().hasItem(_itemHammerAll) || wallDown;
    // Each item is paired with a test that holds while it still lies in the room or once it has
    // been used. The hammer's stick, for instance, is buried while the bricks take clicks, free
    // while it takes clicks itself, and used once the hammer is made.
    return lostItems({{_itemSpear, part(_sceneSpears, "spear")->visible() || !_bow->visible()},
                      {_itemBow, _bow->visible() || bowArrowMade},
                      {_itemArrow, _arrows->visible() || bowArrowMade},
                      {_itemSword, part(_sceneSwords, "sword")->visible() || !_barrelTop->visible()},
                      {_itemShovel, part(_sceneBarrel, "shovel")->visible() || !_bricks->mouseEnabled()},
                      {_itemHammerHead, part(_sceneSwords, "hammerHead")->visible() || hammerMade},
                      {_itemHammerStick, _bricks->mouseEnabled() || _hammerStick->mouseEnabled() || hammerMade}});
}
