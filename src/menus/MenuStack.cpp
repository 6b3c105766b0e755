#include "menus/MenuStack.h"

namespace menuAssets {

void MenuStack::push(const std::string& kind) { _stack.push_back(kind); }

std::optional<std::string> MenuStack::shift() {
    if (!_stack.empty()) _stack.pop_back();
    if (_stack.empty()) return std::nullopt;
    std::string kind = std::move(_stack.back());
    _stack.pop_back();
    return kind;
}

}  // namespace menuAssets
