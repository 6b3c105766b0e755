#include "levels/Room10.h"

#include "escapes/Actions.h"
#include "escapes/Inventory.h"
#include "escapes/Puzzles.h"

using escapes::Actions;
using escapes::Puzzles;

namespace {
// The niche's jar and bottles are invisible click areas over their pictures.
Room10::Ref clickArea(Room10::Ref node) {
    node->setAlpha(0);
    node->setHandCursor(true);
    return node;
}
}  // namespace

Core::RGB Room10::mixColor(int cyan, int magenta, int yellow) {
    auto ink = [](int pours) { return pours / 8.0 * 255.0; };
    return Core::ColorUtil::CMYKtoRGB(ink(cyan), ink(magenta), ink(yellow), 0);
}

runtime::ColorTransform Room10::tintFor(const Core::RGB& color) {
    runtime::ColorTransform t;
    t.redMultiplier = color.R / 255.0;
    t.greenMultiplier = color.G / 255.0;
    t.blueMultiplier = color.B / 255.0;
    return t;
}

Room10::Room10() : LevelRoom(10) {
    _sceneMain = asset("scenes/SceneMain");
    _sceneShaft = asset("scenes/SceneShaft");
    _sceneMainBottle = asset("scenes/SceneMainBottle");
    _sceneLeftBottle = asset("scenes/SceneLeftBottle");
    _sceneBooks = asset("scenes/SceneBooks");
    _sceneChest = asset("scenes/SceneChest");
    keepReady(_sceneChest, false);

    _itemMainBottle = asset("items/ItemMainBottle");
    _itemCandle = asset("items/ItemCandle");
    _itemHammer = asset("items/ItemHammer");
    _itemBottleYellow = asset("items/ItemBottleYellow");
    _itemBottleMagenta = asset("items/ItemBottleMagenta");
    _itemBottleCyan = asset("items/ItemBottleCyan");

    addScenes(_sceneMain, {_sceneShaft, _sceneMainBottle, _sceneLeftBottle, _sceneBooks});

    const runtime::ColorTransform target = tintFor(mixColor(TARGET_CYAN, TARGET_MAGENTA, 0));

    // Main view.
    addWays(_sceneMain, {{"books", _sceneBooks}, {"leftBottle", _sceneLeftBottle}, {"shaft", _sceneShaft},
                         {"mainBottleZoom", _sceneMainBottle}});
    // The flask on the burner can be looked at only once it stands there.
    _mainBottleZoom = inert(part(_sceneMain, "mainBottleZoom"));
    _mainBottlePlace = onClick(part(_sceneMain, "mainBottlePlace"), [this] { onMainBottlePlaceClick(); });
    // The chest view is drawn where the chest stands: the room's own chest steps
    // aside while it is up, so the chest is not seen twice.
    onClick(part(_sceneMain, "chest"), [this] {
        Ref chest = part(_sceneMain, "chest");
        chest->setVisible(false);
        showModal(_sceneChest, false, [chest] { chest->setVisible(true); });
    });
    take(part(_sceneMain, "candle"), _itemCandle);
    take(part(_sceneMain, "yellow"), _itemBottleYellow);
    take(part(_sceneMain, "mainBottleStart"), _itemMainBottle);
    _coverColor = part(_sceneMain, "_coverColor");
    _coverColor->setColorTransform(target);
    _mainShaftOpen = hiddenPart(_sceneMain, "_shaftOpen");
    _mainLeftDestroyed = hiddenPart(_sceneMain, "_leftDestroyed");
    _mainLiquid = hiddenPart(_sceneMain, "_liquid");
    _mainBottleEnd = hiddenPart(_sceneMain, "_mainBottleEnd");
    // The room view's own pictures of the flame, the ink and the open chest.
    _mainFlame = hiddenPart(_sceneMain, "_burnerFlame");
    _mainInk = hiddenPart(_sceneMain, "_flaskInk");
    _mainChestOpen = hiddenPart(_sceneMain, "_chestOpenInRoom");

    // Shaft: the exit, shut until the right mix; the glass eye shows that mix.
    _shaft = inert(onClick(part(_sceneShaft, "shaft"), [this] { finishRoom(); }));
    _shaftOpen = hiddenPart(_sceneShaft, "_shaftOpen");
    _colorDisplay = part(_sceneShaft, "_colorDisplay");
    _colorDisplay->setColorTransform(target);

    // The flask on the burner.
    _lightUp = onClick(part(_sceneMainBottle, "lightUp"), [this] { onLightUpClick(); });
    _flames = hiddenPart(_sceneMainBottle, "_flames");
    _liquid = onClick(part(_sceneMainBottle, "liquid"), [this] { onLiquidClick(); });
    _liquidInside = hiddenPart(_sceneMainBottle, "_liquid");

    // The niche.
    _jar = onClick(clickArea(part(_sceneLeftBottle, "jar")), [this] { onJarClick(); });
    _leftBottle = inert(onClick(clickArea(part(_sceneLeftBottle, "bottle")), [this] { onLeftBottleClick(); }));
    _jarDestroyed = hiddenPart(_sceneLeftBottle, "_destroyed");
    _noBottle = hiddenPart(_sceneLeftBottle, "_noBottle");

    // The bookshelf: the hammer vanishes from the close-up and the main view alike.
    take(part(_sceneBooks, "hammer"), _itemHammer, {part(_sceneMain, "_hammer")});

    // The chest view: nine buttons, dark at first; the cyan bottle inside.
    _chestButtons = alphaButtons(_sceneChest, "l", 9, [this](runtime::DisplayNode& b) { onChestButtonClick(b); });
    _chestOpened = hiddenPart(_sceneChest, "_c1");
    _chestEmpty = hiddenPart(_sceneChest, "_c2");
    _chestBottle = inert(onClick(clickArea(part(_sceneChest, "bottle")), [this] { onChestBottleClick(); }));
}

