#include "levels/Room3.h"

#include "escapes/Actions.h"
#include "escapes/Inventory.h"

using escapes::Actions;

Room3::Room3() : LevelRoom(3) {
    _sceneMain = asset("scenes/SceneMain");
    _sceneStone = asset("scenes/SceneStone");
    _sceneSpider = asset("scenes/SceneSpider");
    _scenePuzzle = asset("scenes/ScenePuzzle");
    _sceneBottle = asset("scenes/SceneBottle");
    _sceneDoors = asset("scenes/SceneDoors");

    _itemTorchFire = asset("items/ItemTorchFire");
    _itemTopTool = asset("items/ItemTopTool");
    _itemBottomTool = asset("items/ItemBottomTool");
    _itemTool = asset("items/ItemTool");
    _rocks = {asset("items/ItemRock1"), asset("items/ItemRock2"), asset("items/ItemRock3")};
    _itemPaper = asset("items/ItemPaper");
    _itemPaperZoom = asset("items/ItemPaperZoom");

    addScenes(_sceneMain, {_sceneStone, _sceneSpider, _scenePuzzle, _sceneBottle, _sceneDoors});

    inventory().defineCombination(_itemBottomTool, _itemTopTool, _itemTool);

    // Main view: the ways to the close views, the torch, two of the stones, the doors.
    addWays(_sceneMain,
            {{"stone", _sceneStone}, {"bottle", _sceneBottle}, {"spider", _sceneSpider}, {"puzzle", _scenePuzzle}});
    _mainBottle = part(_sceneMain, "bottle");
    _mainSpider = part(_sceneMain, "spider");
    onClick(part(_sceneMain, "doors"), [this] { onDoorsClick(); });
    _mainTorch = onClick(part(_sceneMain, "torch"), [this] { onTorchClick(); });
    _mainSpiderPicture = part(_sceneMain, "_spider");
    _mainBottlePicture = part(_sceneMain, "_bottle");
    _mainNoTorch = hiddenPart(_sceneMain, "_noTorch");
    _mainDoorsOpen = hiddenPart(_sceneMain, "_doorsOpen");

    // Two stones lie in the hall; the third, wedged in the crack, empties the
    // crack in both views when taken.
    _stoneSpots = {part(_sceneMain, "stone1"), part(_sceneMain, "stone2"), part(_sceneStone, "stone")};
    take(_stoneSpots[0], _rocks[0]);
    take(_stoneSpots[1], _rocks[1]);
    take(_stoneSpots[2], _rocks[2], {part(_sceneMain, "_stone3"), part(_sceneMain, "stone")});

    // The spider guards the key's bow until it is burnt away.
    _spider = onClick(part(_sceneSpider, "spider"), [this] { onSpiderClick(); });
    _tool = inert(part(_sceneSpider, "tool"));
    // Once the spider is burnt the room view shows charred threads and the bow hanging alone.
    _mainWebBurnt = hiddenPart(_sceneMain, "_webBurnt");
    _mainBowHanging = hiddenPart(_sceneMain, "_bowHanging");
    take(_tool, _itemTopTool, {_mainSpider, _mainBowHanging});

    // The wall of slots, all empty; the drawer below holds the key's shaft.
    _slots = alphaButtons(_scenePuzzle, "p", PUZZLE_BUTTON_COUNT,
                          [this](runtime::DisplayNode& slot) { onSlotClick(slot); });
    _drawer = hiddenPart(_scenePuzzle, "_drawer");
    _mainSetStones = numberedParts(part(_sceneMain, "_panelStones"), "s", PUZZLE_BUTTON_COUNT, 1);
    _mainDrawerOpen = hiddenPart(_sceneMain, "_drawerOpen");
    _bottomTool = takeWhenShown(_scenePuzzle, "bottomTool", _itemBottomTool);

    // The bottle with the paper, and the doors' lock.
    _bottle = onClick(part(_sceneBottle, "bottle"), [this] { onBottleClick(); });
    _lock = onClick(part(_sceneDoors, "lock"), [this] { onLockClick(); });
    _doorsLeavesOpen = hiddenPart(_sceneDoors, "_leavesOpen");

    // The crumbled slot is no slot at all.
    _slots[MISSING_SLOT - 1]->setVisible(false);
}

Room3::~Room3() = default;

void Room3::onTorchClick() {
    _mainTorch->setVisible(false);
    _mainNoTorch->setVisible(true);
    inventory().addItem(_itemTorchFire);
}

void Room3::onSpiderClick() {
    if (!useSelected(_itemTorchFire)) return;
    hide({_spider, _mainSpiderPicture});
    show({_mainWebBurnt, _mainBowHanging});
    _tool->setMouseEnabled(true);
    play(SOUND_FIRE_LIT);
    play(SOUND_SPIDER);
}

void Room3::onBottleClick() {
    hide({_bottle, _mainBottlePicture});
    _mainBottle->setMouseEnabled(false);
    inventory().addItem(_itemPaper, _itemPaperZoom, SOUND_PAPER);
}

void Room3::onLockClick() {
    if (!useSelected(_itemTool)) return;
    _lock->setVisible(false);
    show({_mainDoorsOpen, _doorsLeavesOpen});
    setActiveScene(_sceneMain);
    play(SOUND_OPEN_CEIL_DOORS);
}

void Room3::onDoorsClick() {
    if (_mainDoorsOpen->visible())
        finishRoom();
    else
        setActiveScene(_sceneDoors);
}

void Room3::onSlotClick(runtime::DisplayNode& slot) {
    if (slot.alpha() == 1) {
        // A set stone comes back as the first rock the inventory lacks among
        // those picked up: one still lying in the room is not in a slot.
        slot.setAlpha(0);
        showSetStones();
        for (std::size_t i = 0; i < _rocks.size(); ++i) {
            if (!_stoneSpots[i]->visible() && !inventory().hasItem(_rocks[i])) {
                inventory().addItem(_rocks[i]);
                break;
            }
        }
        return;
    }
    if (!inventory().isSelectedOneOfItems(_rocks)) return;
    inventory().removeSelectedItem();
    slot.setAlpha(1);
    showSetStones();
    bool solved = true;
    for (int index : SOLUTION) solved = solved && _slots[index]->alpha() == 1;
    if (!solved) {
        play(SOUND_STONE_BUTTON);
        return;
    }
    play(SOUND_STONE_BUTTON, [this] { onDrawerOpen(); });
}

void Room3::onDrawerOpen() {
    Actions::setPropertyOnAllSprites(_slots, "mouseEnabled", false);
    show({_drawer, _bottomTool, _mainDrawerOpen});
    play(SOUND_STONE_DRAWER);
}

void Room3::showSetStones() {
    for (std::size_t i = 0; i < _slots.size(); ++i) _mainSetStones[i]->setVisible(_slots[i]->alpha() == 1);
}

std::vector<std::string> Room3::brokenInvariants() const {
    int stones = 0;
    for (std::size_t i = 0; i < _rocks.size(); ++i)
        stones += (inventory().hasItem(_rocks[i]) ? 1 : 0) + (_stoneSpots[i]->visible() ? 1 : 0);
    for (const Ref& slot : _slots) stones += slot->alpha() == 1 ? 1 : 0;
    if (stones == static_cast<int>(_rocks.size())) return {};
    return {std::to_string(stones) + " stones held, lying in the room and set in slots, not 3"};
}
