/*
 * Fills the game buttons from one answer of the shared icon manager. The constructor wires the
 * controls, registers onGames() and then asks for the icons; the answer goes on to each button's
 * show(). The listener captures this screen, so it is taken off when the screen leaves the stage
 * or is destroyed.
 */
#include "menus/MoreGames.h"

#include "context/Helper.h"
#include "menus/MenuStack.h"
#include "publisher/Publisher.h"

namespace menuAssets {

using publisher::GameIconManager;
using publisher::GameIconManagerEvent;

MoreGames::MoreGames() : MenuScreen(CLASS_NAME, ART_CLASS) {
    MenuStack::push(CLASS_NAME);

    Ref backButton = button("back", [this] { back(); });
    Ref rateNow = button("rateNow", [] { publisher::Publisher::rateGame(); });
    for (int k = 0; k < GAME_COUNT; ++k)
        _buttons[static_cast<std::size_t>(k)] =
            std::make_unique<MoreGamesButton>(child("gameButton" + std::to_string(k + 1)));
    if (Helper::isIOS()) {
        backButton->setX(IOS_BACK_X);
        rateNow->setVisible(false);
    }

    // The answer may come within getMoreGamesIcons, so listen first.
    GameIconManager& manager = GameIconManager::shared();
    _onGames = manager.addEventListener(GameIconManagerEvent::FETCH_MORE_GAMES_ICONS,
                                        [this](runtime::Event& e) { onGames(e); });
    addEventListener(REMOVED_FROM_STAGE, [this](runtime::Event&) { stopListening(); });
    manager.getMoreGamesIcons(GAME_COUNT);
}

MoreGames::~MoreGames() { stopListening(); }

// Leaving the stage and destruction both end here; clearing the handle makes the second call do
// nothing.
void MoreGames::stopListening() {
    if (!_onGames) return;
    GameIconManager::shared().removeEventListener(GameIconManagerEvent::FETCH_MORE_GAMES_ICONS, _onGames);
    _onGames.reset();
}

void MoreGames::onGames(runtime::Event& e) {
    auto* event = dynamic_cast<GameIconManagerEvent*>(&e);
    if (!event) return;
    _games = event->moreGamesIcons;
    // With two games answered, k = 2 gets a fresh GameIcon, and show() still makes that slot
    // visible.
    for (std::size_t k = 0; k < _buttons.size(); ++k)
        _buttons[k]->show(k < _games.size() ? _games[k] : std::make_shared<publisher::GameIcon>());
}

}  // namespace menuAssets
