#include "publisher/GameIconManager.h"

#include "platform/Services.h"

namespace publisher {

GameIconManager& GameIconManager::shared() {
    static GameIconManager instance;
    return instance;
}

// Placeholder until the catalogue arrives: nothing is downloaded yet.
void GameIconManager::sync() { platform::log("GameIconManager: sync requested (catalogue not built yet)"); }

// Placeholder until the catalogue arrives: no featured game, so no announcement.
void GameIconManager::getFeaturedGameIcon() {
    platform::log("GameIconManager: featured game asked for (catalogue not built yet)");
}

}  // namespace publisher
