/*
 * Builds the title screen and keeps its featured-game panel in step with the shared
 * GameIconManager. The constructor wires the buttons, hides the panel, starts listening and then
 * asks for a featured game; the answer comes back as an event to onFeatured(), which stores the
 * game, fits its pictures and shows the panel. A click on the panel opens the link of the stored
 * game. The listeners hold a raw pointer to the screen, so they must be gone before it is.
 */
#include "menus/Cover.h"

#include "context/Helper.h"
#include "menus/MenuStack.h"

namespace menuAssets {

using publisher::GameIconManager;
using publisher::GameIconManagerEvent;

// The position is worked out last because it uses the new scale. With own x -50 and width 100, and
// a target at x 20 of width 50, the scale is 0.5 and the picture goes to x 45, which puts its left
// edge at 20. An empty picture keeps scale 1 instead of dividing by zero.
void fitToPlaceholder(runtime::DisplayNode& picture, const runtime::DisplayNode& placeholder) {
    runtime::Rect own = picture.localBounds();
    runtime::Rect target = placeholder.boundsInParent();
    picture.setRotation(0);
    picture.setScaleX(own.w > 0 ? target.w / own.w : 1);
    picture.setScaleY(own.h > 0 ? target.h / own.h : 1);
    // The picture's own origin may not be its top-left corner.
    picture.setPosition(target.x - own.x * picture.scaleX(), target.y - own.y * picture.scaleY());
}

Cover::Cover() : MenuScreen(CLASS_NAME, ART_CLASS) {
    MenuStack::push(CLASS_NAME);

    storeButtons();

    _outNow = button("outNow", [this] {
        if (_featured) Helper::openLink(_featured->link);
    });
    _outNow->setVisible(false);
    for (const char* placeholder : {"icon", "title"})
        if (Ref p = _outNow->childByName(placeholder)) p->setVisible(false);

    button("playGame", [this] { replaceWith(std::string("LevelSelectInstantiator")); });
    button("options", [this] { replaceWith(std::string("Options")); });

    // Listening starts before the request, so an answer sent during the call itself is not missed.
    listen();
    addEventListener(REMOVED_FROM_STAGE, [this](runtime::Event&) { stopListening(); });
    GameIconManager::shared().getFeaturedGameIcon();

    child("cheat")->setVisible(false);
}

// Covers a screen that is destroyed without having left a stage; after an earlier stopListening()
// the handles are empty and nothing happens.
Cover::~Cover() { stopListening(); }

void Cover::listen() {
    GameIconManager& manager = GameIconManager::shared();
    _onSync = manager.addEventListener(GameIconManagerEvent::SYNC,
                                       [](runtime::Event&) { GameIconManager::shared().getFeaturedGameIcon(); });
    _onFeatured = manager.addEventListener(GameIconManagerEvent::FETCH_FEATURED_GAME_ICON,
                                           [this](runtime::Event& e) { onFeatured(e); });
}

void Cover::stopListening() {
    GameIconManager& manager = GameIconManager::shared();
    if (_onSync) manager.removeEventListener(GameIconManagerEvent::SYNC, _onSync);
    if (_onFeatured) manager.removeEventListener(GameIconManagerEvent::FETCH_FEATURED_GAME_ICON, _onFeatured);
    _onSync.reset();
    _onFeatured.reset();
}

void Cover::onFeatured(runtime::Event& e) {
    auto* event = dynamic_cast<GameIconManagerEvent*>(&e);
    if (!event || !event->featuredGameIcon) return;
    _featured = event->featuredGameIcon;
    auto place = [this](const Ref& picture, const char* pictureName, const char* placeholderName) {
        // The old picture goes even when the new game has none, so one game's title never stands
        // beside another's icon.
        if (Ref old = _outNow->childByName(pictureName)) _outNow->removeChild(old.get());
        Ref placeholder = _outNow->childByName(placeholderName);
        if (!picture) return;
        picture->setName(pictureName);
        if (placeholder) fitToPlaceholder(*picture, *placeholder);
        _outNow->addChild(picture);
    };
    place(_featured->icon, FEATURED_ICON, "icon");
    place(_featured->title, FEATURED_TITLE, "title");
    _outNow->setVisible(true);
}

}  // namespace menuAssets
