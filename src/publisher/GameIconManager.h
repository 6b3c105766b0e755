#pragma once
// publisher::GameIconManager: the catalogue of the maker's other games (one
// shared instance), and what it announces.
//
// Placeholder until the catalogue arrives: sync() and getFeaturedGameIcon()
// only write a log line and announce nothing, so the title screen's featured
// panel stays hidden. Screens listen with addEventListener(kind, handler) for
// the kinds of GameIconManagerEvent; every listener gets every announcement.
#include <memory>
#include <string>
#include <vector>

#include "runtime/DisplayNode.h"
#include "runtime/Event.h"

namespace publisher {

// One of the maker's games as shown to the player.
struct GameIcon {
    runtime::DisplayNode::Ref title;  // the title picture
    runtime::DisplayNode::Ref icon;   // the icon picture
    std::string link = "#";           // its store page for this store target
};
using GameIconRef = std::shared_ptr<GameIcon>;

struct GameIconManagerEvent : runtime::Event {
    static constexpr const char* SYNC = "sync";
    static constexpr const char* FETCH_MORE_GAMES_ICONS = "fetchMoreGamesIcons";
    static constexpr const char* FETCH_FEATURED_GAME_ICON = "fetchFeaturedGameIcon";

    explicit GameIconManagerEvent(std::string type) : runtime::Event(std::move(type)) {}
    std::vector<GameIconRef> moreGamesIcons;  // FETCH_MORE_GAMES_ICONS
    GameIconRef featuredGameIcon;             // FETCH_FEATURED_GAME_ICON; may be null
};

class GameIconManager : public runtime::EventDispatcher {
public:
    static GameIconManager& shared();
    // Starts a background synchronisation of the catalogue.
    void sync();
    // Answers later with FETCH_FEATURED_GAME_ICON, or not at all when the
    // catalogue names no featured game.
    void getFeaturedGameIcon();
};

}  // namespace publisher
