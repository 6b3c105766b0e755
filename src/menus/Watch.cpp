#include "menus/Watch.h"

#include "context/GameContext.h"
#include "menus/VideoHelp.h"

namespace menuAssets {

Watch::Watch(int level) : MenuScreen(CLASS_NAME, ART_CLASS), _level(level) {
    button("watch", [this] {
        if (DisplayNode* container = parent()) container->addChild(std::make_shared<VideoHelp>(_level));
        close();
    });
    // The offer gives way to the replay; without a walkthrough to play it stays.
    button("showMe", [this] {
        if (game::GameContext::current().shell().showMe(_level)) close();
    });
    button("skip", [this] { close(); });
}

}  // namespace menuAssets
