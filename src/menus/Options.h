#pragma once
// menuAssets::Options: the options screen, from the title screen or (as
// OptionsIngame) as an overlay over a running level.
//
// The sound and music switches are two buttons each (soundsOn / soundsOff,
// musicOn / musicOff); exactly one of each pair shows, after the progress
// record. A switch clicks first, then changes the record, saves it and applies
// it to the sound manager: switching sounds off still clicks, switching them
// on is silent.
//
// From the title screen it pushes "Options", moves rateNow to x 287 and hides
// mainMenu. In-game, `back` closes the overlay and drops its OptionsIngame
// entry from the menu stack (an overlay over a level is not a screen that a
// later Back may rebuild); mainMenu empties the stack and puts a new title
// screen in the container. Screens opened from the in-game options keep the
// entry beneath them, so their Back brings the options back over the level.
#include "menus/MenuScreen.h"

namespace menuAssets {

class Options : public MenuScreen {
public:
    static constexpr const char* CLASS_NAME = "Options";
    static constexpr const char* ART_CLASS = "menuAssets/screens/Options";
    static constexpr double TITLE_RATE_NOW_X = 287;

    explicit Options(bool ingame = false);

    bool ingame() const { return _ingame; }

protected:
    Options(bool ingame, const std::string& kind);

private:
    void showSwitches();
    void mainMenu();

    bool _ingame = false;
};

class OptionsIngame : public Options {
public:
    static constexpr const char* CLASS_NAME = "OptionsIngame";
    OptionsIngame();
};

}  // namespace menuAssets
