#include "menus/Help.h"

#include "menus/MenuStack.h"

namespace menuAssets {

Help::Help() : MenuScreen(CLASS_NAME, ART_CLASS) {
    MenuStack::push(CLASS_NAME);
    child("helpText");  // art only, but the screen is not itself without it
    button("walkthroughs", [this] { replaceWith(std::string("WalkthroughsInstantiator")); });
    button("back", [this] { back(); });
}

}  // namespace menuAssets
