/*
 * Turns a screen kind, given as a string, into a newly built screen. create() looks the kind up in
 * a fixed table and calls the function stored there; has() asks the same table without building
 * anything. A key must match the string callers use letter for letter, such as the CLASS_NAME a
 * screen pushes on the menu stack.
 */
#include "menus/ScreenFactory.h"

#include <map>
#include <stdexcept>

#include "menus/Bonus.h"
#include "menus/Cover.h"
#include "menus/Finish.h"
#include "menus/Help.h"
#include "menus/LevelSelect.h"
#include "menus/MoreGames.h"
#include "menus/Options.h"
#include "menus/Walkthroughs.h"

namespace menuAssets {

namespace {

// T must be constructible without arguments: Options gets ingame = false this way, while
// OptionsIngame passes true itself.
template <class T>
ScreenFactory::Constructor make() {
    return [] { return std::static_pointer_cast<runtime::DisplayNode>(std::make_shared<T>()); };
}

// Every screen kind that Back or a paging button can build. (A table rather
// than self-registration: the linker drops unreferenced objects of a static
// library, registrations with them.) The more-games screen joins as "MoreGames".
const std::map<std::string, ScreenFactory::Constructor>& table() {
    // Built on the first call and kept; it holds functions, so no screen is constructed until
    // create() calls one.
    static const std::map<std::string, ScreenFactory::Constructor> t = {
        {"Cover", make<Cover>()},
        {"Options", make<Options>()},
        {"OptionsIngame", make<OptionsIngame>()},
        {"Help", make<Help>()},
        {"MoreGames", make<MoreGames>()},
        {"Bonus", make<Bonus>()},
        {"Finish", make<Finish>()},
        {"LevelSelectInstantiator", make<LevelSelectInstantiator>()},
        {"LevelSelect1", make<LevelSelect1>()},
        {"LevelSelect2", make<LevelSelect2>()},
        {"LevelSelect3", make<LevelSelect3>()},
        {"LevelSelect4", make<LevelSelect4>()},
        {"LevelSelect5", make<LevelSelect5>()},
        {"LevelSelect6", make<LevelSelect6>()},
        {"WalkthroughsInstantiator", make<WalkthroughsInstantiator>()},
        {"Walkthroughs1", make<Walkthroughs1>()},
        {"Walkthroughs2", make<Walkthroughs2>()},
        {"Walkthroughs3", make<Walkthroughs3>()},
        {"Walkthroughs4", make<Walkthroughs4>()},
        {"Walkthroughs5", make<Walkthroughs5>()},
        {"Walkthroughs6", make<Walkthroughs6>()},
    };
    return t;
}

}  // namespace

runtime::DisplayNode::Ref ScreenFactory::create(const std::string& kind) {
    auto it = table().find(kind);
    if (it == table().end()) throw std::invalid_argument("no screen of kind \"" + kind + "\"");
    // Each call builds a new screen, whose constructor may already push its kind on the menu
    // stack.
    return it->second();
}

bool ScreenFactory::has(const std::string& kind) { return table().count(kind) > 0; }

}  // namespace menuAssets
