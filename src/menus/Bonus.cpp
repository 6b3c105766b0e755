/*
 * Builds the hub of the bonus packs: rateNow calls the publisher and leaves the hub on show, while
 * the other buttons ask MenuScreen to swap it for another screen.
 */
#include "menus/Bonus.h"

#include "menus/MenuStack.h"
#include "publisher/Publisher.h"

namespace menuAssets {

Bonus::Bonus() : MenuScreen(CLASS_NAME, ART_CLASS) {
    MenuStack::push(CLASS_NAME);
    // Pages 4 to 6 show levels 10 to 18, three to a page.
    button("bonusPack1Done", [this] { replaceWith(std::string("LevelSelect4")); });
    button("bonusPack2Done", [this] { replaceWith(std::string("LevelSelect5")); });
    button("bonusPack3Done", [this] { replaceWith(std::string("LevelSelect6")); });
    button("walkthroughs", [this] { replaceWith(std::string("WalkthroughsInstantiator")); });
    button("moreGames", [this] { openMoreGames(); });
    button("rateNow", [] { publisher::Publisher::rateGame(); });
    button("back", [this] { back(); });
}

}  // namespace menuAssets
