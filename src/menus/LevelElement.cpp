/*
 * Drives the two clips inside a numbered button: construction finds and resets them, and
 * setState() later picks their frames.
 */
#include "menus/LevelElement.h"

#include <stdexcept>

namespace menuAssets {

namespace {
// A null node, a missing child and a child that is not a Clip all end in the same exception, so
// the result is never null.
std::shared_ptr<runtime::Clip> clipOf(const runtime::DisplayNode::Ref& node, const char* name, const std::string& what) {
    auto clip = std::dynamic_pointer_cast<runtime::Clip>(node ? node->childByName(name) : nullptr);
    if (!clip)
        throw std::runtime_error(what + " " + (node ? node->name() : std::string("(none)")) + " (" +
                                 (node ? node->className() : std::string()) + ") has no clip named \"" + name + "\"");
    return clip;
}
}  // namespace

// _node is declared before the clips and is therefore initialised first; clipOf() has to read the
// member because the parameter has already been moved from.
StateButton::StateButton(runtime::DisplayNode::Ref node, const std::string& what)
    : _node(std::move(node)), _number(clipOf(_node, "numberState", what)), _background(clipOf(_node, "backgroundState", what)) {
    _number->gotoAndStop(1);
    _background->gotoAndStop(1);
}

void StateButton::setState(int level, int state) {
    _number->gotoAndStop(level);
    _background->gotoAndStop(state);
}

}  // namespace menuAssets
