/*
 * Keeps the trail of screen kinds as a vector inside the current game context, and every operation
 * here reaches it through entries().
 */
#include "menus/MenuStack.h"

#include <algorithm>

#include "context/GameContext.h"

namespace menuAssets {

namespace {
struct Entries {
    std::vector<std::string> kinds;
};
}  // namespace

std::vector<std::string>& MenuStack::entries() { return game::GameContext::current().state<Entries>().kinds; }

void MenuStack::push(const std::string& kind) { entries().push_back(kind); }

std::optional<std::string> MenuStack::shift() {
    std::vector<std::string>& stack = entries();
    if (!stack.empty()) stack.pop_back();
    if (stack.empty()) return std::nullopt;
    std::string kind = std::move(stack.back());
    stack.pop_back();
    return kind;
}

void MenuStack::removeFrom(const std::string& kind) {
    std::vector<std::string>& stack = entries();
    auto it = std::find(stack.rbegin(), stack.rend(), kind);
    // std::next(it).base() is the forward iterator to the element found, so removing B from [A, B,
    // C] erases B and C and leaves [A].
    if (it != stack.rend()) stack.erase(std::next(it).base(), stack.end());
}

}  // namespace menuAssets
