#pragma once
// menuAssets::LevelText: the level-number label of a room (art element with
// the text field `levelNumber`). It takes no clicks, neither itself nor its
// children, so they fall through to the room beneath.
#include <functional>

#include "runtime/DisplayNode.h"

namespace runtime {
class TextField;
}

namespace menuAssets {

class LevelText : public runtime::DisplayNode {
public:
    static constexpr const char* CLASS_NAME = "LevelText";
    static constexpr const char* ART_CLASS = "menuAssets/elements/LevelText";

    // Throws when the art has no text field `levelNumber`.
    explicit LevelText(int level);
    const std::string& text() const;

private:
    std::shared_ptr<runtime::TextField> _field;
};

}  // namespace menuAssets
