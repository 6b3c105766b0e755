#pragma once
// menuAssets::Help: how to play (its text is art), with the way to the
// walkthroughs and Back. Pushes "Help".
#include "menus/MenuScreen.h"

namespace menuAssets {

class Help : public MenuScreen {
public:
    static constexpr const char* CLASS_NAME = "Help";
    static constexpr const char* ART_CLASS = "menuAssets/screens/Help";
    Help();
};

}  // namespace menuAssets
