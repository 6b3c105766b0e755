#include "publisher/GameIconManager.h"

#include "platform/Services.h"

namespace publisher {

GameIconManager& GameIconManager::shared() {
    static GameIconManager instance;
    return instance;
}

// Placeholder until the catalogue arrives: nothing is downloaded yet.
void GameIconManager::sync() { platform::log("GameIconManager: sync requested (catalogue not built yet)"); }

}  // namespace publisher
