// The menu stack: shift, and the stacks the screens leave behind them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "context/GameContext.h"
#include "menus/MenuStack.h"

namespace {

using menuAssets::MenuStack;
using Stack = std::vector<std::string>;

// A shift takes two entries off, the top and the one it returns. With fewer than two it returns
// nothing and leaves the stack empty.
TEST(MenuStack, ShiftDropsTheTopAndHandsOverTheEntryBeneath) {
    game::GameContext context;
    struct Case {
        Stack before;
        std::optional<std::string> returned;
        Stack after;
    };
    // Cover, Options, Help returns Options and leaves only Cover, because the rebuilt Options
    // screen will push itself again.
    const Case cases[] = {
        {{}, std::nullopt, {}},
        {{"Cover"}, std::nullopt, {}},
        {{"Cover", "Options"}, "Cover", {}},
        {{"Cover", "Options", "Help"}, "Options", {"Cover"}},
        {{"Cover", "LevelSelectInstantiator", "OptionsIngame", "WalkthroughsInstantiator"}, "OptionsIngame",
         {"Cover", "LevelSelectInstantiator"}},
        {{"Cover", "Cover", "Bonus"}, "Cover", {"Cover"}},
    };
    for (const Case& c : cases) {
        // The stack is static, so entries from the previous case would otherwise lie beneath this
        // one's.
        MenuStack::clear();
        for (const auto& k : c.before) MenuStack::push(k);
        EXPECT_EQ(MenuStack::shift(), c.returned) << "stack of " << c.before.size();
        EXPECT_EQ(MenuStack::stack(), c.after) << "stack of " << c.before.size();
    }
    MenuStack::clear();
}

TEST(MenuStack, BackRebuildsTheScreenBeneathWhichPushesItselfAgain) {
    game::GameContext context;
    // Title, options, help; then Back twice, each Back's new screen pushing its kind.
    MenuStack::clear();
    for (const char* k : {"Cover", "Options", "Help"}) MenuStack::push(k);
    auto kind = MenuStack::shift();
    ASSERT_EQ(kind, "Options");
    // Stands in for the new screen's own push. Without it the next shift would find Cover alone
    // and return nothing.
    MenuStack::push(*kind);
    EXPECT_EQ(MenuStack::stack(), (Stack{"Cover", "Options"}));
    kind = MenuStack::shift();
    ASSERT_EQ(kind, "Cover");
    MenuStack::push(*kind);
    EXPECT_EQ(MenuStack::stack(), (Stack{"Cover"}));
    MenuStack::clear();
}

}  // namespace
