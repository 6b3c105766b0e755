#pragma once
// menuAssets::MoreGames: the more-games screen: three of the maker's other
// games as picture buttons that open their store pages, the rating link and
// Back (menu stack).
//
// Built, it pushes "MoreGames", asks the shared GameIconManager for three
// games and shows the game buttons, all together, once the answer has come;
// until then only `back` (and `rateNow`) show. On "ios" `back` moves to x 278
// (the middle of the stage) and `rateNow` is hidden. A screen that has left
// the stage takes no further part in the answers.
#include <array>
#include <memory>

#include "menus/MenuScreen.h"
#include "menus/MoreGamesButton.h"
#include "publisher/GameIconManager.h"

namespace menuAssets {

class MoreGames : public MenuScreen {
public:
    static constexpr const char* CLASS_NAME = "MoreGames";
    static constexpr const char* ART_CLASS = "menuAssets/screens/MoreGames";
    static constexpr int GAME_COUNT = 3;
    static constexpr double IOS_BACK_X = 278;

    MoreGames();
    ~MoreGames() override;

    // The answer on show; empty until it has arrived.
    const std::vector<publisher::GameIconRef>& games() const { return _games; }

private:
    void onGames(runtime::Event& e);
    void stopListening();

    std::array<std::unique_ptr<MoreGamesButton>, GAME_COUNT> _buttons;
    std::vector<publisher::GameIconRef> _games;
    runtime::ListenerRef _onGames;
};

}  // namespace menuAssets
