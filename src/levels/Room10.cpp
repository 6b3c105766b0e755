#include "levels/Room10.h"

#include <stdexcept>
#include <string>

#include "art/ArtLibrary.h"
#include "escapes/Actions.h"
#include "escapes/Inventory.h"
#include "escapes/Puzzles.h"
#include "escapes/SoundManager.h"
#include "levels/LevelArt.h"
#include "platform/Services.h"
#include "platform/TimerQueue.h"

using escapes::Actions;
using escapes::Puzzles;
using escapes::SoundManager;
using runtime::MouseEvent;

namespace {

using levels::Ref;
using levels::onClick;
using levels::hidden;

const levels::LevelArt ART(10);

Ref asset(const std::string& groupAndClass) { return ART.asset(groupAndClass); }
Ref part(const Ref& parent, const std::string& name) { return ART.part(parent, name); }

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

Room10::Room10() {
    setClassName(CLASS_NAME);

    _sceneMain = asset("scenes/SceneMain");
    _sceneShaft = asset("scenes/SceneShaft");
    _sceneMainBottle = asset("scenes/SceneMainBottle");
    _sceneLeftBottle = asset("scenes/SceneLeftBottle");
    _sceneBooks = asset("scenes/SceneBooks");
    _sceneChest = asset("scenes/SceneChest");

    _itemMainBottle = asset("items/ItemMainBottle");
    _itemCandle = asset("items/ItemCandle");
    _itemHammer = asset("items/ItemHammer");
    _itemBottleYellow = asset("items/ItemBottleYellow");
    _itemBottleMagenta = asset("items/ItemBottleMagenta");
    _itemBottleCyan = asset("items/ItemBottleCyan");

    addScene(_sceneMain);
    for (const Ref& view : {_sceneShaft, _sceneMainBottle, _sceneLeftBottle, _sceneBooks}) addScene(view, _sceneMain);
    setActiveScene(_sceneMain);

    const runtime::ColorTransform target = tintFor(mixColor(TARGET_CYAN, TARGET_MAGENTA, 0));

    // Main view.
    part(_sceneMain, "books")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneBooks));
    part(_sceneMain, "leftBottle")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneLeftBottle));
    part(_sceneMain, "shaft")->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneShaft));
    // The flask on the burner can be looked at only once it stands there.
    _mainBottleZoom = part(_sceneMain, "mainBottleZoom");
    _mainBottleZoom->addEventListener(MouseEvent::CLICK, Actions::moveTo(this, _sceneMainBottle));
    _mainBottleZoom->setMouseEnabled(false);
    _mainBottlePlace = part(_sceneMain, "mainBottlePlace");
    onClick(_mainBottlePlace, [this] { onMainBottlePlaceClick(); });
    part(_sceneMain, "chest")->addEventListener(MouseEvent::CLICK, Actions::zoomTo(_sceneChest, false));
    Ref candle = part(_sceneMain, "candle");
    candle->addEventListener(MouseEvent::CLICK, Actions::take(this, candle, _itemCandle));
    Ref yellow = part(_sceneMain, "yellow");
    yellow->addEventListener(MouseEvent::CLICK, Actions::take(this, yellow, _itemBottleYellow));
    Ref mainBottleStart = part(_sceneMain, "mainBottleStart");
    mainBottleStart->addEventListener(MouseEvent::CLICK, Actions::take(this, mainBottleStart, _itemMainBottle));
    Ref hammerOnShelf = part(_sceneMain, "_hammer");
    _coverColor = part(_sceneMain, "_coverColor");
    _coverColor->setColorTransform(target);
    _mainShaftOpen = hidden(part(_sceneMain, "_shaftOpen"));
    _mainLeftDestroyed = hidden(part(_sceneMain, "_leftDestroyed"));
    _mainLiquid = hidden(part(_sceneMain, "_liquid"));
    _mainBottleEnd = hidden(part(_sceneMain, "_mainBottleEnd"));

    // Shaft: the exit, shut until the right mix; the glass eye shows that mix.
    _shaft = part(_sceneShaft, "shaft");
    onClick(_shaft, [this] { finishRoom(); });
    _shaft->setMouseEnabled(false);
    _shaftOpen = hidden(part(_sceneShaft, "_shaftOpen"));
    _colorDisplay = part(_sceneShaft, "_colorDisplay");
    _colorDisplay->setColorTransform(target);

    // The flask on the burner.
    _lightUp = part(_sceneMainBottle, "lightUp");
    onClick(_lightUp, [this] { onLightUpClick(); });
    _flames = hidden(part(_sceneMainBottle, "_flames"));
    _liquid = part(_sceneMainBottle, "liquid");
    onClick(_liquid, [this] { onLiquidClick(); });
    _liquidInside = hidden(part(_sceneMainBottle, "_liquid"));

    // The niche: jar and bottle are invisible click areas over the pictures.
    _jar = part(_sceneLeftBottle, "jar");
    _jar->setAlpha(0);
    _jar->setHandCursor(true);
    onClick(_jar, [this] { onJarClick(); });
    _leftBottle = part(_sceneLeftBottle, "bottle");
    _leftBottle->setAlpha(0);
    _leftBottle->setHandCursor(true);
    _leftBottle->setMouseEnabled(false);
    onClick(_leftBottle, [this] { onLeftBottleClick(); });
    _jarDestroyed = hidden(part(_sceneLeftBottle, "_destroyed"));
    _noBottle = hidden(part(_sceneLeftBottle, "_noBottle"));

    // The bookshelf: the hammer vanishes from the close-up and the main view alike.
    Ref hammer = part(_sceneBooks, "hammer");
    hammer->addEventListener(MouseEvent::CLICK, Actions::take(this, {hammer, hammerOnShelf}, _itemHammer));

    // The chest view: nine buttons, dark at first; the cyan bottle inside.
    for (int i = 1; i <= 9; ++i) {
        Ref button = part(_sceneChest, "l" + std::to_string(i));
        button->setAlpha(0);
        runtime::DisplayNode* raw = button.get();
        onClick(button, [this, raw] { onChestButtonClick(*raw); });
        _chestButtons.push_back(button);
    }
    _chestOpened = hidden(part(_sceneChest, "_c1"));
    _chestEmpty = hidden(part(_sceneChest, "_c2"));
    _chestBottle = part(_sceneChest, "bottle");
    _chestBottle->setAlpha(0);
    _chestBottle->setHandCursor(true);
    _chestBottle->setMouseEnabled(false);
    onClick(_chestBottle, [this] { onChestBottleClick(); });
}

