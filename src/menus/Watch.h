#pragma once
// menuAssets::Watch: the walkthrough offer over a running level (the room's
// question button). `watch` puts the level's video view in the container and
// the offer leaves; `showMe` plays the level's walkthrough in the game (the
// application's replay) and the offer leaves; `skip` only leaves. It does not
// touch the menu stack.
#include "menus/MenuScreen.h"

namespace menuAssets {

class Watch : public MenuScreen {
public:
    static constexpr const char* CLASS_NAME = "Watch";
    static constexpr const char* ART_CLASS = "menuAssets/screens/Watch";

    explicit Watch(int level);
    int level() const { return _level; }

private:
    int _level;
};

}  // namespace menuAssets
