#pragma once
// menuAssets::Rate: the one-time rating prompt the level flow puts into the
// room of level 4. `rate` opens this game's store page, `skip` does not;
// either way the prompt removes itself. It does not touch the menu stack.
#include "menus/MenuScreen.h"

namespace menuAssets {

class Rate : public MenuScreen {
public:
    static constexpr const char* CLASS_NAME = "Rate";
    static constexpr const char* ART_CLASS = "menuAssets/screens/Rate";
    Rate();
};

}  // namespace menuAssets
