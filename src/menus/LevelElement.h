#pragma once
// menuAssets::LevelElement: a level button of a level-select page, and
// menuAssets::Walkthrough: a walkthrough button of a walkthrough page.
//
// Both are art elements with two clips: `numberState` (frame N shows the
// number N, 1 to 18) and `backgroundState` (the look). They are placed by the
// page's art; these classes work on that node. When built, both clips go to
// frame 1; the page sets the real frames at once.
#include <string>

#include "runtime/Clip.h"
#include "runtime/DisplayNode.h"

namespace menuAssets {

class StateButton {
public:
    // Throws std::runtime_error when the node lacks either clip.
    StateButton(runtime::DisplayNode::Ref node, const std::string& whatForMessages);

    // numberState to frame `level`, backgroundState to frame `state`.
    void setState(int level, int state);

    const runtime::DisplayNode::Ref& node() const { return _node; }
    runtime::Clip& numberState() const { return *_number; }
    runtime::Clip& backgroundState() const { return *_background; }

private:
    runtime::DisplayNode::Ref _node;
    std::shared_ptr<runtime::Clip> _number, _background;
};

class LevelElement : public StateButton {
public:
    static constexpr const char* ART_CLASS = "menuAssets/elements/LevelElement";
    static constexpr int STATE_DISABLED = 2;
    static constexpr int STATE_AVAILABLE = 3;
    static constexpr int STATE_FINISHED = 4;
    explicit LevelElement(runtime::DisplayNode::Ref node) : StateButton(std::move(node), "LevelElement") {}
};

class Walkthrough : public StateButton {
public:
    static constexpr const char* ART_CLASS = "menuAssets/elements/Walkthrough";
    static constexpr int STATE_DISABLED = 1;  // never used by the pages: every video is offered
    static constexpr int STATE_AVAILABLE = 2;
    static constexpr int STATE_FINISHED = 3;
    explicit Walkthrough(runtime::DisplayNode::Ref node) : StateButton(std::move(node), "Walkthrough") {}
};

}  // namespace menuAssets