Room10::~Room10() = default;

void Room10::onMainBottlePlaceClick() {
    if (!useSelected(_itemMainBottle)) return;
    _mainBottleEnd->setVisible(true);
    _mainBottleZoom->setMouseEnabled(true);
    _mainBottlePlace->setMouseEnabled(false);
    play(SOUND_POT);
}

void Room10::onLightUpClick() {
    if (!useSelected(_itemCandle)) return;
    show({_flames, _mainFlame});
    _lightUp->setMouseEnabled(false);
    play(SOUND_FIRE_LIT);
}

// Every click while the flame burns is a pour, whatever is selected; only the
// three inks count towards the mix.
void Room10::onLiquidClick() {
    if (!_flames->visible()) return;
    _liquidInside->setVisible(true);
    if (isSelected(_itemBottleCyan))
        ++_cyan;
    else if (isSelected(_itemBottleMagenta))
        ++_magenta;
    else if (isSelected(_itemBottleYellow))
        ++_yellow;
    ++_attempts;
    showInkLevel(_attempts);
    _liquidInside->setColorTransform(tintFor(mixColor(_cyan, _magenta, _yellow)));
    showInkInRoomView();
    play(SOUND_LIQUID_POUR);
    if (_attempts != POURS_PER_SERIES) return;

    if (_cyan == TARGET_CYAN && _magenta == TARGET_MAGENTA) {
        for (const Ref& bottle : {_itemBottleCyan, _itemBottleMagenta, _itemBottleYellow})
            inventory().removeItem(bottle);
        _liquid->setMouseEnabled(false);
        show({_mainShaftOpen, _shaftOpen});
        _shaft->setMouseEnabled(true);
        play(SOUND_WOOD_OPEN);
        return;
    }
    // A wrong series: a new one starts from nothing, but the flask shows the
    // failed mix for a moment and takes no pours meanwhile.
    _attempts = 0;
    _cyan = _magenta = _yellow = 0;
    _liquid->setMouseEnabled(false);
    after(FAILED_MIX_MS, [this] { onFailedMixOver(); });
}