Room10::~Room10() = default;

bool Room10::isSelected(const Ref& item) const { return inventory().selectedItem() == item; }

void Room10::onMainBottlePlaceClick() {
    if (!isSelected(_itemMainBottle)) return;
    inventory().removeItem(_itemMainBottle);
    _mainBottleEnd->setVisible(true);
    _mainBottleZoom->setMouseEnabled(true);
    _mainBottlePlace->setMouseEnabled(false);
    SoundManager::play(SOUND_POT);
}

void Room10::onLightUpClick() {
    if (!isSelected(_itemCandle)) return;
    inventory().removeItem(_itemCandle);
    _flames->setVisible(true);
    _lightUp->setMouseEnabled(false);
    SoundManager::play(SOUND_FIRE_LIT);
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
    _liquidInside->setColorTransform(tintFor(mixColor(_cyan, _magenta, _yellow)));
    SoundManager::play(SOUND_LIQUID_POUR);
    if (_attempts != POURS_PER_SERIES) return;

    if (_cyan == TARGET_CYAN && _magenta == TARGET_MAGENTA) {
        for (const Ref& bottle : {_itemBottleCyan, _itemBottleMagenta, _itemBottleYellow}) inventory().removeItem(bottle);
        _liquid->setMouseEnabled(false);
        _mainShaftOpen->setVisible(true);
        _shaftOpen->setVisible(true);
        _shaft->setMouseEnabled(true);
        SoundManager::play(SOUND_WOOD_OPEN);
        return;
    }
    // A wrong series: a new one starts from nothing, but the flask shows the
    // failed mix for a moment and takes no pours meanwhile.
    _attempts = 0;
    _cyan = _magenta = _yellow = 0;
    _liquid->setMouseEnabled(false);
    // The timer may outlive the room (finished, or a test torn down): it then does nothing.
    platform::services().timers->setTimeout(FAILED_MIX_MS,
                                            runtime::whileAlive(shared_from_this(), [this] { onFailedMixOver(); }));
}

void Room10::onFailedMixOver() {
    _liquid->setMouseEnabled(true);
    _liquidInside->setColorTransform(runtime::ColorTransform{});
    _liquidInside->setVisible(false);
}

void Room10::onJarClick() {
    if (!isSelected(_itemHammer)) return;
    inventory().removeItem(_itemHammer);
    _jarDestroyed->setVisible(true);
    _jar->setMouseEnabled(false);
    _leftBottle->setMouseEnabled(true);
    SoundManager::play(SOUND_GLASS_BREAK);
}

void Room10::onLeftBottleClick() {
    inventory().addItem(_itemBottleMagenta);
    _noBottle->setVisible(true);
    _leftBottle->setMouseEnabled(false);
    _mainLeftDestroyed->setVisible(true);
}

// A press-in-order lock: the lit buttons must always be a leading run of one
// of the two orders; anything else puts all nine out.
void Room10::onChestButtonClick(runtime::DisplayNode& button) {
    button.setAlpha(button.alpha() == 1 ? 0 : 1);
    SoundManager::play(SOUND_BUTTON);
    if (Puzzles::areSpritesInOrder(_chestButtons, BUTTON_COMBINATION_1, true) ||
        Puzzles::areSpritesInOrder(_chestButtons, BUTTON_COMBINATION_2, true)) {
        if (!Puzzles::areAllSpritesVisible(_chestButtons, true)) return;
        _chestOpened->setVisible(true);
        _chestBottle->setMouseEnabled(true);
        SoundManager::play(SOUND_CHEST_OPEN);
        return;
    }
    Actions::setPropertyOnAllSprites(_chestButtons, "alpha", 0);
}

void Room10::onChestBottleClick() {
    _chestBottle->setVisible(false);
    _chestEmpty->setVisible(true);
    inventory().addItem(_itemBottleCyan);
}
