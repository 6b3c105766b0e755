#pragma once
// menuAssets::Cover: the title screen.
//
// Buttons: playGame (level page 1), options, bonus ("ios" only), moreGames
// (Android store targets only), outNow (the featured-game panel, hidden until
// the catalogue names a featured game), cheat (always hidden).
//
// The featured panel: while this screen is on show it listens to the shared
// GameIconManager; on "sync" it asks for a featured game again, and on
// "fetchFeaturedGameIcon" it puts the game's icon and title pictures in place
// of the panel's placeholders `icon` and `title` and shows the panel. A title
// screen that has left the stage takes no further part.
#include "publisher/GameIconManager.h"
#include "menus/MenuScreen.h"

namespace menuAssets {

class Cover : public MenuScreen {
public:
    static constexpr const char* CLASS_NAME = "Cover";
    static constexpr const char* ART_CLASS = "menuAssets/screens/Cover";
    static constexpr const char* FEATURED_ICON = "#featuredIcon";
    static constexpr const char* FEATURED_TITLE = "#featuredTitle";

    // Throws when the art cannot be made (a broken install).
    Cover();
    ~Cover() override;

    // The featured game on show, or null before one has arrived.
    const publisher::GameIconRef& featuredGame() const { return _featured; }

private:
    void listen();
    void stopListening();
    void onFeatured(runtime::Event& e);

    Ref _outNow;
    publisher::GameIconRef _featured;
    runtime::ListenerRef _onSync, _onFeatured;
};

// Gives `picture` the x, y, width and height of `placeholder` (same parent space).
void fitToPlaceholder(runtime::DisplayNode& picture, const runtime::DisplayNode& placeholder);

}  // namespace menuAssets
