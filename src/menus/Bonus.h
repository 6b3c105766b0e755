#pragma once
// menuAssets::Bonus: the hub of the bonus levels ("ios" only): the three
// bonus packs open level pages 4, 5 and 6; the walkthroughs, the more-games
// screen (its only way on "ios") and the rating link. Pushes "Bonus".
#include "menus/MenuScreen.h"

namespace menuAssets {

class Bonus : public MenuScreen {
public:
    static constexpr const char* CLASS_NAME = "Bonus";
    static constexpr const char* ART_CLASS = "menuAssets/screens/Bonus";
    Bonus();
};

}  // namespace menuAssets
