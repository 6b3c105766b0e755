#include "levels/Room16.h"

#include "escapes/Inventory.h"
#include "escapes/PuzzleWidget.h"
#include "runtime/Clip.h"

using escapes::CodePuzzle;
using escapes::PuzzleWidget;

Room16::Room16() : LevelRoom(16) {
    _sceneMain = asset("scenes/SceneMain");
    _sceneFish = asset("scenes/SceneFish");
    _sceneHand = asset("scenes/SceneHand");
    _sceneHead = asset("scenes/SceneHead");
    _sceneShaft = asset("scenes/SceneShaft");
    _sceneWorm = asset("scenes/SceneWorm");
    _sceneChest = asset("scenes/SceneChest");

    _itemSword = asset("items/ItemSword");
    _itemSpear = asset("items/ItemSpear");
    _itemRope = asset("items/ItemRope");
    _itemEaring = asset("items/ItemEaring");
    _itemWorm = asset("items/ItemWorm");
    _itemSpearRope = asset("items/ItemSpearRope");
    _itemFishing = asset("items/ItemFishing");
    _itemFishingWorm = asset("items/ItemFishingWorm");
    _itemFish = asset("items/ItemFish");
    _itemKey = asset("items/ItemKey");
    _itemGoblet = asset("items/ItemGoblet");
    _itemWaterGoblet = asset("items/ItemWaterGoblet");

    // The rod is built in one chain: the earring ties on only under the rope,
    // the worm only on the earring.
    inventory().defineCombination(_itemSpear, _itemRope, _itemSpearRope);
    inventory().defineCombination(_itemSpearRope, _itemEaring, _itemFishing);
    inventory().defineCombination(_itemFishing, _itemWorm, _itemFishingWorm);

    addScenes(_sceneMain, {_sceneFish, _sceneHand, _sceneHead, _sceneShaft, _sceneWorm});

    // Main view. Its pictures of the rope, the carp, the earring, the worm,
    // the mouth, the palm and the shaft follow the close-ups.
    addWays(_sceneMain, {{"head", _sceneHead},
                         {"shaft", _sceneShaft},
                         {"worm", _sceneWorm},
                         {"hand", _sceneHand},
                         {"fish", _sceneFish}});
    _head = part(_sceneMain, "head");
    _exit = onClick(hiddenPart(_sceneMain, "exit"), [this] { finishRoom(); });
    _sword = part(_sceneMain, "sword");
    _spear = part(_sceneMain, "spear");
    take(_sword, _itemSword);
    take(_spear, _itemSpear);
    _headWater = hiddenPart(_sceneMain, "_headWater");
    _handBones = hiddenPart(_sceneMain, "_handBones");
    _handKey = hiddenPart(_sceneMain, "_handKey");
    _poolFish = part(_sceneMain, "_poolFish");
    _poolRope = part(_sceneMain, "_poolRope");
    _shaftOpen = hiddenPart(_sceneMain, "_shaftOpen");
    _shaftChestOpen = hiddenPart(_sceneMain, "_shaftChestOpen");
    _roomDials = numberedClips(_sceneMain, "_code", 4);

    // Pool.
    _rope = onClick(part(_sceneFish, "rope"), [this] { onRopeClick(); });
    onClick(part(_sceneFish, "water"), [this] { onWaterClick(); });
    _hook = hiddenPart(_sceneFish, "_hook");
    _fish = part(_sceneFish, "_fish");

    // Hand: the key comes only at the end of its sequence.
    onClick(part(_sceneHand, "placeFish"), [this] { onPlaceFishClick(); });
    _fishInHand = hiddenPart(_sceneHand, "_fish");
    _noHand = hiddenPart(_sceneHand, "_noHand");
    _deadFish = hiddenPart(_sceneHand, "_deadFish");
    _key = hiddenPart(_sceneHand, "key");
    take(_key, _itemKey, {_handKey});

    // Head.
    onClick(part(_sceneHead, "mouth"), [this] { onMouthClick(); });
    _water = hiddenPart(_sceneHead, "_water");
    _earing = part(_sceneHead, "earing");
    take(_earing, _itemEaring, {part(_sceneMain, "_headEaring")});

    // Worm's corner.
    _worm = part(_sceneWorm, "worm");
    take(_worm, _itemWorm, {part(_sceneMain, "_earthWorm")});

    // Shaft: the dials' lock drags the cover off the chest at the bottom.
    _open = hiddenPart(_sceneShaft, "_open");
    _chestOpenSmall = hiddenPart(_sceneShaft, "_chestOpen");
    _chest = inert(part(_sceneShaft, "chest"));
    zoomOnClick(_chest, _sceneChest, false);
    _puzzle = std::make_shared<CodePuzzle>(part(_sceneShaft, "puzzles"));
    _puzzle->setOnPieceClickSound(SOUND_STONE_BUTTON);
    _puzzle->setOnPuzzleCompleteSound(SOUND_SHAFT_OPEN);
    _puzzle->addEventListener(PuzzleWidget::COMPLETE, [this](runtime::Event&) { onShaftOpen(); });
    // Added after the lock's own handler, so each runs once the dial has turned.
    for (const Ref& dial : _puzzle->pieces()->children()) onClick(dial, [this] { showDialsInRoomView(); });
    showDialsInRoomView();

    // Chest, a zoom view at its own place: its keyhole is drawn on the lock
    // plate, the node over it only takes the click.
    Ref keyhole = part(_sceneChest, "keyhole");
    keyhole->setAlpha(0);
    onClick(keyhole, [this] { onKeyholeClick(); });
    _chestOpen = hiddenPart(_sceneChest, "_open");
    _goblet = hiddenPart(_sceneChest, "goblet");
    take(_goblet, _itemGoblet);
}

