/*
 * Gives menu screens their common behaviour: taking over the parts of a library picture, finding
 * and wiring named buttons, and moving from screen to screen. Moves go through replaceWith(),
 * which adds the new screen to the same container and then removes the old one; back() takes the
 * name of its target from the shared MenuStack. A screen without a parent counts as already
 * replaced, and the moves then do nothing.
 */
#include "menus/MenuScreen.h"

#include <stdexcept>

#include "context/GameContext.h"
#include "art/ArtLibrary.h"
#include "context/Helper.h"
#include "menus/MenuStack.h"
#include "menus/ScreenFactory.h"
#include "platform/Services.h"

namespace menuAssets {

// The sound comes before the action, which may take the screen off the stage. Pass false for
// clickSound when the action decides for itself whether to play it.
void wireButton(const runtime::DisplayNode::Ref& node, std::function<void()> action, bool clickSound) {
    node->setHandCursor(true);
    node->addEventListener(runtime::MouseEvent::CLICK, [action = std::move(action), clickSound](runtime::Event&) {
        if (clickSound) game::GameContext::current().shell().menuClick();
        if (action) action();
    });
}

// When no candidate has art, the last one is returned, so a later failure names that class.
std::string firstScreenArt(std::initializer_list<std::string> candidates) {
    std::string cls;
    for (const std::string& c : candidates) {
        cls = std::string(MenuScreen::SCREENS) + c;
        if (art::ArtLibrary::has(cls)) return cls;
    }
    return cls;
}

MenuScreen::MenuScreen(const std::string& kind, const std::string& artClass) : _artClass(artClass) {
    setClassName(kind);
    setName(kind);
    // The art's children become the screen's own, so a control is found as
    // "<kind>/<name>" (scenarios, tests) whichever picture the kind uses.
    Ref art = art::ArtLibrary::create(artClass);
    // Copied first, because addChild() moves each part out of the art and would change the list
    // during the walk.
    std::vector<Ref> parts(art->children().begin(), art->children().end());
    for (Ref& part : parts) addChild(part);
}

// Throws instead of returning null, so callers can use the result unchecked.
runtime::DisplayNode::Ref MenuScreen::child(const std::string& name) const {
    Ref c = childByName(name);
    if (!c)
        throw std::runtime_error(art::ArtLibrary::fileFor(_artClass).string() + ": the art of " + className() +
                                 " has no child named \"" + name + "\"");
    return c;
}

runtime::DisplayNode::Ref MenuScreen::button(const std::string& name, std::function<void()> action) {
    Ref b = child(name);
    wireButton(b, std::move(action), true);
    return b;
}

void MenuScreen::replaceWith(const Ref& next) {
    DisplayNode* container = parent();
    if (!container) return;  // already replaced by an earlier click in the same turn
    container->addChild(next);
    removeFromParent();
}

void MenuScreen::replaceWith(const std::string& kind) {
    // Checked before create() because constructors such as Bonus push onto the menu stack; a
    // second click would otherwise leave an entry for a screen that is not shown.
    if (!parent()) return;
    replaceWith(ScreenFactory::create(kind));
}

void MenuScreen::back() {
    // Likewise checked before shift(), so a repeated click leaves the stack alone.
    if (!parent()) return;
    std::optional<std::string> kind = MenuStack::shift();
    if (!kind) {
        platform::log(className() + ": Back with nothing beneath on the menu stack");
        return;
    }
    replaceWith(*kind);
}

void MenuScreen::openMoreGames() {
    replaceWith(std::string("MoreGames"));
}

void MenuScreen::storeButtons() {
    // The art must hold both children, as button() throws without them; the one that the store
    // target does not offer is wired and then hidden.
    Ref bonus = button("bonus", [this] { replaceWith(std::string("Bonus")); });
    Ref moreGames = button("moreGames", [this] { openMoreGames(); });
    if (Helper::isAndroid())
        bonus->setVisible(false);
    else if (Helper::isIOS())
        moreGames->setVisible(false);
}

void MenuScreen::close() { removeFromParent(); }

}  // namespace menuAssets
