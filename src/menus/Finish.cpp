/*
 * Wires the one button of the end screen, which swaps it for the screen that suits the store
 * target.
 */
#include "menus/Finish.h"

#include "context/Helper.h"
#include "menus/MenuStack.h"
#include "menus/ScreenFactory.h"
#include "platform/Services.h"

namespace menuAssets {

Finish::Finish() : MenuScreen(CLASS_NAME, ART_CLASS) {
    button("proceed", [this] {
        DisplayNode* container = parent();
        if (!container) return;
        std::string next = Helper::isAndroid() ? "MoreGames" : "Bonus";
        // Must come before create(): Bonus pushes its own name while it is being built, and
        // "Cover" has to lie beneath it.
        MenuStack::push("Cover");
        container->addChild(ScreenFactory::create(next));
        close();
    });
}

}  // namespace menuAssets
