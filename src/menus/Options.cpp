#include "menus/Options.h"

#include "context/GameContext.h"
#include "menus/Cover.h"
#include "menus/MenuStack.h"
#include "publisher/Publisher.h"
#include "publisher/Save.h"

namespace menuAssets {

using publisher::Save;

Options::Options(bool ingame) : Options(ingame, ingame ? OptionsIngame::CLASS_NAME : CLASS_NAME) {}

Options::Options(bool ingame, const std::string& kind) : MenuScreen(kind, ART_CLASS), _ingame(ingame) {
    if (!_ingame) MenuStack::push(CLASS_NAME);

    Ref rateNow = button("rateNow", [] { publisher::Publisher::rateGame(); });
    Ref mainMenu = button("mainMenu", [this] { this->mainMenu(); });
    if (!_ingame) {
        rateNow->setX(TITLE_RATE_NOW_X);
        mainMenu->setVisible(false);
    }

    storeButtons();

    auto flip = [this](bool* field, bool value) {
        *field = value;
        Save::save();
        showSwitches();
    };
    button("soundsOn", [flip] { flip(&Save::data().soundsOn, false); });
    button("soundsOff", [flip] { flip(&Save::data().soundsOn, true); });
    button("musicOn", [flip] { flip(&Save::data().musicOn, false); });
    button("musicOff", [flip] { flip(&Save::data().musicOn, true); });
    showSwitches();

    button("howToPlay", [this] { replaceWith(std::string("Help")); });
    button("walkthroughs", [this] { replaceWith(std::string("WalkthroughsInstantiator")); });
    button("back", [this] {
        if (_ingame) {
            // The level beneath plays on. An overlay is not a screen Back goes to:
            // its entry leaves with it, so no later Back rebuilds it over no level.
            MenuStack::removeFrom(OptionsIngame::CLASS_NAME);
            close();
        } else
            back();
    });
}

void Options::showSwitches() {
    child("soundsOn")->setVisible(Save::data().soundsOn);
    child("soundsOff")->setVisible(!Save::data().soundsOn);
    child("musicOn")->setVisible(Save::data().musicOn);
    child("musicOff")->setVisible(!Save::data().musicOn);
    game::GameContext::current().shell().applyAudioSwitches();
}

void Options::mainMenu() {
    DisplayNode* container = parent();
    if (!container) return;
    // The level beneath is not used again: the title screen replaces everything
    // and the menus start afresh, as when the game starts.
    Ref keep = shared_from_this();
    MenuStack::clear();
    container->addChild(std::make_shared<Cover>());
    while (container->numChildren() > 1) container->removeChildAt(0);
}

OptionsIngame::OptionsIngame() : Options(true, CLASS_NAME) { MenuStack::push(CLASS_NAME); }

}  // namespace menuAssets