Room16::~Room16() = default;

void Room16::onRopeClick() {
    if (!useSelected(_itemSword)) return;
    play(SOUND_SWORD_INSERT, [this] {
        hide({_rope, _poolRope});
        inventory().addItem(_itemRope);
    });
}

void Room16::onWaterClick() {
    if (useSelected(_itemFishingWorm)) {
        _hook->setVisible(true);
        play(SOUND_FISH, [this] {
            hide({_hook, _fish, _poolFish});
            inventory().addItem(_itemFish);
        });
        return;
    }
    if (useSelected(_itemGoblet)) play(SOUND_WATER, [this] { inventory().addItem(_itemWaterGoblet); });
}

void Room16::onPlaceFishClick() {
    if (!useSelected(_itemFish)) return;
    _fishInHand->setVisible(true);
    play(SOUND_FISH_PLACE, [this] {
        // The hand draws back into the wall with the fish...
        hide({_fishInHand});
        show({_noHand});
        play(SOUND_PICK_UP_ITEM, [this] { onHandDrawnBack(); });
    });
}

// ...and comes out again with the key, dropping the bones.
void Room16::onHandDrawnBack() {
    play(SOUND_PICK_UP_ITEM);
    hide({_noHand});
    show({_deadFish, _key, _handBones, _handKey});
}

void Room16::showDialsInRoomView() {
    const auto& dials = _puzzle->pieces()->children();
    for (std::size_t i = 0; i < _roomDials.size() && i < dials.size(); ++i) {
        if (auto* dial = dynamic_cast<runtime::Clip*>(dials[i].get())) _roomDials[i]->gotoAndStop(dial->currentFrame());
    }
}

void Room16::onShaftOpen() {
    show({_open, _shaftOpen});
    _chest->setMouseEnabled(true);
}

void Room16::onKeyholeClick() {
    if (!useSelected(_itemKey)) return;
    play(SOUND_PADLOCK_UNLOCK, [this] {
        show({_chestOpen, _goblet, _chestOpenSmall, _shaftChestOpen});
        play(SOUND_CHEST_OPEN);
    });
}

void Room16::onMouthClick() {
    if (!useSelected(_itemWaterGoblet)) return;
    show({_water, _headWater, _exit});
    _head->setMouseEnabled(false);
    play(SOUND_WATER, [this] {
        play(SOUND_STONE_DRAWER);
        setActiveScene(_sceneMain);
    });
}

// Each item the way out needs is held, still lying in the room (or still to
// come), or already used. The rod's parts are used once the next stage of the
// rod exists; the last stage is used once the carp is caught.
std::vector<std::string> Room16::brokenInvariants() const {
    const escapes::Inventory& held = inventory();
    const bool ropeCut = !_rope->visible();
    const bool fishCaught = !_fish->visible();
    const bool fishingWormOrLater = held.hasItem(_itemFishingWorm) || fishCaught;
    const bool fishingOrLater = held.hasItem(_itemFishing) || fishingWormOrLater;
    const bool spearRopeOrLater = held.hasItem(_itemSpearRope) || fishingOrLater;
    const bool fishGiven = _fishInHand->visible() || _noHand->visible() || _deadFish->visible();
    const bool chestOpen = _chestOpen->visible();
    const bool gobletFilled = held.hasItem(_itemWaterGoblet) || _water->visible();
    return lostItems({{_itemSword, _sword->visible() || ropeCut},
                      {_itemSpear, _spear->visible() || spearRopeOrLater},
                      {_itemRope, !ropeCut || spearRopeOrLater},
                      {_itemEaring, _earing->visible() || fishingOrLater},
                      {_itemWorm, _worm->visible() || fishingWormOrLater},
                      {_itemFish, !fishCaught || fishGiven},
                      {_itemKey, _key->visible() || !_deadFish->visible() || chestOpen},
                      {_itemGoblet, _goblet->visible() || !chestOpen || gobletFilled}});
}
