#pragma once
// publisher::GameIconManagerEvent: what the catalogue manager announces.
//  - SYNC ("sync"): a new catalogue and its pictures have been stored.
//  - FETCH_MORE_GAMES_ICONS ("fetchMoreGamesIcons"): moreGamesIcons answers
//    getMoreGamesIcons, entries in the order they completed.
//  - FETCH_FEATURED_GAME_ICON ("fetchFeaturedGameIcon"): featuredGameIcon
//    answers getFeaturedGameIcon.
#include <string>
#include <vector>

#include "publisher/GameIcon.h"
#include "runtime/Event.h"

namespace publisher {

struct GameIconManagerEvent : runtime::Event {
    static constexpr const char* SYNC = "sync";
    static constexpr const char* FETCH_MORE_GAMES_ICONS = "fetchMoreGamesIcons";
    static constexpr const char* FETCH_FEATURED_GAME_ICON = "fetchFeaturedGameIcon";

    explicit GameIconManagerEvent(std::string type) : runtime::Event(std::move(type)) {}
    std::vector<GameIconRef> moreGamesIcons;  // FETCH_MORE_GAMES_ICONS
    GameIconRef featuredGameIcon;             // FETCH_FEATURED_GAME_ICON; may be null
};

}  // namespace publisher
