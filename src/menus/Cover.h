#pragma once
// menuAssets::Cover: the title screen.
//
// Placeholder until the title screen arrives: it shows the title art
// (menuAssets/screens/Cover) and its `play` button only clicks.
#include "runtime/DisplayNode.h"

namespace menuAssets {

class Cover : public runtime::DisplayNode {
public:
    static constexpr const char* CLASS_NAME = "Cover";
    static constexpr const char* ART_CLASS = "menuAssets/screens/Cover";
    static constexpr const char* PLAY = "play";

    // Throws when the art cannot be made (a broken install).
    Cover();
};

}  // namespace menuAssets