void Room10::onFailedMixOver() {
    _liquid->setMouseEnabled(true);
    _liquidInside->setColorTransform(runtime::ColorTransform{});
    _liquidInside->setVisible(false);
    showInkLevel(0);
    showInkInRoomView();
}

// The ink rises one mark with every pour of the series.
void Room10::showInkLevel(unsigned pours) {
    part(_liquidInside, "_level2")->setVisible(pours >= 2);
    part(_liquidInside, "_level3")->setVisible(pours >= 3);
}

void Room10::showInkInRoomView() {
    _mainInk->setVisible(_liquidInside->visible());
    _mainInk->setColorTransform(_liquidInside->colorTransform());
    for (const char* level : {"_level2", "_level3"})
        part(_mainInk, level)->setVisible(part(_liquidInside, level)->visible());
}

void Room10::onJarClick() {
    if (!useSelected(_itemHammer)) return;
    _jarDestroyed->setVisible(true);
    _jar->setMouseEnabled(false);
    _leftBottle->setMouseEnabled(true);
    play(SOUND_GLASS_BREAK);
}

void Room10::onLeftBottleClick() {
    inventory().addItem(_itemBottleMagenta);
    show({_noBottle, _mainLeftDestroyed});
    _leftBottle->setMouseEnabled(false);
}

// A press-in-order lock: the lit buttons must always be a leading run of one
// of the two orders; anything else puts all nine out.
void Room10::onChestButtonClick(runtime::DisplayNode& button) {
    button.setAlpha(button.alpha() == 1 ? 0 : 1);
    play(SOUND_BUTTON);
    if (Puzzles::areSpritesInOrder(_chestButtons, BUTTON_COMBINATION_1, true) ||
        Puzzles::areSpritesInOrder(_chestButtons, BUTTON_COMBINATION_2, true)) {
        if (Puzzles::areAllSpritesVisible(_chestButtons, true)) {
            show({_chestOpened, _mainChestOpen});
            _chestBottle->setMouseEnabled(true);
            play(SOUND_CHEST_OPEN);
        }
    } else {
        Actions::setPropertyOnAllSprites(_chestButtons, "alpha", 0);
    }
    showChestLampsInRoomView();
}

// The chest in the room view shows the same buttons lit as the chest view.
void Room10::showChestLampsInRoomView() {
    Ref lamps = part(part(_sceneMain, "chest"), "_chestLamps");
    for (std::size_t i = 0; i < _chestButtons.size(); ++i)
        part(lamps, "_lamp" + std::to_string(i + 1))->setVisible(_chestButtons[i]->alpha() == 1);
}

void Room10::onChestBottleClick() {
    _chestBottle->setVisible(false);
    _chestEmpty->setVisible(true);
    part(part(_sceneMain, "_chestOpenInRoom"), "_chestInkInRoom")->setVisible(false);
    inventory().addItem(_itemBottleCyan);
}

// The pours start a new series after a wrong one and the chest's buttons go
// dark after a wrong press, so only the items are checked.
std::vector<std::string> Room10::brokenInvariants() const {
    const bool shaftOpen = _shaftOpen->visible();
    return lostItems({{_itemMainBottle, part(_sceneMain, "mainBottleStart")->visible() || _mainBottleEnd->visible()},
                      {_itemCandle, part(_sceneMain, "candle")->visible() || _flames->visible()},
                      {_itemHammer, part(_sceneBooks, "hammer")->visible() || _jarDestroyed->visible()},
                      {_itemBottleMagenta, !_noBottle->visible() || shaftOpen},
                      {_itemBottleCyan, _chestBottle->visible() || shaftOpen}});
}
