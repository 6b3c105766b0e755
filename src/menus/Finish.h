#pragma once
// menuAssets::Finish: shown after level 18. `proceed` pushes "Cover" and opens
// the more-games screen (Android store targets) or the bonus screen ("ios"),
// so Back from there leads to the title screen. Pushes nothing itself.
#include "menus/MenuScreen.h"

namespace menuAssets {

class Finish : public MenuScreen {
public:
    static constexpr const char* CLASS_NAME = "Finish";
    static constexpr const char* ART_CLASS = "menuAssets/screens/Finish";
    Finish();
};

}  // namespace menuAssets
