/*
 * Fills a page of three level buttons from the saved progress and starts the level that is
 * clicked. A concrete page calls construct(), which collects the buttons, lets the pushToStack()
 * hook choose the section through setLevelsSection(), and then wires the clicks. The section
 * stored there later gives the paging targets and the level numbers in runRoom().
 */
#include "menus/LevelSelect.h"

#include <stdexcept>

#include "context/GameContext.h"
#include "menus/MenuStack.h"
#include "publisher/Save.h"

namespace menuAssets {

using publisher::Save;

// Takes the page's own art if there is any, then that of page 1, then the general one.
LevelSelect::LevelSelect(const std::string& kind)
    : MenuScreen(kind, firstScreenArt({kind, "LevelSelect1", "LevelSelect"})) {}

// Also what a construct() call in the LevelSelect constructor would reach, since virtual calls do
// not get to the derived page that early.
void LevelSelect::pushToStack() { throw std::logic_error(OVERRIDE_ERROR); }

void LevelSelect::construct() {
    for (int k = 1; k <= 3; ++k) _options.emplace_back(child("option" + std::to_string(k)));
    // The hook fills the buttons by index, so _options must be complete by now.
    pushToStack();

    // No automatic click sound here: runRoom() plays it once it knows that the level can start.
    for (int k = 1; k <= 3; ++k) wireButton(_options[static_cast<std::size_t>(k - 1)].node(), [this, k] { runRoom(k); }, false);
    button("left", [this] { replaceWith("LevelSelect" + std::to_string(_section - 1)); });
    button("right", [this] { replaceWith("LevelSelect" + std::to_string(_section + 1)); });
    button("back", [this] { back(); });
    storeButtons();
}

bool LevelSelect::roomAvailable(int level) {
    if (level > Save::maximumLevel()) return false;
    return Save::isLevelAvailable(level);
}

void LevelSelect::setLevelsSection(int section) {
    _section = section;
    // Section 4 gives offset 9, so its buttons show levels 10, 11 and 12.
    int offset = (section - 1) * 3;
    for (int k = 1; k <= 3; ++k) {
        int level = offset + k;
        // Finished is tested first, so a level that is both finished and available gets the
        // finished look.
        int state = Save::isLevelFinished(level)    ? LevelElement::STATE_FINISHED
                    : Save::isLevelAvailable(level) ? LevelElement::STATE_AVAILABLE
                                                    : LevelElement::STATE_DISABLED;
        _options[static_cast<std::size_t>(k - 1)].setState(level, state);
    }
    // With the end buttons hidden, a click cannot ask for "LevelSelect0" or for a page past the
    // last.
    if (section == 1) child("left")->setVisible(false);
    if (section == Save::maximumPages()) child("right")->setVisible(false);
}

void LevelSelect::runRoom(int number) {
    int level = number + (_section - 1) * 3;
    if (!roomAvailable(level)) return;  // a disabled level: no sound, nothing
    game::Shell& app = game::GameContext::current().shell();
    DisplayNode* container = parent();
    if (!container) return;
    app.menuClick();
    // Keeps the page alive until close() has run, even if showLevel() makes the container let go
    // of it.
    Ref keep = shared_from_this();
    app.showLevel(level, *container);
    close();
}

LevelSelectInstantiator::LevelSelectInstantiator() : LevelSelect(CLASS_NAME) { construct(); }

void LevelSelectInstantiator::pushToStack() {
    MenuStack::push(CLASS_NAME);
    setLevelsSection(1);
}

}  // namespace menuAssets
