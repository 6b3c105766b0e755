/*
 * Shows three levels per page and opens the video view of the one clicked. A concrete page's
 * constructor calls construct(), which collects the option buttons, lets the virtual pushToStack()
 * choose the page through setLevelsSection(), then wires the controls. The paging and option
 * handlers read _section when clicked.
 */
#include "menus/Walkthroughs.h"

#include <stdexcept>

#include "context/GameContext.h"
#include "menus/MenuStack.h"
#include "menus/VideoHelp.h"
#include "publisher/Save.h"

namespace menuAssets {

using publisher::Save;

Walkthroughs::Walkthroughs(const std::string& kind) : MenuScreen(kind, firstScreenArt({kind, "Walkthroughs1", "Walkthroughs"})) {}

void Walkthroughs::pushToStack() { throw std::logic_error(OVERRIDE_ERROR); }

// Called from the derived constructor, because in the base constructor the virtual call would
// reach the base version, which throws.
void Walkthroughs::construct() {
    for (int k = 1; k <= 3; ++k) _options.emplace_back(child("option" + std::to_string(k)));
    // The options must exist by now, as setLevelsSection() indexes them.
    pushToStack();

    for (int k = 1; k <= 3; ++k) wireButton(_options[static_cast<std::size_t>(k - 1)].node(), [this, k] { runRoom(k); }, false);
    button("left", [this] { replaceWith("Walkthroughs" + std::to_string(_section - 1)); });
    button("right", [this] { replaceWith("Walkthroughs" + std::to_string(_section + 1)); });
    button("back", [this] { back(); });
    storeButtons();
}

void Walkthroughs::setLevelsSection(int section) {
    _section = section;
    // Page 2 has offset 3, so its buttons carry levels 4, 5 and 6.
    int offset = (section - 1) * 3;
    for (int k = 1; k <= 3; ++k) {
        int level = offset + k;
        int state = Save::isLevelFinished(level) ? Walkthrough::STATE_FINISHED : Walkthrough::STATE_AVAILABLE;
        _options[static_cast<std::size_t>(k - 1)].setState(level, state);
    }
    if (section == 1) child("left")->setVisible(false);
    if (section == Save::maximumPages()) child("right")->setVisible(false);
}

void Walkthroughs::runRoom(int number) {
    int level = number + (_section - 1) * 3;
    DisplayNode* container = parent();
    if (!container) return;
    container->addChild(std::make_shared<VideoHelp>(level));
    game::GameContext::current().shell().menuClick();
}

WalkthroughsInstantiator::WalkthroughsInstantiator() : Walkthroughs(CLASS_NAME) { construct(); }

void WalkthroughsInstantiator::pushToStack() {
    MenuStack::push(CLASS_NAME);
    setLevelsSection(1);
}

}  // namespace menuAssets
