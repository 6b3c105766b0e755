#include "menus/MenuStack.h"

#include <algorithm>

namespace menuAssets {

void MenuStack::push(const std::string& kind) { _stack.push_back(kind); }

std::optional<std::string> MenuStack::shift() {
    if (!_stack.empty()) _stack.pop_back();
    if (_stack.empty()) return std::nullopt;
    std::string kind = std::move(_stack.back());
    _stack.pop_back();
    return kind;
}

void MenuStack::removeFrom(const std::string& kind) {
    auto it = std::find(_stack.rbegin(), _stack.rend(), kind);
    if (it != _stack.rend()) _stack.erase(std::next(it).base(), _stack.end());
}

}  // namespace menuAssets
