#include "menus/Finish.h"

#include "menus/Helper.h"
#include "menus/MenuStack.h"
#include "menus/ScreenFactory.h"
#include "platform/Services.h"

namespace menuAssets {

Finish::Finish() : MenuScreen(CLASS_NAME, ART_CLASS) {
    button("proceed", [this] {
        DisplayNode* container = parent();
        if (!container) return;
        std::string next = Helper::isAndroid() ? "MoreGames" : "Bonus";
        if (!ScreenFactory::has(next)) {
            // Until the more-games screen exists the finish screen stays on show.
            platform::log("Finish: proceed: the more-games screen is not built yet");
            return;
        }
        MenuStack::push("Cover");
        container->addChild(ScreenFactory::create(next));
        close();
    });
}

}  // namespace menuAssets
